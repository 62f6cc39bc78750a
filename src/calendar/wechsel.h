// When the tariff period next changes after a moment, and to which period.
#pragma once

#include <cstdint>
#include <ctime>

#include "calendar/augenblick.h"

struct Wechsel {
    Augenblick wann;        // the first second of the new period
    std::uint8_t tarifzeit; // the period from then on
    // No change before the calendar ends (31.12.9999 23:59:59): wann is the first second after
    // that end, tarifzeit the period of moment.
    bool keiner = false;
};

// The tariff's bounds are whole hours of the local time, and the local time jumps where the zone
// changes its UTC offset (at any minute and second: 00:06:32 when Berlin left its mean time), so
// this walks the local full hours and those offset changes after moment and returns the first
// whose period differs. A moment past the calendar's end counts as its last second. With no change
// within two weeks (none in any time zone), the last moment looked at, with the present period.
// Classifies into a copy of its own: u and v stay as they are.
Wechsel NaechsterWechsel(Augenblick moment);
