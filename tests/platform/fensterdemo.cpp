// A small program on the window system, shaped like the clock: a titled window with an icon,
// labels, a live time redrawn as each second begins, under its mask, and a close button. The desktop test
// drives it under Xvfb; the idle benchmark measures it beside xclock.
#include "auffrischen.h"
#include "platform/headless.h"
#include "platform/host.h"
#include "platform/pm.h"
#include "platform/uhr.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

// Sets up the window system, opens a framed window and either dispatches messages until the queue
// ends or, with --headless, pumps the pending ones and writes a PNG. Fensterprozedur sends whole
// repaints through Malen, while the timer redraws just the time through ZeitZeichnen. The button
// and the Enter key both end in a posted WM_CLOSE. Scale and host must be chosen before
// WinInitialize, and icon and class handed over before the frame that uses them.
constexpr ULONG kTakt = 3000;
constexpr LONG kRahmenCx = 434, kRahmenCy = 360;
const POINTL kZeitPunkt{100, 270};
HAB hab = 0;

void Text(HPS hps, LONG farbe, POINTL p, const char* text) {
    GpiSetColor(hps, farbe);
    GpiCharStringAt(hps, &p, static_cast<LONG>(std::strlen(text)), text);
}

void ZeitZeichnen(HPS hps) {
    // HH:MM:SS is eight characters, so nine bytes hold it with its terminator and nothing longer.
    char zeit[9];
    std::time_t jetzt = UhrJetzt();
    std::tm teile{};
    localtime_r(&jetzt, &teile);
    std::strftime(zeit, sizeof zeit, "%H:%M:%S", &teile);
    GpiSetBackMix(hps, BM_OVERPAINT);
    GpiSetTextAttribut(hps, 2);
    GpiSetBackColor(hps, CLR_PALEGRAY);
    // Eight characters in the background colour cover the previous time at the same point; drawn
    // after the digits they would hide them.
    Text(hps, CLR_PALEGRAY, kZeitPunkt, "\xDB\xDB\xDB\xDB\xDB\xDB\xDB\xDB");
    Text(hps, CLR_DARKBLUE, kZeitPunkt, zeit);
}

void Malen(HWND hwnd) {
    HPS hps = MalenBeginnen(hwnd);
    GpiSetBackMix(hps, BM_OVERPAINT);
    GpiSetBackColor(hps, CLR_PALEGRAY);
    Text(hps, CLR_BLACK, {17, 270}, "Uhrzeit");
    Text(hps, CLR_BLACK, {76, 270}, ":");
    // The literal is split because a hex escape takes in every hex digit that follows: the e would
    // become part of \xE1.
    Text(hps, CLR_BLACK, {17, 200},
         "Fensterdemo \xC4\xC4> Gr\x81\xE1"
         "e");
    Text(hps, CLR_BLUE, {17, 175}, "TE = Preis f\x81r eine Tarifeinheit = 0.12 DM");
    // Last, because it changes the text attribute without restoring it, which labels drawn
    // afterwards could pick up.
    ZeitZeichnen(hps);
    WinEndPaint(hps);
}

void Schliessen(HWND hwnd) { WinPostMsg(hwnd, WM_CLOSE, 0, 0); }

