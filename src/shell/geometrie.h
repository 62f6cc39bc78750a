// --geometry [WxH][+X+Y], as X clients read it: the size of the clock's window and its place.
#pragma once

#include <string>

// Physical pixels. The size is that of the window's inside (without title bar and border); the
// place, as X clients mean it, that of the window's outer top left corner from the screen's top
// left: the inside's where nothing frames it, the window manager's frame's where one does (it
// puts its frame by the corner's gravity); with vonRechts (-X) the right edge is x from the
// screen's right edge, with vonUnten (-Y) the bottom edge y from the screen's bottom.
struct Geometrie {
    bool groesseGegeben = false;
    int breite = 0, hoehe = 0;
    bool ortGegeben = false;
    int x = 0, y = 0;
    bool vonRechts = false, vonUnten = false;
};

// Reads "WxH", "+X+Y", "WxH+X+Y" (each offset + or -, an = before it all allowed). False, with
// the reason in fehler, for anything else or numbers beyond what X can place (32767).
bool GeometrieLesen(const char* text, Geometrie& geometrie, std::string& fehler);

// A frame's lower left corner and size in logical pixels (the window system's coordinates, from
// the screen's lower left corner).
struct Rahmenort {
    int x, y, cx, cy;
};

// Where the frame goes for geometrie's place on a screen of bildschirmCx x bildschirmCy logical
// pixels at this scale (at least 1): its inside's corner at the physical offsets divided by the
// scale (rounded down), the corners turned into the window system's. The frame keeps its size;
// the window system keeps its inside on the screen.
Rahmenort OrtNachGeometrie(const Geometrie& geometrie, int skala, int bildschirmCx, int bildschirmCy,
                           Rahmenort rahmen);
