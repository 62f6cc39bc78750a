// The search for the cheapest start (--cheapest): a call of an hour over seven days and over the
// default day, in the zones of the shortest and the longest units, with the counts it makes; and
// the day counted second by second beside it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>

#include "common/zeitzone.h"
#include "tarif/guenstigst.h"

namespace {

void Suche(benchmark::State& state, std::int64_t spanne, std::int64_t dauer, Zone zone) {
    ZeitzoneWaechter tz("Europe/Berlin");
    const std::time_t von = Lokal(1996, 12, 22, 17, 59, 30); // across Christmas and 27.12.
    std::int64_t schritte = 0;
    for (auto _ : state) {
        const Guenstigst g = GuenstigstenBeginnSuchen(von, spanne, dauer, zone);
        schritte = g.schritte;
        benchmark::DoNotOptimize(g.guenstigst.einheiten);
    }
    state.counters["schritte"] = static_cast<double>(schritte);
}
constexpr std::int64_t woche = kAnrufHoechstdauer, tag = std::int64_t{24} * 3600, stunde = 3600;
BENCHMARK_CAPTURE(Suche, SiebenTage_EineStunde_Fern, woche, stunde, Zone::Fern)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Suche, SiebenTage_EineStunde_City, woche, stunde, Zone::City)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Suche, EinTag_EineStunde_Fern, tag, stunde, Zone::Fern)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Suche, SiebenTage_EinTag_Fern, woche, tag, Zone::Fern)->Unit(benchmark::kMillisecond);

// The same day counted start by start, as a search without runs would: the same periods found
// once, then every second of the span counted. The ratio to EinTag_EineStunde_Fern is what the
// runs save.
void JedeSekunde(benchmark::State& state) {
    ZeitzoneWaechter tz("Europe/Berlin");
    const std::time_t von = Lokal(1996, 12, 22, 17, 59, 30);
    for (auto _ : state) {
        Tarifverlauf verlauf;
        verlauf.Erfassen(von, von + tag + stunde);
        std::int64_t wenigste = INT64_MAX;
        for (std::time_t beginn = von; beginn < von + tag; ++beginn)
            wenigste = std::min(wenigste, AnrufZaehlen(verlauf, beginn, stunde, Zone::Fern).einheiten);
        benchmark::DoNotOptimize(wenigste);
    }
}
BENCHMARK(JedeSekunde)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
