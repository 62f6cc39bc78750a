// The clock window's size and place as --geometry asks for them: the size picks the scale, the
// place replaces the layout's.
#include "shell/uhrort.h"

#include "basis/uebersetzung.h"
#include "platform/host.h"
#include "shell/layout.h"
#include "shell/programmzustand.h"

// The geometry kept in Programm() is what the functions below read, so this has to run before
// them.
void UhrGeometrieFestlegen(const Geometrie& g) { Programm().geometrie = g; }

// Tries the scales 1 to 4 in turn, chooses the layout anew at each and compares the size it gives
// with the one asked for. Only an exact match in both directions counts, and the lowest such scale
// wins.
bool UhrSkalaNachGeometrie(std::string& fehler) {
    const Geometrie& geometrie = Programm().geometrie;
    if (!geometrie.groesseGegeben || WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN) == 0) return true;
    const int vorher = PlattformSkala();
    std::string groessen;
    for (int skala = 1; skala <= 4; ++skala) {
        if (!PlattformSkalaAendern(skala)) continue;
        LayoutWaehlen();
        // A scale at which the layout does not fit is also left out of the sizes the error lists.
        if (!LayoutPasst()) continue;
        // The size X clients mean: the window's inside, without the title bar and border.
        const LONG breite = AnwendungBreite(Layout.fensterCX) * skala,
                   hoehe = AnwendungHoehe(Layout.fensterCY) * skala;
        // Returns with the scale and layout of this pass still set, ready for the window.
        if (breite == geometrie.breite && hoehe == geometrie.hoehe) return true;
        groessen += (groessen.empty() ? "" : ", ") + Einsetzen(Uebersetzt("%ldx%ld (scale %d)"),
                                                               static_cast<long>(breite),
                                                               static_cast<long>(hoehe), skala);
    }
    // The loop has changed the scale while trying, so a failed search puts the earlier one back.
    PlattformSkalaAendern(vorher);
    fehler = groessen.empty()
                 ? Einsetzen(Uebersetzt("%dx%d is not a size of the clock on this screen; it fits at none"),
                             geometrie.breite, geometrie.hoehe)
                 : Einsetzen(Uebersetzt("%dx%d is not a size of the clock on this screen; it has %s"),
                             geometrie.breite, geometrie.hoehe, groessen.c_str());
    return false;
}

void UhrOrtNachGeometrie() {
    const Geometrie& geometrie = Programm().geometrie;
    const Rahmenort ort =
        OrtNachGeometrie(geometrie, PlattformSkala(), WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN), cyScreen,
                         {Layout.fensterX, Layout.fensterY, Layout.fensterCX, Layout.fensterCY});
    // Only the place is taken over. Width and height stay the layout's, so the layout must be
    // chosen before this runs.
    Layout.fensterX = ort.x;
    Layout.fensterY = ort.y;
}

void UhrWunschHinterlegen() {
    const Geometrie& geometrie = Programm().geometrie;
    // The corner is the one the place is counted from: vonRechts without vonUnten gives
    // ObenRechts, neither gives ObenLinks.
    const PlattformEcke ecke =
        geometrie.vonRechts ? (geometrie.vonUnten ? PlattformEcke::UntenRechts : PlattformEcke::ObenRechts)
                            : (geometrie.vonUnten ? PlattformEcke::UntenLinks : PlattformEcke::ObenLinks);
    PlattformNutzerwunsch(hwndRahmen, geometrie.ortGegeben, geometrie.groesseGegeben, ecke);
}

bool UhrOrtVomDesktopBestimmt() {
    PlattformArbeitsplatz platz;
    // The order matters: platz is looked at only after it was read successfully, and nothing is
    // asked of the platform when no place was requested.
    return Programm().geometrie.ortGegeben && PlattformArbeitsplatzLesen(hwndRahmen, platz) &&
           platz.selbstPlatziert;
}
