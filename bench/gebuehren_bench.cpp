// The cost of a call as --cost computes it: seven days across Christmas, the longest call, and
// one of ten minutes; and one --json record.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "common/zeitzone.h"
#include "shell/textmodus.h"
#include "tarif/gebuehren.h"

namespace {

void Anruf(benchmark::State& state, std::int64_t dauer, Zone zone) {
    ZeitzoneWaechter tz("Europe/Berlin");
    const std::time_t beginn = Lokal(1996, 12, 22, 17, 59, 30);
    for (auto _ : state) benchmark::DoNotOptimize(AnrufBerechnen(beginn, dauer, zone));
}
BENCHMARK_CAPTURE(Anruf, SiebenTage_Fern, kAnrufHoechstdauer, Zone::Fern);
BENCHMARK_CAPTURE(Anruf, SiebenTage_City, kAnrufHoechstdauer, Zone::City);
BENCHMARK_CAPTURE(Anruf, ZehnMinuten_Fern, 600, Zone::Fern);

// One record of --json (and of --json --follow), written to /dev/null.
void JsonDatensatz(benchmark::State& state) {
    ZeitzoneWaechter tz("Europe/Berlin");
    std::FILE* aus = std::fopen("/dev/null", "w");
    std::time_t moment = Lokal(1996, 12, 27, 10, 30);
    for (auto _ : state) JsonAusgeben(moment++, aus);
    std::fclose(aus);
}
BENCHMARK(JsonDatensatz);

} // namespace

BENCHMARK_MAIN();
