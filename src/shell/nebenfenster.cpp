// The windows beside the clock: frames cascaded over the middle of the screen, counted, so that
// a run of the meter or the week overview alone ends with its last window.
#include "shell/nebenfenster.h"

#include <cstring>

#include "shell/layout.h"

namespace {

constexpr ULONG kIcon = 1000;    // the clock's icon
constexpr LONG kStaffelung = 24; // each further window lies this much lower and to the right
int offen = 0;                   // side windows open now
int geoeffnet = 0;               // side windows opened so far, for the cascade

// The width of a radio button holding its label: the mark, a gap, the text, a margin.
LONG RadioBreite(const char* text) { return 13 + 6 + 7 * static_cast<LONG>(std::strlen(text)) + 14; }

} // namespace

HWND NebenrahmenOeffnen(const char* klasse, const char* fenstertitel, LONG cx, LONG cy, HWND* anwendung) {
    const HWND rahmen = WinCreateStdWindow(HWND_DESKTOP, 0, FCF_TITLEBAR | FCF_DLGBORDER | FCF_ICON, klasse,
                                           fenstertitel, 0, 0, kIcon, anwendung);
    if (!rahmen) return 0;
    ++offen;
    const LONG rahmenCx = cx + 2 * RAHMEN_RAND, rahmenCy = cy + 2 * RAHMEN_RAND + RAHMEN_TITEL;
    const LONG versatz = kStaffelung * (geoeffnet++ % 8);
    const LONG x = (WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN) - rahmenCx) / 2 + versatz;
    const LONG y = (WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN) - rahmenCy) / 2 - versatz;
    WinSetWindowPos(rahmen, HWND_TOP, x, y, rahmenCx, rahmenCy,
                    SWP_SIZE | SWP_MOVE | SWP_SHOW | SWP_ACTIVATE);
    return rahmen;
}

void NebenfensterGeschlossen() {
    if (offen > 0) --offen;
    SWP swp;
    if (offen == 0 && !WinQueryWindowPos(hwndRahmen, &swp)) WinPostMsg(0, WM_QUIT, 0, 0);
}

void ZonenknoepfeAnlegen(HWND anwendung, LONG x, LONG y, ULONG idErste, Zone zone,
                         HWND knoepfe[kZonenAnzahl]) {
    for (int i = 0; i < kZonenAnzahl; ++i) {
        const char* name = ZonenName(static_cast<Zone>(i));
        const ULONG stil = WS_VISIBLE | BS_AUTORADIOBUTTON | (i == 0 ? WS_GROUP : 0);
        knoepfe[i] = WinCreateWindow(anwendung, WC_BUTTON, name, stil, x, y, RadioBreite(name), 22, anwendung,
                                     HWND_TOP, idErste + static_cast<ULONG>(i), nullptr, nullptr);
        x += RadioBreite(name);
    }
    WinSendMsg(knoepfe[static_cast<int>(zone)], BM_SETCHECK, 1, 0);
}

void Periodenname(std::uint8_t tarifzeit, char ziel[64]) {
    WinLoadString(hab, 0, 1000 + 100u * tarifzeit, 64, ziel);
}

void Schreiben(HPS hps, LONG x, LONG y, const char* text, LONG farbe) {
    GpiSetColor(hps, farbe);
    POINTL p{x, y};
    GpiCharStringAt(hps, &p, static_cast<LONG>(std::strlen(text)), text);
}
