// Drawing on the window system: one refresh of the clock's ten live texts, and a whole repaint
// of the window, on the headless host at scale 1 and 2.
#include "auffrischen.h"
#include "headless.h"
#include "host.h"
#include "pm.h"

#include <benchmark/benchmark.h>

namespace {

MRESULT Leer(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

struct Fenster {
    explicit Fenster(int skala) {
        PlatformHostWaehlen(PlatformHost::Headless);
        HeadlessBildschirm(1280, 1024, skala);
        hab = WinInitialize(0);
        WinRegisterClass(hab, "Leer", Leer, 0, 0);
        rahmen = WinCreateStdWindow(HWND_DESKTOP, 0, 0, "Leer", "", 0, 0, 0, &anwendung);
        WinSetWindowPos(rahmen, HWND_TOP, 340, 325, 600, 374, SWP_SIZE | SWP_MOVE | SWP_SHOW);
        HeadlessPumpen();
    }
    ~Fenster() { WinTerminate(hab); }
    HAB hab = 0;
    HWND rahmen = 0, anwendung = 0;
};

// One refresh into a borrowed presentation space, or a whole paint around it.
void Zeichnen(benchmark::State& state, bool ganz) {
    Fenster fenster(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        HPS hps = ganz ? MalenBeginnen(fenster.anwendung) : WinGetPS(fenster.anwendung);
        Auffrischen(fenster.hab, hps);
        ganz ? WinEndPaint(hps) : WinReleasePS(hps);
    }
}
BENCHMARK_CAPTURE(Zeichnen, Auffrischung, false)->Arg(1)->Arg(2);
BENCHMARK_CAPTURE(Zeichnen, GanzesFenster, true)->Arg(1)->Arg(2);

} // namespace

BENCHMARK_MAIN();
