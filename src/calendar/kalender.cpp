// Calendar arithmetic: the Easter rule with quotient and remainder, and the day number with
// floating-point truncations, kept exactly as the tariff clock has always computed them.
#include "calendar/kalender.h"

#include <cmath>
#include <cstdlib>

Osterdatum ostern(std::int32_t jahr) {
    const long y = jahr;
    const long a = y % 19;
    const std::ldiv_t bs = std::ldiv(y, 100);
    const long b = bs.quot, s = bs.rem;
    const std::ldiv_t de = std::ldiv(b, 4);
    const long d = de.quot, e = de.rem;
    const long g = (8 * b + 13) / 25;
    const long h = (19 * a + b - d - g + 15) % 30;
    const long m = (a + 11 * h) / 319;
    const std::ldiv_t ik = std::ldiv(s, 4);
    const long i = ik.quot, k = ik.rem;
    const long l = (2 * e + 2 * i - k - h + m + 32) % 7;
    const long n = (h - m + l + 90) / 25; // the month, 3 or 4
    const long x = h - m + l + n + 19;
    const std::ldiv_t ergebnis = std::ldiv(x, 32);
    return {static_cast<std::int32_t>(ergebnis.quot), static_cast<std::int32_t>(ergebnis.rem)};
}

Tageszahl julian(std::int32_t tag, std::int32_t monat, std::int32_t jahr) {
    // The year starts in March, so the leap day is the last day of the shifted year.
    const std::int32_t y = monat > 2 ? jahr : jahr - 1;
    const std::int32_t m = monat > 2 ? monat + 1 : monat + 13;
    double j = std::trunc(365.25 * y) + std::trunc(30.6001 * m) + tag + 1720995;
    // From 15 October 1582 on the Gregorian calendar applies.
    const std::int32_t schluessel = 31 * (12 * jahr + monat) + tag;
    if (schluessel >= 588829) {
        const double a = std::trunc(0.01 * y);
        j = j + 2 - a + std::trunc(0.25 * a);
    }
    return static_cast<Tageszahl>(j);
}

Feiertagsliste feiertage(std::int32_t jahr) {
    const Osterdatum o = ostern(jahr);
    const std::int32_t monat = o.quot == 1 ? 4 : 3;
    const Tageszahl e = julian(o.rem, monat, jahr);
    return {{e - 2, e, e + 1, e + 39, e + 49, e + 50}};
}
