// The windows beside the clock: frames placed beside the clock (or cascaded over the middle of
// the work area), counted, so that a run of the meter or the week overview alone ends with its
// last window.
#include "shell/nebenfenster.h"

#include <cstring>

#include "basis/cp437.h"
#include "platform/host.h"
#include "platform/platz.h"
#include "shell/hilfeort.h"
#include "shell/layout.h"
#include "shell/programmzustand.h"
#include "tarif/tariftext.h"

namespace {

constexpr ULONG kIcon = 1000;    // the clock's icon
constexpr LONG kStaffelung = 24; // each further window lies this much lower and to the right

// The width of a radio button holding its label: the mark, a gap, the text, a margin.
LONG RadioBreite(const char* text) { return 13 + 6 + 7 * static_cast<LONG>(std::strlen(text)) + 14; }

} // namespace

HWND NebenrahmenOeffnen(const Nebenfensterart& art, void* daten) {
    const bool veraenderbar = art.veraenderbar && (art.minCx < art.cx || art.minCy < art.cy);
    const ULONG stil = FCF_TITLEBAR | FCF_ICON | (veraenderbar ? FCF_SIZEBORDER : FCF_DLGBORDER);
    const HWND rahmen = WinCreateStdWindow(HWND_DESKTOP, 0, stil, nullptr, art.titel, 0, 0, kIcon, nullptr);
    if (!rahmen) return 0;
    // The client made apart from the frame, to take its creation data; the frame sizes it.
    if (!WinCreateWindow(rahmen, art.klasse, "", WS_VISIBLE, 0, 0, 0, 0, rahmen, HWND_TOP, FID_CLIENT, daten,
                         nullptr)) {
        WinDestroyWindow(rahmen);
        return 0;
    }
    if (veraenderbar) PlattformMindestgroesse(rahmen, art.minCx, art.minCy);
    Platzwunsch w;
    PlattformArbeitsplatz platz;
    PlattformArbeitsplatzLesen(rahmen, platz);
    ArbeitsplatzUebernehmen(platz, w);
    w.uhrBekannt = UhrOrtLesen(hwndRahmen, w.uhr, w.freiHoehe);
    w.breite = static_cast<int>(art.cx), w.hoehe = static_cast<int>(art.cy);
    w.minBreite = static_cast<int>(art.minCx), w.minHoehe = static_cast<int>(art.minCy);
    w.andere = NebenfensterOrte(rahmen);
    int& offen = Programm().nebenfensterOffen;
    w.versatz = static_cast<int>(kStaffelung * (offen % 8));
    const Kasten k = PlatzWaehlen(w);
    ++offen;
    WinSetWindowPos(rahmen, HWND_TOP, k.links - RAHMEN_RAND, k.unten - RAHMEN_RAND,
                    k.Breite() + 2 * RAHMEN_RAND, k.Hoehe() + 2 * RAHMEN_RAND + RAHMEN_TITEL,
                    SWP_SIZE | SWP_MOVE | SWP_SHOW | SWP_ACTIVATE);
    return rahmen;
}

std::vector<Kasten> NebenfensterOrte(HWND ausser) {
    std::vector<Kasten> orte;
    const auto dazu = [&](HWND rahmen) {
        Kasten ort;
        int frei = 0;
        if (rahmen != ausser && UhrOrtLesen(rahmen, ort, frei)) orte.push_back(ort);
    };
    for (HWND rahmen : Programm().zaehler.Rahmen()) dazu(rahmen);
    for (HWND rahmen : Programm().wochen.Rahmen()) dazu(rahmen);
    return orte;
}

bool NebenrahmenPasst(LONG cx, LONG cy) {
    return cx + 2 * RAHMEN_RAND <= WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN) &&
           cy + 2 * RAHMEN_RAND + RAHMEN_TITEL <= WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
}

void NebenfensterGeschlossen() {
    int& offen = Programm().nebenfensterOffen;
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

std::string Fenstertext(const char* uebersetzt) { return Utf8ZuCp437(uebersetzt); }

void Periodenname(std::uint8_t tarifzeit, char ziel[64]) {
    WinLoadString(hab, 0, TarifTextId(tarifzeit, kTarifzeileName), 64, ziel);
}

void Schreiben(HPS hps, LONG x, LONG y, const char* text, LONG farbe) {
    GpiSetColor(hps, farbe);
    POINTL p{x, y};
    GpiCharStringAt(hps, &p, static_cast<LONG>(std::strlen(text)), text);
}
