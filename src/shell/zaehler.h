// The call meter ("Gebührenzähler"): a window of its own that times a call while it runs and
// counts its units and charges as the cost model does.
#pragma once

#include <cstdint>
#include <ctime>

#include "calendar/augenblick.h"
#include "platform/pm.h"
#include "tarif/gebuehren.h"

// Opens a stopped meter for zone. Returns its frame, 0 if it cannot be made.
HWND ZaehlerOeffnen(Zone zone);

// Opens a meter whose call in zone began at beginn (a second of the program clock, now or
// earlier), running on (for the picture of a running meter).
HWND ZaehlerOeffnenLaufend(Zone zone, Augenblick beginn);

// Whether the meter with its frame fits the screen.
bool ZaehlerPasst();

// What a meter last drew (code page 437): the call's start, its duration H:MM:SS, its units and
// charges, the name of the period in force and its seconds per unit in the meter's zone.
struct Zaehleranzeige {
    char beginn[24], dauer[32], einheiten[24], betrag[32], name[64], takt[24];
    bool laeuft;
    Zone zone;
};
// False if rahmen is no meter.
bool ZaehlerLesen(HWND rahmen, Zaehleranzeige& anzeige);

// The window procedure of the meter's client.
MRESULT Zaehlerfunktion(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
