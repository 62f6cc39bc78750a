// The call meter and the week overview run alone: set the clock, open the window on the desktop
// or on the headless screen, and end with the last window.
#include "shell/nebenlauf.h"

#include <cstdio>
#include <string>

#include "basis/meldung.h"
#include "basis/uebersetzung.h"
#include "calendar/augenblick.h"
#include "platform/headless.h"
#include "platform/host.h"
#include "platform/uhr.h"
#include "shell/programm.h"
#include "shell/woche.h"
#include "shell/wochentext.h"
#include "shell/zaehler.h"

namespace {

HWND Oeffnen(const Optionen& o) {
    if (o.fenster == Fensterart::Woche) return WocheOeffnen(o.zone);
    if (o.vergangen < 0) return ZaehlerOeffnen(o.zone);
    // The call has run for --elapsed up to the clock's now.
    return ZaehlerOeffnenLaufend(o.zone, UhrJetzt() - static_cast<Augenblick>(o.vergangen));
}

int Bild(const Optionen& o) {
    PlattformHostWaehlen(PlattformHost::Headless);
    HeadlessBildschirm(1280, 1024, o.skala != 0 ? o.skala : 1);
    const HWND rahmen = VerbindungOeffnen() ? Oeffnen(o) : 0;
    if (!rahmen) {
        std::fprintf(stderr, "zonaklok: %s\n", PlattformFehler());
        return 1;
    }
    HeadlessPumpen(); // the first paint
    std::string grund;
    const bool geschrieben = HeadlessPngSchreiben(rahmen, o.fotoDatei.c_str(), &grund);
    VerbindungSchliessen();
    if (!geschrieben) {
        std::fprintf(stderr, Uebersetzt("zonaklok: cannot write the screenshot to %s: %s\n"),
                     Gekuerzt(o.fotoDatei).c_str(), grund.c_str());
        return 1;
    }
    return 0;
}

int Fenster(const Optionen& o) {
    PlattformHostWaehlen(PlattformHost::Desktop);
    PlattformSkalaSetzen(o.skala);
    // The clock's rule: the largest scale at which the window's full form fits the screen.
    GroessteSkalaWaehlen(o.fenster == Fensterart::Woche ? WochePasst : ZaehlerPasst);
    const HWND rahmen = VerbindungOeffnen() ? Oeffnen(o) : 0;
    if (!rahmen || *PlattformFehler() != '\0') {
        std::fprintf(stderr, Uebersetzt("zonaklok: no window (%s)\n"),
                     *PlattformFehler() ? PlattformFehler() : Uebersetzt("it cannot be made"));
        if (rahmen) VerbindungSchliessen();
        return 1;
    }
    SkalaHinweisen(o.skala);
    Nachrichtenschleife();
    VerbindungSchliessen();
    return 0;
}

} // namespace

int NebenfensterLauf(const Optionen& o) {
    // A meter's call began at --at and is shown --elapsed later: the clock runs from there.
    // Without --at the call began that long ago.
    if (o.vergangen >= 0 && o.zeitGegeben) UhrStellen(o.zeit + static_cast<Augenblick>(o.vergangen));
    if (o.modus == Modus::Json) {
        AusgabeBeginnen();
        std::fputs(WocheJson(UhrJetzt(), o.zone).c_str(), stdout);
        return AusgabeBeenden("zonaklok");
    }
    return o.modus == Modus::Bildschirmfoto ? Bild(o) : Fenster(o);
}
