// The next change of tariff period, checked against a minute-by-minute walk.
#include <gtest/gtest.h>

#include "calendar/wechsel.h"
#include "calendar/zeitwotag.h"
#include "common/zeitzone.h"

namespace {

std::uint8_t Tarifzeit(std::time_t t) {
    ZeitStatus s{};
    return Klassifizieren(t, s).tarifzeit;
}

// The slow way: every whole minute after the moment until the period differs. Every time zone
// used here has offsets of whole minutes, so a local full hour is a whole minute.
Wechsel MinutenWeise(std::time_t moment) {
    const std::uint8_t jetzt = Tarifzeit(moment);
    for (std::time_t t = (moment / 60 + 1) * 60;; t += 60)
        if (Tarifzeit(t) != jetzt) return {t, Tarifzeit(t)};
}

void Vergleichen(std::time_t moment) {
    const Wechsel erwartet = MinutenWeise(moment);
    const Wechsel w = NaechsterWechsel(moment);
    EXPECT_EQ(w.wann, erwartet.wann) << "from " << moment;
    EXPECT_EQ(w.tarifzeit, erwartet.tarifzeit) << "from " << moment;
    EXPECT_NE(w.tarifzeit, Tarifzeit(moment));
}

TEST(NaechsterWechsel, StimmtMitDemMinutenweisenWegUeberein) {
    for (const char* zone : {"Europe/Berlin", "UTC", "Asia/Kolkata", "America/New_York"}) {
        ZeitzoneWaechter tz(zone);
        SCOPED_TRACE(zone);
        // Odd steps, so the moments fall on every hour of the day and every weekday over the years.
        for (std::time_t t = Lokal(1996, 1, 1, 0, 0, 1); t < Lokal(2030, 1, 1, 0); t += 443 * 3600 + 1357)
            Vergleichen(t);
    }
}

TEST(NaechsterWechsel, UeberDieUmstellungstage) {
    ZeitzoneWaechter tz("Europe/Berlin");
    // Spring forward (02:00 is skipped) and fall back (02:00 to 03:00 twice), on weekdays of
    // the rules before 1996 too, when Berlin changed in late September.
    for (auto [jahr, monat, tag] : {std::tuple{1996, 3, 31},
                                    {1996, 10, 27},
                                    {2024, 3, 31},
                                    {2024, 10, 27},
                                    {1995, 9, 24},
                                    {2030, 3, 31}}) {
        for (int stunde = 0; stunde < 24; ++stunde) Vergleichen(Lokal(jahr, monat, tag - 1, stunde, 30));
        for (int stunde = 0; stunde < 24; ++stunde) Vergleichen(Lokal(jahr, monat, tag, stunde, 30));
    }
}

TEST(NaechsterWechsel, BeispielFreitagVorSilvester) {
    ZeitzoneWaechter tz("Europe/Berlin");
    const Wechsel w = NaechsterWechsel(Lokal(1996, 12, 27, 10, 30));
    EXPECT_EQ(w.wann, Lokal(1996, 12, 27, 18, 0));
    EXPECT_EQ(w.tarifzeit, 10);
    // Saturday 21:00 to Sunday 05:00 is one weekend period, across midnight.
    EXPECT_EQ(NaechsterWechsel(Lokal(1996, 7, 6, 21, 0)).wann, Lokal(1996, 7, 7, 5, 0));
}

// The calendar ends with 31.12.9999: a change after that is none, and the walk says so instead
// of classifying a five-digit year.
TEST(NaechsterWechsel, KeinerNachDemEndeDesKalenders) {
    for (const char* zone : {"Europe/Berlin", "UTC", "Asia/Kolkata", "Pacific/Kiritimati"}) {
        ZeitzoneWaechter tz(zone);
        SCOPED_TRACE(zone);
        // 31.12. is a holiday: its evening period runs on into New Year's Day, past the end.
        const Wechsel abends = NaechsterWechsel(Lokal(9999, 12, 31, 10, 30));
        EXPECT_FALSE(abends.keiner);
        EXPECT_EQ(abends.wann, Lokal(9999, 12, 31, 21, 0));
        EXPECT_EQ(abends.tarifzeit, 9);
        for (std::time_t t :
             {Lokal(9999, 12, 31, 21, 0), Lokal(9999, 12, 31, 23, 59, 59), Lokal(10000, 1, 1, 3, 0)}) {
            const Wechsel w = NaechsterWechsel(t);
            EXPECT_TRUE(w.keiner) << t;
            EXPECT_EQ(w.wann, Lokal(10000, 1, 1, 0, 0)) << "the first second past the end";
            EXPECT_EQ(w.tarifzeit, 9);
        }
    }
}

TEST(ImZeitbereich, SpaeterWirdDieLetzteSekunde) {
    for (const char* zone : {"Europe/Berlin", "UTC", "America/New_York"}) {
        ZeitzoneWaechter tz(zone);
        SCOPED_TRACE(zone);
        const std::time_t letzte = Lokal(9999, 12, 31, 23, 59, 59);
        EXPECT_EQ(ImZeitbereich(letzte), letzte);
        EXPECT_EQ(ImZeitbereich(letzte - 86400L * 400), letzte - 86400L * 400);
        EXPECT_EQ(ImZeitbereich(letzte + 1), letzte);
        EXPECT_EQ(ImZeitbereich(letzte + 86400L * 366 * 1000), letzte);
    }
}

} // namespace
