// Shows that classifying a moment and choosing its texts touch no heap: the global allocation
// functions are replaced by counting ones (malloc too, where no sanitizer owns it).
#include <gtest/gtest.h>

#include <cstdlib>

#include "calendar/zeitwotag.h"
#include "common/speicherzaehler.h"
#include "common/zeitzone.h"
#include "tarif/gebuehren.h"
#include "tarif/textwahl.h"

namespace {

TEST(OhneHeap, KlassifikationUndTextwahlEinesJahres) {
    ZeitzoneWaechter tz("Europe/Berlin");
    const std::time_t anfang = Lokal(1996, 1, 1);
    // The first refresh may load the zone file and index the catalogue, once per process.
    Anzeigestand stand = AnzeigeBerechnen(anfang, Anzeigestand{});

    // The counter itself counts.
    SpeicherZaehlen(true);
    delete new int(1);
    std::free(std::malloc(16));
    SpeicherZaehlen(false);
    ASSERT_GT(SpeicherAnforderungen(), 0);

    // Hour after hour of a leap year, with a few seconds more each time: every kind of day.
    SpeicherZaehlen(true);
    for (std::time_t t = anfang; t < anfang + 366L * 86400; t += 3607) stand = AnzeigeBerechnen(t, stand);
    SpeicherZaehlen(false);
    EXPECT_EQ(SpeicherAnforderungen(), 0);
}

TEST(OhneHeap, KostenEinesAnrufs) {
    ZeitzoneWaechter tz("Europe/Berlin");
    // The first call reads the zone lines from the catalogue, once per process.
    AnrufBerechnen(Lokal(1996, 12, 20), 60, Zone::City);
    SpeicherZaehlen(true);
    std::int64_t einheiten = 0;
    for (Zone zone : {Zone::City, Zone::Region50, Zone::Region200, Zone::Fern})
        einheiten += AnrufBerechnen(Lokal(1996, 12, 20, 17, 59, 59), kAnrufHoechstdauer, zone).einheiten;
    SpeicherZaehlen(false);
    EXPECT_EQ(SpeicherAnforderungen(), 0);
    EXPECT_GT(einheiten, 4 * 7 * 24 * 15);
}

} // namespace
