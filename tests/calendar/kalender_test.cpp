// Tests of the calendar arithmetic: Easter, day numbers and the movable holidays, each against
// an independent computation over a wide range and against hand-checked values.
#include <gtest/gtest.h>

#include <chrono>

#include "calendar/kalender.h"

namespace {

using namespace std::chrono;

// The Julian Day Number of a proleptic Gregorian date, from <chrono>'s civil day count.
constexpr Tageszahl JdnGregorianisch(year_month_day datum) {
    return static_cast<Tageszahl>(sys_days{datum}.time_since_epoch().count() + 2440588);
}

// The Julian Day Number of a date of the Julian calendar (Fliegel and Van Flandern's form).
constexpr Tageszahl JdnJulianisch(int tag, int monat, int jahr) {
    const int a = (14 - monat) / 12;
    const int y = jahr + 4800 - a;
    const int m = monat + 12 * a - 3;
    return tag + (153 * m + 2) / 5 + 365 * y + y / 4 - 32083;
}

// Easter Sunday by the Meeus/Jones/Butcher algorithm: the same Gregorian rules reduced another way
// (its own lunar correction and a month found by division, not by a quotient of 32).
year_month_day OsternMeeus(int jahr) {
    const int a = jahr % 19, b = jahr / 100, c = jahr % 100;
    const int d = b / 4, e = b % 4;
    const int f = (b + 8) / 25;
    const int g = (b - f + 1) / 3;
    const int h = (19 * a + b - d - g + 15) % 30;
    const int i = c / 4, k = c % 4;
    const int l = (32 + 2 * e + 2 * i - h - k) % 7;
    const int m = (a + 11 * h + 22 * l) / 451;
    const int monat = (h + l - 7 * m + 114) / 31;
    const int tag = (h + l - 7 * m + 114) % 31 + 1;
    return year{jahr} / monat / tag;
}

struct OsterFall {
    int jahr, quot, rem;
};

TEST(Ostern, BekannteJahre) {
    const OsterFall faelle[] = {
        {1996, 1, 7},  {2000, 1, 23}, {1997, 0, 30},
        {2008, 0, 23}, {1818, 0, 22}, {1943, 1, 25}, // the earliest and the latest Easter Sunday
    };
    for (const auto& f : faelle) {
        const Osterdatum o = ostern(f.jahr);
        EXPECT_EQ(o.quot, f.quot) << f.jahr;
        EXPECT_EQ(o.rem, f.rem) << f.jahr;
    }
}

TEST(Ostern, GleichDemAlgorithmusVonMeeusFuerJedesGregorianischeJahr) {
    for (int jahr = 1583; jahr <= 9999; ++jahr) {
        const year_month_day erwartet = OsternMeeus(jahr);
        const Osterdatum o = ostern(jahr);
        ASSERT_EQ(o.quot, erwartet.month() == April ? 1 : 0) << jahr;
        ASSERT_EQ(o.rem, static_cast<int>(unsigned{erwartet.day()})) << jahr;
    }
}

TEST(Julian, BekannteTageszahlen) {
    struct Fall {
        int tag, monat, jahr;
        Tageszahl erwartet;
    };
    const Fall faelle[] = {
        {1, 1, 2000, 2451545}, {29, 2, 1996, 2450143}, {1, 3, 1996, 2450144},   {24, 12, 1996, 2450442},
        {1, 7, 1996, 2450266}, {4, 10, 1582, 2299160}, {15, 10, 1582, 2299161}, // the calendar switch:
                                                                                // consecutive days
    };
    for (const auto& f : faelle)
        EXPECT_EQ(julian(f.tag, f.monat, f.jahr), f.erwartet) << f.tag << '.' << f.monat << '.' << f.jahr;
}

TEST(Julian, GleichDenChronoTagenVomGregorianischenKalenderBisZumJahr9999) {
    const sys_days ende{9999y / December / 31};
    for (sys_days d{1582y / October / 15}; d <= ende; d += days{1}) {
        const year_month_day datum{d};
        const int tag = static_cast<int>(unsigned{datum.day()});
        const int monat = static_cast<int>(unsigned{datum.month()});
        const int jahr = static_cast<int>(datum.year());
        ASSERT_EQ(julian(tag, monat, jahr), JdnGregorianisch(datum)) << tag << '.' << monat << '.' << jahr;
    }
}

TEST(Julian, VorDemWechselGiltDerJulianischeKalender) {
    // Every day from 1 January of year 1 up to 4 October 1582, with the Julian leap rule.
    constexpr int monatslaenge[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    for (int jahr = 1; jahr <= 1582; ++jahr) {
        for (int monat = 1; monat <= 12; ++monat) {
            const int laenge = monatslaenge[monat - 1] + (monat == 2 && jahr % 4 == 0);
            for (int tag = 1; tag <= laenge; ++tag) {
                if (jahr == 1582 && (monat > 10 || (monat == 10 && tag > 4))) return;
                ASSERT_EQ(julian(tag, monat, jahr), JdnJulianisch(tag, monat, jahr))
                    << tag << '.' << monat << '.' << jahr;
            }
        }
    }
}

TEST(Feiertage, BekannteJahre) {
    struct Fall {
        int jahr;
        Tageszahl tage[6];
    };
    const Fall faelle[] = {
        {1996, {2450179, 2450181, 2450182, 2450220, 2450230, 2450231}},
        {2000, {2451656, 2451658, 2451659, 2451697, 2451707, 2451708}},
    };
    for (const auto& f : faelle) {
        const Feiertagsliste liste = feiertage(f.jahr);
        for (int i = 0; i < 6; ++i) EXPECT_EQ(liste.tage[i], f.tage[i]) << f.jahr << " entry " << i;
    }
    // Easter on 23 March puts Ascension on 1 May, the fixed holiday.
    EXPECT_EQ(feiertage(2008).tage[3], 2454588);
    EXPECT_EQ(feiertage(2008).tage[3], julian(1, 5, 2008));
}

TEST(Feiertage, HaengenAmOstersonntagDesOrakels) {
    constexpr int abstand[6] = {-2, 0, 1, 39, 49, 50};
    for (int jahr = 1583; jahr <= 9999; ++jahr) {
        const Tageszahl e = JdnGregorianisch(OsternMeeus(jahr));
        const Feiertagsliste liste = feiertage(jahr);
        for (int i = 0; i < 6; ++i) ASSERT_EQ(liste.tage[i], e + abstand[i]) << jahr << " entry " << i;
    }
}

} // namespace
