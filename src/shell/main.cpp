// Zonaklok: start-up. Reads the command line, then runs the text mode, renders one screenshot,
// or opens the window.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "basis/meldung.h"
#include "basis/uebersetzung.h"
#include "calendar/augenblick.h"
#include "platform/headless.h"
#include "platform/host.h"
#include "platform/plattform.h"
#include "platform/uhr.h"
#include "shell/anrufen.h"
#include "shell/befehlszeile.h"
#include "shell/folgen.h"
#include "shell/kosten.h"
#include "shell/layout.h"
#include "shell/nebenlauf.h"
#include "shell/ortszeit.h"
#include "shell/programm.h"
#include "shell/programmzustand.h"
#include "shell/textmodus.h"
#include "shell/uhrort.h"
#include "shell/vorlage.h"
#include "tarif/gebuehren.h"

namespace {

constexpr int exitFehler = 1;
constexpr int exitAufruf = 2;

// The screen each layout was made for, so the screenshot shows the frame as on that screen.
void BildschirmFuerLayout(int layout, int skala) {
    switch (layout) {
    case 480: HeadlessBildschirm(640, 480, skala); break;
    case 600: HeadlessBildschirm(800, 600, skala); break;
    case 768: HeadlessBildschirm(1024, 768, skala); break;
    default: HeadlessBildschirm(1280, 1024, skala); break;
    }
}

int Bildschirmfoto(const Optionen& o) {
    const int layout = o.layout != 0 ? o.layout : 1024;
    PlattformHostWaehlen(PlattformHost::Headless);
    BildschirmFuerLayout(layout, o.skala != 0 ? o.skala : 1);
    LayoutFestlegen(layout);
    if (!FensterOeffnen()) {
        std::fprintf(stderr, "zonaklok: %s\n", PlattformFehler());
        return exitFehler;
    }
    HeadlessPumpen(); // the first paint
    std::string grund;
    const bool geschrieben = HeadlessPngSchreiben(hwndRahmen, o.fotoDatei.c_str(), &grund);
    FensterSchliessen();
    if (!geschrieben) {
        std::fprintf(stderr, Uebersetzt("zonaklok: cannot write the screenshot to %s: %s\n"),
                     Gekuerzt(o.fotoDatei).c_str(), grund.c_str());
        return exitFehler;
    }
    return 0;
}

// A call of --cost or a running --meter must end within the calendar: past the year 9999 it has
// no dates to name. Says so for the option and returns false otherwise.
bool EndetImKalender(Augenblick beginn, std::int64_t dauer, const char* option) {
    const Augenblick ende = beginn + static_cast<Augenblick>(dauer);
    std::tm endeLokal{};
    if (Ortszeit(ende, endeLokal) && endeLokal.tm_year + 1900 <= 9999) return true;
    std::fprintf(stderr,
                 Uebersetzt("zonaklok: %s: the call would end after 31.12.9999 23:59:59, where the clock's "
                            "calendar ends\n"),
                 option);
    std::fputs(Uebersetzt("Try \"zonaklok --help\" for more information.\n"), stderr);
    return false;
}

// --cost: the call begins at --at or now.
int Kosten(const Optionen& o) {
    const Augenblick beginn = o.zeitGegeben ? o.zeit : UhrJetzt();
    if (!EndetImKalender(beginn, o.dauer, "--cost")) return exitAufruf;
    const Anruf anruf = AnrufBerechnen(beginn, o.dauer, o.zone);
    AusgabeBeginnen();
    const std::string text = o.modus == Modus::Json    ? KostenJson(anruf)
                             : o.modus == Modus::Zeile ? VorlageFuellen(o.vorlage, anruf) + "\n"
                                                       : KostenText(anruf);
    std::fputs(text.c_str(), stdout);
    return AusgabeBeenden("zonaklok");
}

// --format and --waybar: one line, or with --follow one a second.
int Zeilen(const Optionen& o) {
    const Datensatzquelle zeile = [&o](Augenblick moment) {
        return o.modus == Modus::Waybar ? WaybarZeile(o.vorlage, moment)
                                        : VorlageFuellen(o.vorlage, moment) + "\n";
    };
    if (o.folgen) return Folgen(Folgeart::Zeilen, zeile, stdout);
    std::fputs(zeile(UhrJetzt()).c_str(), stdout);
    return AusgabeBeenden("zonaklok");
}

// --meter and --week. With --at, the running meter's call began then and has run for --elapsed.
int Nebenfenster(const Optionen& o) {
    if (o.fenster == Fensterart::Zaehler && o.zeitGegeben && o.vergangen >= 0 &&
        !EndetImKalender(o.zeit, o.vergangen, "--meter"))
        return exitAufruf;
    return NebenfensterLauf(o);
}

int Fenster(const Optionen& o) {
    PlattformHostWaehlen(PlattformHost::Desktop);
    PlattformSkalaSetzen(o.skala);
    LayoutFestlegen(o.layout);
    UhrGeometrieFestlegen(o.geometrie);
    if (std::string fehler; !UhrSkalaNachGeometrie(fehler)) {
        std::fprintf(stderr, "zonaklok: --geometry: %s\n", fehler.c_str());
        std::fputs(Uebersetzt("Try \"zonaklok --help\" for more information.\n"), stderr);
        return exitAufruf;
    }
    if (!FensterOeffnen()) {
        // Without a display the clock still tells the tariff, as text.
        std::fprintf(stderr, Uebersetzt("zonaklok: no window (%s); printing the text view instead\n"),
                     PlattformFehler());
        AusgabeBeginnen();
        TextAusgeben(UhrJetzt(), stdout);
        return AusgabeBeenden("zonaklok");
    }
    SkalaHinweisen(o.skala);
    if (UhrOrtVomDesktopBestimmt())
        std::fputs(
            Uebersetzt(
                "zonaklok: on Wayland the compositor places the window; --geometry's place is not used\n"),
            stderr);
    Nachrichtenschleife();
    FensterSchliessen();
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    // The window system's state for this run, bound to the thread that makes the window calls.
    UebersetzungEinrichten(ZONAKLOK_LOCALE);
    Plattform plattform;
    const PlattformBindung bindung(plattform);
    // For every mode alike: an installed program keeps its modules and its help viewer in the
    // helper directory, and each of its windows carries the desktop entry's name (its icon and
    // launcher), whether the clock opened it or it runs alone.
    PlattformHelferVerzeichnis(ZONAKLOK_HELFER);
    PlattformAnwendungsname("de.zonaklok.zonaklok");
    Programmzustand programm; // the clock program's own state, beside the 1996 design's records
    const ProgrammBindung programmBindung(programm);
    Optionen optionen;
    std::string fehler;
    if (!BefehlszeileLesen(argc, argv, optionen, fehler, isatty(STDOUT_FILENO) != 0)) {
        std::fprintf(stderr, "zonaklok: %s\n", fehler.c_str());
        std::fputs(Uebersetzt("Try \"zonaklok --help\" for more information.\n"), stderr);
        return exitAufruf;
    }
    const Auftrag auftrag = optionen.auftrag;
    const bool hilfeOderVersion = auftrag == Auftrag::Hilfe || auftrag == Auftrag::Version;
    // The C library takes a TZ it cannot read as UTC without a word; the run goes on as it does.
    if (const char* tz = std::getenv("TZ"); !hilfeOderVersion && !ZeitzoneVerstanden(tz))
        std::fprintf(stderr,
                     Uebersetzt("zonaklok: note: TZ %s is no time zone known here; the times are UTC\n"),
                     Zitiert(tz).c_str());
    if (optionen.zeitGegeben) UhrStellen(optionen.zeit);
    if (auftrag == Auftrag::Nebenfenster) return Nebenfenster(optionen);
    if (optionen.modus != Modus::Fenster) AusgabeBeginnen(); // the window's helpers keep SIGPIPE
    switch (auftrag) {
    case Auftrag::Hilfe: std::fputs(Hilfetext(), stdout); return AusgabeBeenden("zonaklok");
    case Auftrag::Version: std::printf("zonaklok %s\n", ZONAKLOK_VERSION); return AusgabeBeenden("zonaklok");
    case Auftrag::Kosten: return Kosten(optionen);
    case Auftrag::Guenstigst: return GuenstigstLauf(optionen);
    case Auftrag::Rechnung: return RechnungLauf(optionen);
    case Auftrag::Text:
        if (optionen.folgen) return Folgen(Folgeart::Bildschirm, TextAnsicht, stdout);
        TextAusgeben(UhrJetzt(), stdout);
        return AusgabeBeenden("zonaklok");
    case Auftrag::Json:
        if (optionen.folgen) return Folgen(Folgeart::Zeilen, JsonZeile, stdout);
        JsonAusgeben(UhrJetzt(), stdout);
        return AusgabeBeenden("zonaklok");
    case Auftrag::Zeilen: return Zeilen(optionen);
    case Auftrag::Bildschirmfoto: return Bildschirmfoto(optionen);
    case Auftrag::Nebenfenster:
    case Auftrag::Fenster: break;
    }
    return Fenster(optionen);
}
