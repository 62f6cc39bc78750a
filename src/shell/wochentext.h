// The week overview as data: one JSON object for scripts, the same week the window shows.
#pragma once

#include <ctime>
#include <string>

#include "calendar/augenblick.h"
#include "tarif/gebuehren.h"

// {"zone", "tage": [{"datum", "wotag", "tagArtText", "abschnitte": [{"von", "bis", "tarifzeit",
// "tarifName", "sekProTE"}]}]} for the week from Monday to Sunday that holds moment; von and bis
// are local "HH:MM", the last bis of a day "24:00". Ends with a newline.
std::string WocheJson(Augenblick moment, Zone zone);
