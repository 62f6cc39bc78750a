// Two frames in one program, as the clock has beside its call meter and week overview: each
// filled with its own colour; the first closes itself once the file named by the argument exists
// (looked for every 100 ms), the second stays until the program is ended. The Wayland desktop
// test watches both, and makes the file when it has seen the first.
#include "platform/host.h"
#include "platform/pm.h"

#include <unistd.h>

namespace {

constexpr ULONG kSchliessen = 1;
HWND erstes = 0;
const char* signalDatei = nullptr; // the file whose existence closes the first frame

MRESULT Prozedur(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
    case WM_PAINT: {
        RECTL r;
        HPS hps = WinBeginPaint(hwnd, 0, &r);
        SWP swp{};
        WinQueryWindowPos(hwnd, &swp);
        GpiSetColor(hps, swp.cx == 300 ? CLR_BLUE : CLR_DARKGRAY);
        const POINTL null{0, 0}, ecke{swp.cx - 1, swp.cy - 1};
        GpiMove(hps, &null);
        GpiBox(hps, DRO_FILL, &ecke, 0, 0);
        WinEndPaint(hps);
        return 0;
    }
    case WM_TIMER:
        if (SHORT1FROMMP(mp1) == kSchliessen && erstes && access(signalDatei, F_OK) == 0) {
            WinStopTimer(0, hwnd, kSchliessen);
            WinDestroyWindow(erstes);
            erstes = 0;
        }
        return 0;
    default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

HWND Rahmen(const char* titel, LONG x, LONG cx, HWND* client) {
    HWND rahmen = WinCreateStdWindow(HWND_DESKTOP, 0, FCF_TITLEBAR | FCF_DLGBORDER, "ZweiRahmen", titel, 0, 0,
                                     0, client);
    if (rahmen)
        WinSetWindowPos(rahmen, HWND_TOP, x, 100, cx + 2 * RAHMEN_RAND, 200 + 2 * RAHMEN_RAND + RAHMEN_TITEL,
                        SWP_SIZE | SWP_MOVE | SWP_SHOW | SWP_ACTIVATE);
    return rahmen;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    signalDatei = argv[1];
    PlattformHelferVerzeichnis(ZK_HOST_VERZEICHNIS); // the host modules of the build
    PlattformAnwendungsname("zk-zwei-rahmen");
    HAB hab = WinInitialize(0);
    if (!hab) return 1;
    HMQ hmq = WinCreateMsgQueue(hab, 0);
    WinRegisterClass(hab, "ZweiRahmen", Prozedur, CS_SIZEREDRAW, 0);
    HWND client1 = 0, client2 = 0;
    erstes = Rahmen("Erstes Fenster", 50, 300, &client1);
    HWND zweites = Rahmen("Zweites Fenster", 400, 250, &client2);
    if (!erstes || !zweites) return 1;
    WinStartTimer(hab, client2, kSchliessen, 100);
    QMSG nachricht;
    while (WinGetMsg(hab, &nachricht, 0, 0, 0)) WinDispatchMsg(hab, &nachricht);
    WinDestroyWindow(zweites);
    WinDestroyMsgQueue(hmq);
    WinTerminate(hab);
    return 0;
}
