// The cost of one refresh's computing: classifying a moment, choosing its texts and its time text.
#include <benchmark/benchmark.h>

#include "calendar/zeitwotag.h"
#include "common/zeitzone.h"
#include "tarif/textwahl.h"

namespace {

// As the clock runs: each iteration one second later than the one before, starting at the given
// local time in Europe/Berlin.
void KlassifikationUndTextwahl(benchmark::State& state, int jahr, int monat, int tag, int stunde) {
    ZeitzoneWaechter tz("Europe/Berlin");
    std::time_t moment = Lokal(jahr, monat, tag, stunde, 30);
    Anzeigestand stand{};
    for (auto _ : state) {
        stand = AnzeigeBerechnen(moment++, stand);
        benchmark::DoNotOptimize(stand);
    }
}

BENCHMARK_CAPTURE(KlassifikationUndTextwahl, Werktag, 1996, 7, 1, 10);
BENCHMARK_CAPTURE(KlassifikationUndTextwahl, Zwischen_den_Feiertagen, 1996, 12, 27, 10);
BENCHMARK_CAPTURE(KlassifikationUndTextwahl, Pfingstmontag, 1996, 5, 27, 3);

} // namespace

BENCHMARK_MAIN();
