// Shows that the clock's hot path touches no heap on the window system: a timer tick that
// redraws ten masked texts, and a whole repaint with labels from the text catalogue. The
// allocation functions are replaced by counting ones (a program of its own for that reason).
#include "auffrischen.h"
#include "headless_umgebung.h"

#include "common/speicherzaehler.h"
#include "platform/host.h"

namespace {

constexpr ULONG kTakt = 3000;

TEST_F(HeadlessTest, TicksUndNeuzeichnenHolenKeinenSpeicher) {
    verhalten = [this](HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) -> MRESULT {
        PlattformSekundentakt(hwnd, kTakt);
        if (msg == WM_TIMER && SHORT1FROMMP(mp1) == kTakt) {
            HPS hps = WinGetPS(hwnd);
            Auffrischen(hab, hps);
            WinReleasePS(hps);
            return 0;
        }
        if (msg == WM_PAINT) {
            HPS hps = MalenBeginnen(hwnd);
            char label[64];
            WinLoadString(hab, 0, 900, 64, label);
            POINTL p{74, 175};
            GpiCharStringAt(hps, &p, static_cast<LONG>(std::strlen(label)), label);
            Auffrischen(hab, hps);
            WinEndPaint(hps);
            return 0;
        }
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    };
    RahmenZeigen();
    HeadlessZeitVorruecken(2000); // the timer runs, every buffer has its size
    protokoll.reserve(1000);
    protokoll.clear();

    SpeicherAnforderungen();
    SpeicherZaehlen(true);
    HeadlessZeitVorruecken(60L * 1000); // a tick at the beginning of each second
    WinInvalidateRect(anwendung, nullptr, FALSE);
    HeadlessPumpen();
    SpeicherZaehlen(false);

    EXPECT_EQ(SpeicherAnforderungen(), 0);
    EXPECT_EQ(Nachrichten(WM_TIMER).size(), 60u);
    EXPECT_EQ(Nachrichten(WM_PAINT).size(), 1u);
}

} // namespace
