// The windows beside the clock, the call meter and the week overview: their frames, the texts
// they share, and the end of a run without the clock when the last of them closes.
#pragma once

#include <string>
#include <vector>

#include "platform/platz.h"
#include "platform/pm.h"
#include "tarif/gebuehren.h"

// What a window beside the clock is made of: the class of its client (registered with the
// client's procedure), its title (code page 437), its client's size and smallest size, and
// whether the user may resize it (else it keeps the size it opens at, which the placement may
// make smaller down to the smallest).
struct Nebenfensterart {
    const char* klasse;
    const char* titel;
    LONG cx, cy, minCx, minCy;
    bool veraenderbar = true;
};

// A frame titled art.titel around a client of class art.klasse, shown and active, placed by the
// one rule of platform/platz.h: beside the clock where it runs, else in the middle of the work
// area, off the other windows beside the clock where there is room, else cascaded. The client is
// made with daten as its creation data (its QWL_USER pointer from WM_CREATE on) and is cx by cy
// where that fits, else smaller, down to minCx by minCy (a resizable frame the user may resize
// down to them when they are smaller than cx by cy; the client learns its size from WM_SIZE). 0
// if it cannot be made.
HWND NebenrahmenOeffnen(const Nebenfensterart& art, void* daten);

// The frames of the open windows beside the clock, with the decoration the desktop draws around
// them (as UhrOrtLesen gives it), but ausser.
std::vector<Kasten> NebenfensterOrte(HWND ausser = 0);

// Whether a frame around a client of cx by cy fits the screen.
bool NebenrahmenPasst(LONG cx, LONG cy);

// Called by a side window's client when it is destroyed: the program ends with the last side
// window when no clock runs beside them.
void NebenfensterGeschlossen();

// The four zone radio buttons in one row from (x, y), ids idErste to idErste + 3, the one of zone
// checked; their handles go to knoepfe.
void ZonenknoepfeAnlegen(HWND anwendung, LONG x, LONG y, ULONG idErste, Zone zone,
                         HWND knoepfe[kZonenAnzahl]);

// One of the program's own texts (gettext's, UTF-8) for the window: in code page 437. Made when
// a window opens, so painting allocates nothing.
std::string Fenstertext(const char* uebersetzt);

// The name of a tariff period from the catalogue (code page 437), at most 63 characters.
void Periodenname(std::uint8_t tarifzeit, char ziel[64]);

// A text drawn with its base line starting at (x, y).
void Schreiben(HPS hps, LONG x, LONG y, const char* text, LONG farbe);
