// Drawing the clock on the headless host, at scale 1 and 2: one timer refresh of the live texts
// (UpdateAnz), and a whole repaint of the window (frames, labels, buttons and the live texts).
#include <benchmark/benchmark.h>

#include "platform/headless.h"
#include "platform/host.h"
#include "platform/uhr.h"
#include "shell/fenster.h"
#include "shell/layout.h"
#include "shell/programm.h"

namespace {

struct Uhrfenster {
    explicit Uhrfenster(int skala) {
        UhrStellen(851682600); // 27.12.1996 10:30 UTC: the longest day-type text
        PlattformHostWaehlen(PlattformHost::Headless);
        HeadlessBildschirm(1280, 1024, skala);
        FensterOeffnen();
        HeadlessPumpen();
    }
    ~Uhrfenster() {
        FensterSchliessen();
        UhrSystemzeit();
    }
};

void Auffrischung(benchmark::State& state) {
    Uhrfenster fenster(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        WinPostMsg(hwndAnwendung, WM_TIMER, MPFROMSHORT(ID_ZEITGEBER), 0);
        HeadlessPumpen();
    }
}

void GanzesFenster(benchmark::State& state) {
    Uhrfenster fenster(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        WinInvalidateRect(hwndAnwendung, nullptr, TRUE);
        HeadlessPumpen();
    }
}

BENCHMARK(Auffrischung)->Arg(1)->Arg(2);
BENCHMARK(GanzesFenster)->Arg(1)->Arg(2);

} // namespace

BENCHMARK_MAIN();
