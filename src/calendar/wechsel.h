// When the tariff period next changes after a moment, and to which period.
#pragma once

#include <cstdint>
#include <ctime>

struct Wechsel {
    std::time_t wann;        // the first second of the new period
    std::uint8_t tarifzeit;  // the period from then on
    // No change before the calendar ends (31.12.9999 23:59:59): wann is the first second after
    // that end, tarifzeit the period of moment.
    bool keiner = false;
};

// Periods change only at full hours of the local time, so the next change is the first local
// full hour after moment whose period differs. A moment past the calendar's end counts as its
// last second. Leaves u alone.
Wechsel NaechsterWechsel(std::time_t moment);
