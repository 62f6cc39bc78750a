// The live display: the once-a-second redraw of the ten changing texts of the window.
#pragma once

#include "pm.h"
#include "textwahl.h"

// The texts that last from one refresh to the next (empty at start).
extern Anzeigetexte anzeigetexte;

// Reads the program clock once, classifies that moment, and blanks and redraws the weekday,
// day type, date, time, tariff name and hours and the four zone lines at their layout points.
void UpdateAnz(HWND hwnd, HPS hps);

// Forgets the lasting texts, as at program start (for a second window in the same process).
void AnzeigeZuruecksetzen();
