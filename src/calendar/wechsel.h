// When the tariff period next changes after a moment, and to which period.
#pragma once

#include <cstdint>
#include <ctime>

struct Wechsel {
    std::time_t wann;        // the first second of the new period
    std::uint8_t tarifzeit;  // the period from then on
};

// Periods change only at full hours of the local time, so the next change is the first local
// full hour after moment whose period differs. Leaves u alone.
Wechsel NaechsterWechsel(std::time_t moment);
