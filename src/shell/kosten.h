// The call calculator's output: one call as German text or as one JSON object.
#pragma once

#include <string>

#include "display/gebuehren.h"

// Start and end, the duration, one line per stretch of a tariff period (its name, seconds per
// TE, units and when its first unit begins) and the sum in TE and DM.
std::string KostenText(const Anruf& anruf);

// {"zone", "beginn", "ende", "dauer", "einheiten", "dm", "abschnitte": [{"tarifzeit",
// "tarifName", "beginn", "sekProTE", "einheiten"}]} on one line, with its line end.
std::string KostenJson(const Anruf& anruf);
