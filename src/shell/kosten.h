// The call calculator's output: one call as German text or as one JSON object.
#pragma once

#include <string>

#include "tarif/gebuehren.h"
#include "tarif/guenstigst.h"

// Start and end, the duration, one line per stretch of a tariff period (its name, seconds per
// TE, units and when its first unit begins) and the sum in TE and DM.
std::string KostenText(const Anruf& anruf);

// {"zone", "beginn", "ende", "dauer", "einheiten", "dm", "abschnitte": [{"tarifzeit",
// "tarifName", "beginn", "sekProTE", "einheiten"}]} on one line, with its line end.
std::string KostenJson(const Anruf& anruf);

// The characters of a UTF-8 text, and the text padded with blanks to breite characters: labels in
// any language line up.
std::size_t Zeichen(const std::string& text);
std::string Aufgefuellt(std::string text, std::size_t breite);

// An amount of pfennigs in DM with two decimals after komma: "2,16" for text, "2.16" for JSON.
std::string DmText(std::int64_t pfennig, char komma);

// --cheapest: the call begun at once and at the cheapest start among those from von to von +
// spanne - 1, and what waiting saves, as German text.
std::string GuenstigstText(const Guenstigst& g, std::int64_t spanne);

// The same as {"zone", "dauer", "von", "bis" (the first and the last start looked at), "jetzt":
// {"beginn", "einheiten", "dm"}, "guenstigst": {the same}, "ersparnis": {"einheiten", "dm"}} on
// one line, with its line end.
std::string GuenstigstJson(const Guenstigst& g, std::int64_t spanne);
