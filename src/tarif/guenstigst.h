// When a call costs least: the earliest start within a span of time at which a call of a given
// length in a zone has the fewest units, to the second, by the same count as every other call.
#pragma once

#include <cstdint>
#include <ctime>

#include "calendar/augenblick.h"
#include "tarif/gebuehren.h"

struct Guenstigst {
    Anruf sofort;             // the call begun at the start of the span
    Anruf guenstigst;         // the call begun at the earliest start of the fewest units
    std::int64_t schritte{0}; // the starts counted to find it (the rest share their costs)
};

// Over the starts from von up to, not including, von + spanne (1 second to kAnrufHoechstdauer),
// for a call of dauer seconds (1 to kAnrufHoechstdauer) in zone. Exact: the same as counting the
// call begun at every one of those seconds. Allocates nothing.
Guenstigst GuenstigstenBeginnSuchen(Augenblick von, std::int64_t spanne, std::int64_t dauer, Zone zone);
