// The call meter's figures against the cost model at whole seconds and against the independent
// oracle at every half-second, across a period change.
#include <gtest/gtest.h>

#include "common/gebuehrenorakel.h"
#include "common/zeitzone.h"
#include "tarif/zaehlerstand.h"

namespace {

// What the oracle charges up to a moment: the units begun at or before it, and when the next
// one begins.
struct Erwartet {
    std::int64_t einheiten = 0;
    std::int64_t naechsteMs = 0;
};

Erwartet Orakel(std::time_t beginn, std::int64_t ms, Zone zone) {
    const orakel::Gespraech g =
        orakel::AnrufKosten(orakel::sys_seconds{std::chrono::seconds{beginn}}, ms / 1000 + 300,
                            static_cast<int>(zone)); // past the longest unit
    Erwartet e;
    for (const orakel::Lauf& l : g.laeufe)
        for (std::int64_t k = 0; k < l.einheiten; ++k) {
            const std::int64_t start = l.beginnMs + k * l.msProTE;
            if (start <= ms)
                ++e.einheiten;
            else if (e.naechsteMs == 0)
                e.naechsteMs = start;
        }
    return e;
}

TEST(Zaehlerstand, EinAnrufInDenAbendZaehltJedeSekundeWieDasKostenmodell) {
    ZeitzoneWaechter tz("Europe/Berlin");
    // Monday 1.7.1996, 17:59:30, zone Fern: 13,5 s units in the Nachmittagstarif, then 21,5 s.
    const std::time_t beginn = Lokal(1996, 7, 1, 17, 59, 30);
    for (const auto& [h, m, s] : {std::tuple{17, 59, 30}, {18, 0, 5}, {18, 1, 0}, {18, 5, 17}, {19, 0, 0}}) {
        const std::int64_t sekunden = Lokal(1996, 7, 1, h, m, s) - beginn;
        const Zaehlerstand z = ZaehlerstandBerechnen(beginn, sekunden * 1000, Zone::Fern);
        const Anruf a = AnrufBerechnen(beginn, sekunden, Zone::Fern);
        EXPECT_EQ(z.einheiten, a.einheiten) << h << ":" << m << ":" << s;
        EXPECT_EQ(z.pfennig, a.pfennig);
    }
    EXPECT_EQ(ZaehlerstandBerechnen(beginn, 35'000, Zone::Fern).einheiten, 3); // 0, 13,5 and 27 s
    EXPECT_EQ(ZaehlerstandBerechnen(beginn, 0, Zone::Fern).einheiten, 1) << "the first unit at once";

    const Zaehlerstand vorher = ZaehlerstandBerechnen(beginn, 29'000, Zone::Fern);
    EXPECT_EQ(vorher.tarifzeit, 3);
    EXPECT_EQ(vorher.halbeProTE, 27);
    const Zaehlerstand nachher = ZaehlerstandBerechnen(beginn, 31'000, Zone::Fern);
    EXPECT_EQ(nachher.tarifzeit, 1) << "the period in force, even while a unit of the old one runs";
    EXPECT_EQ(nachher.halbeProTE, 43);
}

TEST(Zaehlerstand, EineEinheitZaehltAbIhrerErstenMillisekundeWieDasOrakel) {
    ZeitzoneWaechter tz("Europe/Berlin");
    struct Fall {
        std::time_t beginn;
        Zone zone;
    };
    const Fall faelle[] = {
        {Lokal(1996, 7, 1, 17, 59, 30), Zone::Fern},    // Nachmittag into Freizeit
        {Lokal(1996, 7, 1, 8, 58, 0), Zone::Region200}, // 22,5 s into 13 s
        {Lokal(1996, 12, 26, 23, 57, 10), Zone::Fern},  // a holiday night into 27.12.
        {Lokal(1996, 10, 27, 1, 58, 0), Zone::City},    // across the end of summer time
    };
    for (const Fall& f : faelle) {
        Erwartet vorige{};
        for (std::int64_t ms = 0; ms <= 600'000; ms += 500) {
            const Erwartet e = Orakel(f.beginn, ms, f.zone);
            const Zaehlerstand z = ZaehlerstandBerechnen(f.beginn, ms, f.zone);
            ASSERT_EQ(z.einheiten, e.einheiten) << ZonenName(f.zone) << " at " << ms << " ms";
            ASSERT_EQ(z.naechsteEinheitMs, e.naechsteMs) << ZonenName(f.zone) << " at " << ms << " ms";
            // One millisecond before a unit begins it is not yet counted.
            if (e.einheiten != vorige.einheiten && ms > 0) {
                ASSERT_EQ(ZaehlerstandBerechnen(f.beginn, ms - 1, f.zone).einheiten, vorige.einheiten);
            }
            vorige = e;
        }
    }
}

} // namespace
