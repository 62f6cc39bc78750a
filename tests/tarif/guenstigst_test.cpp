// The search for the cheapest start against a brute force written here: every start second of
// the span counted unit by unit on the independent oracles' periods and unit lengths.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "common/gebuehrenorakel.h"
#include "common/zeitzone.h"
#include "tarif/gebuehren.h"
#include "tarif/guenstigst.h"

namespace {

struct Fenster {
    const char* was;
    int jahr, monat, tag, stunde, minute; // the span's first start, local time in Europe/Berlin
    std::int64_t spanne, dauer;           // seconds
    Zone zone;
};

void PrintTo(const Fenster& f, std::ostream* os) { *os << f.was; }

struct Ergebnis {
    std::int64_t sofort = 0, einheiten = 0;
    std::time_t beginn = 0;
};

// Every start of the span: the periods of each second from the tariff oracle, the unit lengths
// from the oracle's reading of the zone lines, each unit counted that begins at or before the end.
Ergebnis RohSuchen(std::time_t von, std::int64_t spanne, std::int64_t dauer, Zone zone) {
    orakel::Berlin berlin;
    std::vector<std::int64_t> msProTE(static_cast<std::size_t>(spanne + dauer));
    for (std::size_t i = 0; i < msProTE.size(); ++i) {
        const auto sekunde = orakel::sys_seconds{std::chrono::seconds{von + static_cast<std::time_t>(i)}};
        msProTE[i] = orakel::Zonenlinien()[berlin.Fuer(sekunde).tarifzeit][static_cast<int>(zone)].msProTE;
    }
    Ergebnis e;
    for (std::int64_t start = 0; start < spanne; ++start) {
        std::int64_t einheiten = 0;
        for (std::int64_t ms = 0; ms <= dauer * 1000; ++einheiten)
            ms += msProTE[static_cast<std::size_t>(start + ms / 1000)];
        if (start == 0) e = {einheiten, einheiten, von};
        if (einheiten < e.einheiten) {
            e.einheiten = einheiten;
            e.beginn = von + static_cast<std::time_t>(start);
        }
    }
    return e;
}

class GuenstigstTest : public ::testing::TestWithParam<Fenster> {};

TEST_P(GuenstigstTest, WieJederBeginnEinzelnGezaehlt) {
    ZeitzoneWaechter tz("Europe/Berlin");
    const Fenster& f = GetParam();
    const std::time_t von = Lokal(f.jahr, f.monat, f.tag, f.stunde, f.minute);
    const Guenstigst g = GuenstigstenBeginnSuchen(von, f.spanne, f.dauer, f.zone);
    const Ergebnis roh = RohSuchen(von, f.spanne, f.dauer, f.zone);
    EXPECT_EQ(g.sofort.beginn, von);
    EXPECT_EQ(g.sofort.einheiten, roh.sofort);
    EXPECT_EQ(g.guenstigst.einheiten, roh.einheiten);
    EXPECT_EQ(g.guenstigst.beginn - von, roh.beginn - von) << "seconds after the span's start";
    EXPECT_EQ(g.guenstigst.pfennig, roh.einheiten * kPfennigProTE);
    // The call found is the call --cost counts at that start.
    const Anruf einzeln = AnrufBerechnen(g.guenstigst.beginn, f.dauer, f.zone);
    EXPECT_EQ(einzeln.einheiten, g.guenstigst.einheiten);
    EXPECT_EQ(einzeln.abschnittAnzahl, g.guenstigst.abschnittAnzahl);
}

constexpr std::int64_t h = 3600, m = 60;

// Spans over each kind of period change, with calls long enough to reach over them, in zones of
// whole and of fractional unit lengths.
INSTANTIATE_TEST_SUITE_P(
    Fenster, GuenstigstTest,
    ::testing::Values(
        Fenster{"across 18:00 on a Monday, Fern (13,5 s then 21,5 s)", 1996, 7, 1, 16, 30, 3 * h, 20 * m,
                Zone::Fern},
        Fenster{"across 21:00, Region 200 (22,5 s then 36 s)", 1996, 7, 2, 19, 30, 3 * h, 30 * m,
                Zone::Region200},
        Fenster{"across 02:00, City (240 s both sides)", 1996, 7, 3, 0, 30, 3 * h, 1 * h, Zone::City},
        Fenster{"across 05:00 and 09:00, Region 50", 1996, 7, 4, 3, 30, 6 * h, 45 * m, Zone::Region50},
        Fenster{"across 12:00, Fern (12 s then 13,5 s)", 1996, 7, 4, 10, 0, 3 * h, 15 * m, Zone::Fern},
        Fenster{"into a weekend: Friday evening to Saturday morning, Fern", 1996, 7, 5, 20, 0, 10 * h, 30 * m,
                Zone::Fern},
        Fenster{"out of a weekend into Monday, Region 200", 1996, 7, 7, 20, 0, 10 * h, 30 * m,
                Zone::Region200},
        Fenster{"into 24.12. (a holiday on a Tuesday), Fern", 1996, 12, 23, 17, 0, 6 * h, 1 * h, Zone::Fern},
        Fenster{"from 26.12. into 27.12., Fern", 1996, 12, 26, 20, 0, 15 * h, 20 * m, Zone::Fern},
        Fenster{"from 30.12. into 31.12. (Sylvester), City", 1996, 12, 30, 16, 0, 8 * h, 1 * h, Zone::City},
        Fenster{"the spring change (02:00 skipped), Fern", 1996, 3, 31, 0, 30, 6 * h, 1 * h, Zone::Fern},
        Fenster{"the autumn change (02:00 twice), Region 200", 1996, 10, 27, 0, 0, 7 * h, 1 * h,
                Zone::Region200},
        Fenster{"a whole working day, the default span, City", 1996, 7, 1, 0, 0, 24 * h, 10 * m, Zone::City},
        Fenster{"a call of six hours over a day's changes, Region 50", 1996, 7, 2, 6, 0, 6 * h, 6 * h,
                Zone::Region50},
        Fenster{"a span of one second", 1996, 7, 1, 17, 59, 1, 90, Zone::Fern},
        Fenster{"a call of one second across 09:00, Fern", 1996, 7, 1, 8, 0, 2 * h, 1, Zone::Fern}));

// Windows anywhere in 1996 and 1997, any zone, spans up to two hours and calls up to twenty
// minutes: what the table above did not think of.
TEST(Guenstigst, ZufaelligeFensterWieJederBeginnEinzelnGezaehlt) {
    ZeitzoneWaechter tz("Europe/Berlin");
    std::mt19937_64 zufall(21);
    const std::time_t anfang = Lokal(1996, 1, 1);
    const std::time_t ende = Lokal(1998, 1, 1);
    for (int i = 0; i < 24; ++i) {
        const std::time_t von =
            anfang + static_cast<std::time_t>(zufall() % static_cast<std::uint64_t>(ende - anfang));
        const auto spanne = static_cast<std::int64_t>(1 + zufall() % 7200);
        const auto dauer = static_cast<std::int64_t>(1 + zufall() % 1200);
        const auto zone = static_cast<Zone>(zufall() % kZonenAnzahl);
        const Guenstigst g = GuenstigstenBeginnSuchen(von, spanne, dauer, zone);
        const Ergebnis roh = RohSuchen(von, spanne, dauer, zone);
        SCOPED_TRACE(testing::Message() << "from " << von << " for " << spanne << " s, a call of " << dauer
                                        << " s in " << ZonenName(zone));
        EXPECT_EQ(g.sofort.einheiten, roh.sofort);
        EXPECT_EQ(g.guenstigst.einheiten, roh.einheiten);
        EXPECT_EQ(g.guenstigst.beginn, roh.beginn);
    }
}

// The figures of the week the benchmark searches: a call of an hour over seven days, found in a
// few thousand counts rather than one per second.
TEST(Guenstigst, EineWocheInWenigenSchritten) {
    ZeitzoneWaechter tz("Europe/Berlin");
    const std::time_t von = Lokal(1996, 12, 22, 17, 59, 30);
    const Guenstigst g = GuenstigstenBeginnSuchen(von, kAnrufHoechstdauer, 3600, Zone::Fern);
    EXPECT_LT(g.schritte, kAnrufHoechstdauer / 20);
    EXPECT_EQ(AnrufBerechnen(g.guenstigst.beginn, 3600, Zone::Fern).einheiten, g.guenstigst.einheiten);
}

} // namespace
