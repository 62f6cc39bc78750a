// The clock's start-up and shutdown: the classic sequence of anchor block, queue, class, frame.
#include "shell/programm.h"

#include <cstdio>
#include <cstring>

#include "basis/uebersetzung.h"
#include "platform/host.h"
#include "shell/fenster.h"
#include "shell/layout.h"
#include "shell/uhrort.h"

// The clock's icon in the sizes desktops show: its own 32 x 32 picture and the drawing's others.
extern const unsigned char icon_16_daten[], icon_32_daten[], icon_48_daten[], icon_64_daten[],
    icon_128_daten[];
extern const std::size_t icon_16_daten_laenge, icon_32_daten_laenge, icon_48_daten_laenge,
    icon_64_daten_laenge, icon_128_daten_laenge;

namespace {

constexpr ULONG ID_ICON = 1000;
constexpr const char* klasse = "EinfachFenster";

void IconHinterlegen() {
    const EingebautesIcon icons[] = {{icon_16_daten, icon_16_daten_laenge, 16},
                                     {icon_32_daten, icon_32_daten_laenge, 32},
                                     {icon_48_daten, icon_48_daten_laenge, 48},
                                     {icon_64_daten, icon_64_daten_laenge, 64},
                                     {icon_128_daten, icon_128_daten_laenge, 128}};
    PlattformIconsHinterlegen(ID_ICON, icons);
}

} // namespace

void GroessteSkalaWaehlen(bool (*passt)()) {
    while (!passt() && PlattformSkala() > 1 && PlattformSkalaAendern(PlattformSkala() - 1)) {
    }
}

void SkalaHinweisen(int verlangt) {
    if (verlangt > PlattformSkala())
        std::fprintf(
            stderr,
            Uebersetzt("zonaklok: the window does not fit the screen at --scale %d; using scale %d\n"),
            verlangt, PlattformSkala());
}

bool FensterOeffnen() {
    // A frame the screen cannot hold at this scale: the largest scale at which it fits.
    GroessteSkalaWaehlen([] {
        LayoutWaehlen();
        return LayoutPasst();
    });
    hab = WinInitialize(0);
    if (hab == 0) return false;
    // Only a running window system has a scale (without a display there is none to divide by).
    UhrOrtNachGeometrie();
    hmq = WinCreateMsgQueue(hab, 0);
    WinRegisterClass(hab, klasse, Fensterhauptfunktion, CS_SIZEREDRAW, 0);
    IconHinterlegen();
    hwndRahmen = WinCreateStdWindow(HWND_DESKTOP, 0, FCF_TITLEBAR | FCF_DLGBORDER | FCF_ICON, klasse, titel,
                                    0, 0, ID_ICON, &hwndAnwendung);
    UhrWunschHinterlegen();
    WinSetWindowPos(hwndRahmen, HWND_TOP, Layout.fensterX, Layout.fensterY, Layout.fensterCX,
                    Layout.fensterCY, SWP_SIZE | SWP_MOVE | SWP_SHOW | SWP_ACTIVATE);
    // The connection is open, but the screen may still refuse the window: a clock nobody sees
    // must not run on.
    if (*PlattformFehler() != '\0') {
        FensterSchliessen();
        return false;
    }
    return true;
}

bool VerbindungOeffnen() {
    hab = WinInitialize(0);
    if (hab == 0) return false;
    hmq = WinCreateMsgQueue(hab, 0);
    IconHinterlegen();
    return true;
}

void VerbindungSchliessen() {
    WinDestroyMsgQueue(hmq);
    WinTerminate(hab);
}

void Nachrichtenschleife() {
    QMSG nachricht;
    while (WinGetMsg(hab, &nachricht, 0, 0, 0)) WinDispatchMsg(hab, &nachricht);
}

void FensterSchliessen() {
    WinDestroyWindow(hwndRahmen);
    WinDestroyMsgQueue(hmq);
    WinTerminate(hab);
}
