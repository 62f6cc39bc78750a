// The call meter's figures at a moment of a running call, to the half-second: what the cost
// model charges up to then, the period in force, and when the figures next change.
#pragma once

#include <cstdint>
#include <ctime>

#include "calendar/augenblick.h"
#include "tarif/gebuehren.h"

struct Zaehlerstand {
    std::int64_t einheiten = 0;
    std::int64_t pfennig = 0;
    std::uint8_t tarifzeit = 0;         // the period in force at that moment
    std::int32_t halbeProTE = 0;        // its unit length in the zone, in half-seconds
    std::int64_t naechsteEinheitMs = 0; // when the next unit begins, in ms after the start
};

// The call in zone that began at beginn, vergangenMs milliseconds (0 to kAnrufHoechstdauer
// seconds) after it began. A unit counts from the very millisecond it begins, so the figures
// agree with AnrufBerechnen at every whole second and change between seconds exactly when a
// unit of a fractional length (22,5 s) begins. Allocates nothing.
Zaehlerstand ZaehlerstandBerechnen(Augenblick beginn, std::int64_t vergangenMs, Zone zone);