MRESULT Fensterprozedur(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    // Runs on every message, before the switch; the id must stay the one WM_TIMER compares, or the
    // time is no longer redrawn.
    PlattformSekundentakt(hwnd, kTakt);
    switch (msg) {
    case WM_CREATE: {
        HWND knopf = WinCreateWindow(hwnd, WC_BUTTON,
                                     "Fenster schlie\xE1"
                                     "en",
                                     WS_VISIBLE | WS_SYNCPAINT | BS_PUSHBUTTON, 50, 12, 140, 30, hwnd,
                                     HWND_TOP, 3001, nullptr, nullptr);
        WinSetFocus(HWND_DESKTOP, knopf);
        return 0;
    }
    case WM_PAINT: Malen(hwnd); return 0;
    case WM_TIMER:
        if (SHORT1FROMMP(mp1) == kTakt) {
            HPS hps = WinGetPS(hwnd);
            ZeitZeichnen(hps);
            WinReleasePS(hps);
        }
        return 0;
    // The command id goes unchecked since the button is the one control created here; a second
    // control would need a test for 3001.
    case WM_COMMAND: Schliessen(hwnd); return 0;
    case WM_CHAR:
        // The upper half of mp2 holds a virtual key just when KC_VIRTUALKEY is set, hence the flag
        // is tested first.
        if ((SHORT1FROMMP(mp1) & KC_VIRTUALKEY) && SHORT2FROMMP(mp2) == VK_NEWLINE) Schliessen(hwnd);
        return 0;
    default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

// A 32 x 32 picture: a clock face, dark blue on pale grey with a transparent corner.
void IconHinterlegen() {
    static std::uint8_t rgba[32 * 32 * 4];
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const int dx = x - 16, dy = y - 16, r2 = dx * dx + dy * dy;
            std::uint8_t* p = &rgba[static_cast<std::size_t>(y * 32 + x) * 4];
            // Squared distances spare a root: at x = 16, y = 2 gives 196, on the ring (169 to
            // 224), and y = 1 gives 225, outside and transparent.
            const bool rand = r2 >= 13 * 13 && r2 < 15 * 15;
            const bool zeiger = (dx == 0 && dy < 0 && dy > -11) || (dy == 0 && dx >= 0 && dx < 8);
            p[0] = rand || zeiger ? 0 : 204;
            p[1] = rand || zeiger ? 0 : 204;
            p[2] = rand || zeiger ? 128 : 204;
            p[3] = r2 < 15 * 15 ? 255 : 0;
        }
    PlattformIconHinterlegen(1000, rgba, 32, 32);
}

} // namespace

int main(int argc, char** argv) {
    const char* foto = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--scale") == 0 && i + 1 < argc)
            PlattformSkalaSetzen(std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], "--headless") == 0 && i + 1 < argc)
            foto = argv[++i];
    }
    if (foto) PlattformHostWaehlen(PlattformHost::Headless);
    PlattformHelferVerzeichnis(ZK_HOST_VERZEICHNIS);
    hab = WinInitialize(0);
    if (!hab) {
        std::fprintf(stderr, "zk_fensterdemo: %s\n", PlattformFehler());
        return 1;
    }
    HMQ hmq = WinCreateMsgQueue(hab, 0);
    IconHinterlegen();
    WinRegisterClass(hab, "Fensterdemo", Fensterprozedur, CS_SIZEREDRAW, 0);
    HWND anwendung = 0;
    HWND rahmen = WinCreateStdWindow(HWND_DESKTOP, 0, FCF_TITLEBAR | FCF_DLGBORDER | FCF_ICON, "Fensterdemo",
                                     "Zonaklok Fensterdemo", 0, 0, 1000, &anwendung);
    // Centres the frame: a screen 1280 wide gives (1280 - 434) / 2 = 423.
    const LONG x = (WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN) - kRahmenCx) / 2;
    const LONG y = (WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN) - kRahmenCy) / 2;
    WinSetWindowPos(rahmen, HWND_TOP, x, y, kRahmenCx, kRahmenCy,
                    SWP_SIZE | SWP_MOVE | SWP_SHOW | SWP_ACTIVATE);
    int ergebnis = 0;
    if (foto) {
        HeadlessPumpen();
        ergebnis = HeadlessPngSchreiben(rahmen, foto) ? 0 : 1;
    } else {
        QMSG qmsg;
        while (WinGetMsg(hab, &qmsg, 0, 0, 0)) WinDispatchMsg(hab, &qmsg);
    }
    WinDestroyWindow(rahmen);
    WinDestroyMsgQueue(hmq);
    WinTerminate(hab);
    return ergebnis;
}
