// The screen layout: the frame's place and size and every text position for the four supported
// screen heights, the window title, the rectangles of buttons and frames, and the program-wide handles.
#pragma once

#include "platform/pm.h"

// The frame window's place and size on the screen and the 22 text positions in the client area.
struct LayoutTabelle {
    LONG fensterX, fensterY, fensterCX, fensterCY;
    POINTL ptTagText, ptTagDp, ptTagWert, ptPfeil, ptTagArt;
    POINTL ptDatumText, ptDatumDp, ptDatumWert;
    POINTL ptUhrzeitText, ptUhrzeitDp, ptUhrzeitWert;
    POINTL ptTarifName, ptTarifStunden, ptLegende;
    POINTL ptCityText, ptCityWert, ptRegion50Text, ptRegion50Wert;
    POINTL ptRegion200Text, ptRegion200Wert, ptFernText, ptFernWert;
};

// A rectangle in client coordinates: lower left corner, width and height.
struct Rechteck {
    LONG x, y, cx, cy;
};

// The buttons and frames, rewritten from the screen height at every message of the client.
struct InnenlayoutTabelle {
    Rechteck knopfSchliessen, knopfUeber, rahmenZeit, rahmenTarif, rahmenZonen;
};

extern HAB hab;
extern HMQ hmq;
extern HWND hwndRahmen;
extern HWND hwndAnwendung;
extern LONG cyScreen;
extern char titel[64];
extern LayoutTabelle Layout;
extern InnenlayoutTabelle Innenlayout;

// Fixes the layout to that of a screen of this height (480, 600, 768 or 1024) whatever the
// screen; 0 lets the screen choose. Call before LayoutWaehlen.
void LayoutFestlegen(LONG hoehe);

// Queries the screen height into cyScreen and sets titel and Layout once, at start-up.
// A screen outside the four ranges gets the layout of the nearest range below (the smallest
// below 471), with the frame centred on the screen.
void LayoutWaehlen();

// Whether the frame chosen by LayoutWaehlen fits on the screen.
bool LayoutPasst();

// Queries the screen height into cyScreen and sets Innenlayout for it; run at every message.
void InnenlayoutWaehlen();
