// The clock's start-up and shutdown: the classic sequence of anchor block, queue, class, frame.
#include "shell/programm.h"

#include <png.h>

#include <cstdio>
#include <cstring>

#include "platform/host.h"
#include "shell/fenster.h"
#include "shell/layout.h"
#include "shell/uhrort.h"

extern const unsigned char icon_daten[];
extern const std::size_t icon_daten_laenge;

namespace {

constexpr ULONG ID_ICON = 1000;
constexpr const char* klasse = "EinfachFenster";

// Hands the window system the icon from the embedded PNG.
void IconHinterlegen() {
    png_image bild;
    std::memset(&bild, 0, sizeof bild);
    bild.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&bild, icon_daten, icon_daten_laenge)) return;
    bild.format = PNG_FORMAT_RGBA;
    static std::uint8_t pixel[32 * 32 * 4];
    if (bild.width != 32 || bild.height != 32 || !png_image_finish_read(&bild, nullptr, pixel, 0, nullptr)) {
        png_image_free(&bild);
        return;
    }
    PlatformIconHinterlegen(ID_ICON, pixel, 32, 32);
}

} // namespace

void GroessteSkalaWaehlen(bool (*passt)()) {
    while (!passt() && PlatformSkala() > 1 && PlatformSkalaAendern(PlatformSkala() - 1)) {
    }
}

void SkalaHinweisen(int verlangt) {
    if (verlangt > PlatformSkala())
        std::fprintf(stderr, "zonaklok: the window does not fit the screen at --scale %d; using scale %d\n",
                     verlangt, PlatformSkala());
}

bool FensterOeffnen() {
    // A frame the screen cannot hold at this scale: the largest scale at which it fits.
    GroessteSkalaWaehlen([] {
        LayoutWaehlen();
        return LayoutPasst();
    });
    UhrOrtNachGeometrie();
    hab = WinInitialize(0);
    if (hab == 0) return false;
    hmq = WinCreateMsgQueue(hab, 0);
    WinRegisterClass(hab, klasse, Fensterhauptfunktion, CS_SIZEREDRAW, 0);
    IconHinterlegen();
    hwndRahmen = WinCreateStdWindow(HWND_DESKTOP, 0, FCF_TITLEBAR | FCF_DLGBORDER | FCF_ICON, klasse, titel,
                                    0, 0, ID_ICON, &hwndAnwendung);
    WinSetWindowPos(hwndRahmen, HWND_TOP, Layout.fensterX, Layout.fensterY, Layout.fensterCX,
                    Layout.fensterCY, SWP_SIZE | SWP_MOVE | SWP_SHOW | SWP_ACTIVATE);
    // The connection is open, but the screen may still refuse the window: a clock nobody sees
    // must not run on.
    if (*PlatformFehler() != '\0') {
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
