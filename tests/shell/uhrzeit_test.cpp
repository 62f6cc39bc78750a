// The clock against faults of time and time zone: TZ changed while it runs, TZ values the C
// library does not know, daylight-saving days, a program clock that jumps, and far years.
#include <gtest/gtest.h>

#include "shell/fenster.h"
#include "uhrfenster.h"

namespace {

// The pixels of a window freshly opened at the moment, in the TZ in force.
std::vector<std::uint32_t> FrischBei(int layout, std::time_t moment) {
    Uhrfenster f(layout, moment);
    return Uhrfenster::Pixel();
}

// One refresh by the timer, which ticks as each second of the program clock begins.
void Ticken() { ASSERT_TRUE(HeadlessZeitVorruecken(1000)); }

TEST(Zeitfehler, EinGeaenderterTzGiltAbDerNaechstenAuffrischung) {
    ZeitzoneWaechter tz("Europe/Berlin");
    const std::time_t moment = Lokal(1996, 12, 24, 23, 30); // holiday evening in Berlin
    std::vector<std::uint32_t> danach;
    std::time_t jetzt = 0;
    {
        Uhrfenster f(1024, moment);
        setenv("TZ", "America/New_York", 1); // no tzset: the clock must apply it itself
        Ticken();
        danach = Uhrfenster::Pixel();
        jetzt = UhrJetzt();
        EXPECT_EQ(v.tag, 24);
        EXPECT_EQ(v.tarifzeit, 8); // 17:30 on 24.12. in New York: the holiday daytime period
    }
    ZeitzoneWaechter::Setzen("America/New_York");
    EXPECT_TRUE(danach == FrischBei(1024, jetzt)) << "as if started in New York";
}

TEST(Zeitfehler, UnbekannteZeitzonenFallenWieDieCBibliothekZurueck) {
    for (const char* zone :
         {"Nirgendwo/Nichts", ":::", "", "UTC+99999", "<+0330>-3:30",
          "XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX", "/dev/zero"}) {
        SCOPED_TRACE(zone);
        ZeitzoneWaechter tz(zone);
        const std::time_t moment = 851682600; // 27.12.1996 10:30 UTC
        Uhrfenster f(768, moment);
        std::tm erwartet{};
        localtime_r(&moment, &erwartet);
        char datum[16];
        std::strftime(datum, sizeof datum, "%d.%m.%Y", &erwartet);
        EXPECT_STREQ(v.datum, datum);
        EXPECT_GE(v.tarifzeit, 1);
        EXPECT_LE(v.tarifzeit, 13);
        Ticken();
    }
}

TEST(Zeitfehler, UmstellungstageZeigenDieRichtigenTarife) {
    ZeitzoneWaechter tz("Europe/Berlin");
    struct Fall {
        std::time_t moment;
        std::uint8_t tarifzeit;
    };
    // Sunday 31.3.1996: 01:59:59 CET, then 03:00:00 CEST; Sunday 27.10.1996 02:30 twice; the
    // next mornings are working days.
    const std::time_t fruehling = Lokal(1996, 3, 31, 1, 59, 59);
    const std::time_t herbst = Lokal(1996, 10, 27, 1, 59, 59);
    const Fall faelle[] = {{fruehling, 7},
                           {fruehling + 1, 7},
                           {fruehling + 3L * 3600, 6},
                           {herbst + 1800, 7},
                           {herbst + 3600 + 1800, 7},
                           {herbst + 5L * 3600, 6},
                           {Lokal(1996, 4, 8, 4, 59, 59), 9}, // Easter Monday
                           {Lokal(1996, 10, 28, 5, 0), 1}};
    for (const Fall& f : faelle) {
        Uhrfenster fenster(480, f.moment);
        EXPECT_EQ(v.tarifzeit, f.tarifzeit) << f.moment;
    }
    // Across the skipped hour the timer goes on: 01:59:59 is followed by 03:00:00.
    std::vector<std::uint32_t> getickt;
    {
        Uhrfenster fenster(480, fruehling);
        Ticken();
        EXPECT_EQ(UhrJetzt(), fruehling + 1);
        getickt = Uhrfenster::Pixel();
    }
    EXPECT_TRUE(getickt == FrischBei(480, fruehling + 1));
}

TEST(Zeitfehler, SpruengeDerProgrammuhr) {
    ZeitzoneWaechter tz("Europe/Berlin");
    const std::time_t start = Lokal(1996, 12, 27, 10, 30);
    for (std::time_t ziel :
         {start - 3L * 86400, start + 10L * 365 * 86400, start - 86400 * 365L * 30, start + 1}) {
        std::vector<std::uint32_t> sofort, gesprungen;
        {
            Uhrfenster f(1024, start);
            Ticken();
            UhrStellen(ziel);
            ASSERT_TRUE(HeadlessPumpen());
            sofort = Uhrfenster::Pixel();
            Ticken();
            gesprungen = Uhrfenster::Pixel();
        }
        // Set ahead, the clock shows the new time at once; set back, when its next second begins.
        if (ziel > start + 1) {
            EXPECT_TRUE(sofort == FrischBei(1024, ziel)) << ziel;
        }
        // The timer keeps to the seconds of the new time: a second on, the next one is shown.
        EXPECT_TRUE(gesprungen == FrischBei(1024, ziel + 1)) << ziel;
    }
}

TEST(Zeitfehler, FerneJahreUndZeitenUeber2038) {
    ZeitzoneWaechter tz("Europe/Berlin");
    struct Fall {
        std::time_t moment;
        const char* datum;
        std::uint8_t tagart, tarifzeit;
    };
    const Fall faelle[] = {
        {Lokal(2038, 1, 19, 4, 14, 8), "19.01.2038", 1, 5}, // just past 2^31 seconds (UTC 03:14:08)
        {Lokal(2100, 12, 27, 12, 0), "27.12.2100", 4, 11},  // a Monday
        {Lokal(9999, 12, 31, 23, 59, 59), "31.12.9999", 3, 9},
        {Lokal(1583, 1, 1, 0, 0), "01.01.1583", 3, 9},
    };
    for (const Fall& f : faelle) {
        Uhrfenster fenster(768, f.moment);
        EXPECT_STREQ(v.datum, f.datum);
        EXPECT_EQ(v.tagart, f.tagart) << f.datum;
        EXPECT_EQ(v.tarifzeit, f.tarifzeit) << f.datum;
    }
    // After the last second of 9999 the year would have five digits: the clock goes on, and the
    // window keeps showing that last second (not a blank date and the next New Year's Day).
    const std::vector<std::uint32_t> letzteSekunde = FrischBei(768, Lokal(9999, 12, 31, 23, 59, 59));
    Uhrfenster fenster(768, Lokal(9999, 12, 31, 23, 59, 59));
    Ticken();
    Ticken();
    EXPECT_GT(UhrJetzt(), Lokal(9999, 12, 31, 23, 59, 59));
    EXPECT_STREQ(v.datum, "31.12.9999");
    EXPECT_STREQ(v.wotag, "Freitag");
    EXPECT_STREQ(LetzteAnzeige().texte.tagArtText, "Sylvester");
    EXPECT_TRUE(Uhrfenster::Pixel() == letzteSekunde);
}

} // namespace
