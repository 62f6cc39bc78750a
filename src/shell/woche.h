// The week overview ("Wochenübersicht"): Monday to Sunday side by side, the 24 hours of each day
// top to bottom, each stretch coloured by what a minute costs in the chosen zone.
#pragma once

#include <ctime>

#include "calendar/augenblick.h"
#include "platform/pm.h"
#include "tarif/gebuehren.h"

// Opens the overview of the week that holds the program clock's today, for zone. Returns its
// frame, 0 if it cannot be made.
HWND WocheOeffnen(Zone zone);

// Whether the full form of the overview, with its frame, fits the screen.
bool WochePasst();

// The first second of the week an overview shows and its zone; false if rahmen is none.
bool WocheLesen(HWND rahmen, Augenblick& montag, Zone& zone);

// The days' columns with their heads and the grid's frame, in the client's coordinates; false if
// rahmen is none.
bool WocheGitter(HWND rahmen, RECTL& gitter);

// The window procedure of the overview's client.
MRESULT Wochenfunktion(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
