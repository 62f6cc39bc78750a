// Drawing like the clock, for the demo, the allocation test and the drawing benchmark: the start
// of a paint, and one refresh of the live part (ten texts, each blanked with its mask and drawn
// anew, two of them from the catalogue).
#pragma once

#include "display/anzeige.h"
#include "platform/pm.h"

#include <cstring>

// Begins a paint: the whole window pale grey, as the clock's face.
inline HPS MalenBeginnen(HWND hwnd) {
    SWP swp{};
    WinQueryWindowPos(hwnd, &swp);
    HPS hps = WinBeginPaint(hwnd, 0, nullptr);
    GpiErase(hps);
    GpiSetColor(hps, CLR_PALEGRAY);
    POINTL ecke{swp.cx, swp.cy};
    GpiBox(hps, DRO_FILL, &ecke, 0, 0);
    return hps;
}

inline void MaskeUndText(HPS hps, POINTL p, const char* maske, const char* text) {
    GpiSetColor(hps, CLR_PALEGRAY);
    GpiCharStringAt(hps, &p, static_cast<LONG>(std::strlen(maske)), maske);
    GpiSetColor(hps, CLR_DARKBLUE);
    GpiCharStringAt(hps, &p, static_cast<LONG>(std::strlen(text)), text);
}

inline void Auffrischen(HAB hab, HPS hps) {
    char puffer[64];
    GpiSetBackMix(hps, BM_OVERPAINT);
    GpiSetTextAttribut(hps, 2);
    GpiSetBackColor(hps, CLR_PALEGRAY);
    MaskeUndText(hps, {86, 310}, maskeTag, "Donnerstag");
    WinLoadString(hab, 0, 815, 64, puffer);
    MaskeUndText(hps, {220, 310}, maskeTagArt, puffer);
    MaskeUndText(hps, {86, 290}, maskeDatum, "27.12.1996");
    MaskeUndText(hps, {86, 270}, maskeUhrzeit, "10:30:00");
    for (ULONG k = 0; k < 6; ++k) {
        WinLoadString(hab, 0, 2100 + k, 64, puffer);
        MaskeUndText(hps, {17, 235 - 25 * static_cast<LONG>(k)}, maskeTarifStunden, puffer);
    }
}
