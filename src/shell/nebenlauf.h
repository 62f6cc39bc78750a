// A run of the call meter or the week overview in place of the clock: the window on the desktop,
// its picture rendered without a display, or (the week) its data as JSON.
#pragma once

#include "shell/befehlszeile.h"

// Runs what optionen ask for (optionen.fenster is not the clock). Returns the exit status.
int NebenfensterLauf(const Optionen& optionen);
