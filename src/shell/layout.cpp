// The screen layout: fixed numbers, one column per supported screen height.
#include "shell/layout.h"

#include "shell/programmzustand.h"

#include <cstring>

HAB hab;
HMQ hmq;
HWND hwndRahmen;
HWND hwndAnwendung;
LONG cyScreen;
char titel[64];
LayoutTabelle Layout;
InnenlayoutTabelle Innenlayout;

namespace {

struct Bereich {
    LONG unten, oben; // unten < h <= oben
    const char* titel;
    LayoutTabelle layout;
    InnenlayoutTabelle innen;
};

constexpr const char* titelMitBlanks = "  Tarifstruktur (Inland) der Deutschen TELEKOM ab Juli 1996";
constexpr const char* titelOhneBlanks = "Tarifstruktur (Inland) der Deutschen TELEKOM ab Juli 1996";

// clang-format off
constexpr Bereich bereiche[] = {
    {470, 489, titelMitBlanks,
     {103, 60, 434, 360,
      {17, 310}, {76, 310}, {86, 310}, {190, 310}, {220, 310},
      {17, 290}, {76, 290}, {86, 290},
      {17, 270}, {76, 270}, {86, 270},
      {17, 235}, {17, 210}, {74, 175},
      {17, 140}, {95, 140}, {17, 115}, {95, 115},
      {17, 90}, {95, 90}, {17, 65}, {95, 65}},
     {{50, 12, 140, 30}, {236, 12, 140, 30}, {9, 260, 408, 66}, {9, 200, 408, 52}, {9, 53, 408, 104}}},
    {590, 609, titelMitBlanks,
     {183, 120, 434, 360,
      {17, 310}, {76, 310}, {86, 310}, {190, 310}, {220, 310},
      {17, 290}, {76, 290}, {86, 290},
      {17, 270}, {76, 270}, {86, 270},
      {17, 235}, {17, 211}, {74, 176},
      {17, 140}, {95, 140}, {17, 115}, {95, 115},
      {17, 90}, {95, 90}, {17, 65}, {95, 65}},
     {{50, 12, 140, 30}, {236, 12, 140, 30}, {9, 260, 408, 66}, {9, 200, 408, 52}, {9, 53, 408, 104}}},
    {758, 777, titelOhneBlanks,
     {253, 201, 518, 366,
      {26, 310}, {90, 310}, {100, 310}, {220, 310}, {260, 310},
      {26, 290}, {90, 290}, {100, 290},
      {26, 270}, {90, 270}, {100, 270},
      {26, 240}, {26, 215}, {87, 176},
      {26, 140}, {128, 140}, {26, 115}, {128, 115},
      {26, 90}, {128, 90}, {26, 65}, {128, 65}},
     {{50, 12, 180, 30}, {280, 12, 180, 30}, {9, 262, 492, 66}, {9, 204, 492, 54}, {9, 55, 492, 105}}},
    {1014, 1033, titelMitBlanks,
     {340, 325, 600, 374,
      {30, 310}, {96, 310}, {106, 310}, {250, 310}, {285, 310},
      {30, 290}, {96, 290}, {106, 290},
      {30, 270}, {96, 270}, {106, 270},
      {30, 235}, {30, 210}, {110, 174},
      {30, 140}, {143, 140}, {30, 115}, {143, 115},
      {30, 90}, {143, 90}, {30, 65}, {143, 65}},
     {{60, 12, 200, 30}, {330, 12, 200, 30}, {9, 262, 572, 68}, {9, 200, 572, 56}, {9, 54, 572, 106}}},
};
// clang-format on

bool Enthaelt(const Bereich& b, LONG h) { return b.unten < h && h <= b.oben; }

// The range whose tables apply: the one fixed by LayoutFestlegen, the one containing the
// height, else the nearest below it (the smallest for screens lower than all four).
const Bereich& BereichFuer(LONG h) {
    if (const LONG festgelegt = Programm().festgelegteHoehe; festgelegt != 0) h = festgelegt;
    const Bereich* gewaehlt = &bereiche[0];
    for (const Bereich& b : bereiche)
        if (b.unten < h) gewaehlt = &b;
    return *gewaehlt;
}

LONG Zentriert(LONG bildschirm, LONG fenster) {
    return bildschirm > fenster ? (bildschirm - fenster) / 2 : 0;
}

} // namespace

void LayoutFestlegen(LONG hoehe) { Programm().festgelegteHoehe = hoehe; }

void LayoutWaehlen() {
    Programm().innenGesetzt = false; // a new window starts from its own placement
    cyScreen = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
    const Bereich& b = BereichFuer(cyScreen);
    std::strcpy(titel, b.titel);
    Layout = b.layout;
    // The tables place the frame for a screen of their height; any other screen gets it centred.
    if (!Enthaelt(b, cyScreen)) {
        Layout.fensterX = Zentriert(WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN), Layout.fensterCX);
        Layout.fensterY = Zentriert(cyScreen, Layout.fensterCY);
    }
}

bool LayoutPasst() {
    return Layout.fensterCX <= WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN) && Layout.fensterCY <= cyScreen;
}

void InnenlayoutWaehlen() {
    cyScreen = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
    // A height that leaves the four ranges while the clock runs keeps the last placement; only
    // before the first placement does the start-up's choice apply.
    bool imBereich = false;
    for (const Bereich& b : bereiche) imBereich = imBereich || Enthaelt(b, cyScreen);
    Programmzustand& p = Programm();
    if (p.festgelegteHoehe == 0 && !imBereich && p.innenGesetzt) return;
    Innenlayout = BereichFuer(cyScreen).innen;
    p.innenGesetzt = true;
}
