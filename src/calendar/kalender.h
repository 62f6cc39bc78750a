// Calendar arithmetic: Easter Sunday, Julian Day Numbers and the movable holidays of a year.
// Pure functions of their arguments: no state, no clock, no allocation, no checks.
#pragma once

#include <cstdint>

// The Julian Day Number of a date; 1 January 2000 is 2451545.
using Tageszahl = std::int32_t;

// Easter Sunday in the form of ldiv's result: quot 0 for March, 1 for April; rem the day.
struct Osterdatum {
    std::int32_t quot;
    std::int32_t rem;
};

// The day numbers of the six holidays that hang on Easter, in this fixed order.
struct Feiertagsliste {
    Tageszahl tage[6]; // Good Friday, Easter Sunday, Easter Monday, Ascension, Whit Sunday, Whit Monday
};

// Easter Sunday of the year by the Gregorian rules (also for years before 1583).
Osterdatum ostern(std::int32_t jahr);

// The day number of a date; dates before 15 October 1582 count as Julian-calendar dates.
Tageszahl julian(std::int32_t tag, std::int32_t monat, std::int32_t jahr);

// Easter Sunday - 2, + 0, + 1, + 39, + 49, + 50 of the year.
Feiertagsliste feiertage(std::int32_t jahr);
