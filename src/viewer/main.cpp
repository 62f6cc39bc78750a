// view.exe: the book viewer. Finds the book named on the command line and shows it in a window.
#include "basis/meldung.h"
#include "basis/uebersetzung.h"
#include "platform/headless.h"
#include "platform/host.h"
#include "platform/plattform.h"
#include "viewer/betrachter.h"
#include "viewer/buch.h"
#include "viewer/buchsuche.h"
#include "viewer/klartext.h"
#include "viewer/sprache.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

// Reads the command line, loads one book and sends it one of three ways: as text to standard
// output, as a PNG drawn without a display, or into a desktop window. AufrufLesen fills an Aufruf,
// help and version end the run early, and BuchLaden then fills the Buch and a Laden that tells how
// it went. If loading fails, the window and a new screenshot show the page from Fehlerseite
// instead, yet the exit status stays 1. The icon bytes declared here are linked into the program
// and used only for the desktop window.
extern const unsigned char view_icon_16_daten[], view_icon_32_daten[], view_icon_48_daten[],
    view_icon_64_daten[], view_icon_128_daten[];
extern const std::size_t view_icon_16_daten_laenge, view_icon_32_daten_laenge, view_icon_48_daten_laenge,
    view_icon_64_daten_laenge, view_icon_128_daten_laenge;

namespace {

constexpr int exitFehler = 1; // the book or the window cannot be shown
constexpr int exitAufruf = 2; // a bad command line
constexpr int kSpalten = 78;  // of --print

const char* Hilfetext() {
    return Uebersetzt("Usage: view.exe [--print | --screenshot FILE] BOOK\n"
                      "Shows a book (a help file such as Zonaklok.INF) in a window: scroll with the\n"
                      "scroll bar, the mouse wheel, the arrow keys, Page Up/Page Down and Home/End;\n"
                      "click a link to follow it, Backspace or Alt+Left goes back; Ctrl+F or /\n"
                      "searches, Enter or F3 goes to the next hit; Escape or the button \"Close\"\n"
                      "closes it.\n"
                      "\n"
                      "  --print              print the book as text and exit\n"
                      "  --screenshot FILE    render the first page without a display and write it\n"
                      "                       as PNG\n"
                      "  -h, --help           show this help and exit\n"
                      "      --version        show the version and exit\n"
                      "\n"
                      "A BOOK without a \"/\" is looked for next to view.exe, then in the installed\n"
                      "data directory, then in each directory of BOOKSHELF (separated by \":\" or\n"
                      "\";\"). Blanks around BOOK are ignored. The book in the user's language (by\n"
                      "LANGUAGE, LC_ALL, LC_MESSAGES and LANG, as gettext reads them) is looked for\n"
                      "first: in English Zonaklok.en.INF for Zonaklok.INF, in German Zonaklok.INF\n"
                      "itself; the viewer speaks that language too.\n"
                      "\n"
                      "Exit status: 0 when the book was shown, 1 when the book cannot be found, read\n"
                      "or understood, or no window can be opened, 2 on a usage error.\n");
}

enum class Art { Fenster, Drucken, Bildschirmfoto, Hilfe, Version };

struct Aufruf {
    // Fenster doubles as "no mode chosen yet"; ArtSetzen relies on this default.
    Art art = Art::Fenster;
    std::string buch;
    std::string fotoDatei;
};

// Sets the mode unless another was given before; false with the error then.
bool ArtSetzen(Aufruf& aufruf, Art art, std::string& fehler) {
    // Repeating the same mode passes, so "--print --print" is accepted, while "--print
    // --screenshot x.png" fails in either order.
    if (aufruf.art != Art::Fenster && aufruf.art != art) {
        fehler = Uebersetzt("--print and --screenshot cannot be given together");
        return false;
    }
    aufruf.art = art;
    return true;
}

// Reads argv; on a usage error returns false with one line in fehler.
bool AufrufLesen(int argc, char** argv, Aufruf& aufruf, std::string& fehler) {
    // Set by "--": from then on each argument is a name, so a book whose name begins with '-' can
    // be given.
    bool nurNamen = false;
    // Kept apart from buch because a name of blanks only is trimmed to nothing: it still counts as
    // the one book, and a second name after it is refused.
    bool hatBuch = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (!nurNamen && arg == "--") {
            nurNamen = true;
        } else if (!nurNamen && (arg == "--help" || arg == "-h")) {
            aufruf.art = Art::Hilfe;
            // Returns at once, so no book is needed and later arguments go unchecked. Errors
            // before it still win: "a b --help" fails at b, "--help a b" shows the help.
            return true;
        } else if (!nurNamen && arg == "--version") {
            aufruf.art = Art::Version;
            return true;
        } else if (!nurNamen && arg == "--print") {
            if (!ArtSetzen(aufruf, Art::Drucken, fehler)) return false;
        } else if (!nurNamen && arg == "--screenshot") {
            if (i + 1 >= argc) {
                fehler = Uebersetzt("--screenshot needs a file name");
                return false;
            }
            if (!aufruf.fotoDatei.empty()) {
                fehler = Uebersetzt("only one --screenshot");
                return false;
            }
            if (!ArtSetzen(aufruf, Art::Bildschirmfoto, fehler)) return false;
            // The increment consumes the file name, which the loop would otherwise take for the
            // book. It is taken as it stands, even if it begins with '-'.
            aufruf.fotoDatei = argv[++i];
        } else if (!nurNamen && arg.size() > 1 && arg[0] == '-') {
            // A lone "-" does not come here: it has only one character and is taken as a book's
            // name.
            fehler = Einsetzen(Uebersetzt("unknown option %s"), Gekuerzt(arg).c_str());
            return false;
        } else if (hatBuch) {
            fehler = Einsetzen(Uebersetzt("only one book, not also %s"), Gekuerzt(arg).c_str());
            return false;
        } else {
            aufruf.buch = NameBereinigen(arg);
            hatBuch = true;
        }
    }
    // Reached both when no name was given and when trimming left nothing of it.
    if (aufruf.buch.empty()) {
        fehler = Uebersetzt("no book given");
        return false;
    }
    return true;
}

// What the window shows instead of a book it cannot show, in the viewer's language.
Buch Fehlerseite(const std::string& name, const Laden& laden) {
    const Texte texte = TexteMachen();
    Buch seite;
    seite.titel = name + " - view.exe";
    seite.bloecke.push_back({Blockart::Ueberschrift, texte.fehlerTitel});
    // A filled pfad means the file was found but could not be read or parsed, so the reason is
    // shown. Otherwise the page lists every place that was tried, without the shortening used for
    // the line on standard error.
    if (!laden.pfad.empty()) {
        seite.bloecke.push_back({Blockart::Absatz, Einsetzen(texte.unlesbar.c_str(), name.c_str())});
        seite.bloecke.push_back({Blockart::Absatz, laden.fehler});
        return seite;
    }
    seite.bloecke.push_back({Blockart::Absatz, Einsetzen(texte.nichtGefunden.c_str(), name.c_str())});
    for (const auto& pfad : laden.gesucht) seite.bloecke.push_back({Blockart::Punkt, pfad});
    seite.bloecke.push_back({Blockart::Absatz, texte.ablegen});
    return seite;
}

// The viewer's own icon in its window, in every size built into the program.
void IconHinterlegen() {
    const EingebautesIcon icons[] = {{view_icon_16_daten, view_icon_16_daten_laenge, 16},
                                     {view_icon_32_daten, view_icon_32_daten_laenge, 32},
                                     {view_icon_48_daten, view_icon_48_daten_laenge, 48},
                                     {view_icon_64_daten, view_icon_64_daten_laenge, 64},
                                     {view_icon_128_daten, view_icon_128_daten_laenge, 128}};
    PlattformIconsHinterlegen(ID_BETRACHTER_ICON, icons);
}

int Fenster(const Buch& buch, bool gelungen) {
    // Host, application name and icon are set before BetrachterOeffnen creates the window that is
    // to carry them.
    PlattformHostWaehlen(PlattformHost::Desktop);
    // The desktop shows the viewer as a program of its own, with its icon, not as the clock.
    PlattformAnwendungsname("zonaklok-view");
    IconHinterlegen();
    const HWND rahmen = BetrachterOeffnen(buch);
    if (!rahmen) {
        std::fprintf(stderr, Uebersetzt("view.exe: no window (%s)\n"), PlattformFehler());
        return exitFehler;
    }
    BetrachterLaufen(rahmen);
    // Reached once BetrachterLaufen returns. A window that showed the error page ends with 1, so a
    // calling script still learns that the book was not shown.
    return gelungen ? 0 : exitFehler;
}

int Bildschirmfoto(const Buch& buch, const std::string& datei) {
    PlattformHostWaehlen(PlattformHost::Headless);
    const HWND rahmen = BetrachterOeffnen(buch);
    if (!rahmen) {
        std::fprintf(stderr, "view.exe: %s\n", PlattformFehler());
        return exitFehler;
    }
    HeadlessPumpen();
    std::string grund;
    // The result is kept rather than returned so that the window, which must still be open for the
    // picture, is closed on success and failure alike.
    const bool geschrieben = HeadlessPngSchreiben(rahmen, datei.c_str(), &grund);
    BetrachterSchliessen(rahmen);
    if (!geschrieben) {
        std::fprintf(stderr, Uebersetzt("view.exe: cannot write the screenshot to %s: %s\n"),
                     Gekuerzt(datei).c_str(), grund.c_str());
        return exitFehler;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    UebersetzungEinrichten(ZONAKLOK_LOCALE);
    // The window system's state for this run, bound to the thread that makes the window calls.
    Plattform plattform;
    // Has to stay below plattform: locals are destroyed in reverse order, so the binding ends
    // before the state it refers to.
    const PlattformBindung bindung(plattform);
    Aufruf aufruf;
    std::string fehler;
    if (!AufrufLesen(argc, argv, aufruf, fehler)) {
        std::fprintf(stderr, Uebersetzt("view.exe: %s (try --help)\n"), fehler.c_str());
        return exitAufruf;
    }
    // Comes before the first write to standard output; help, version and text each finish through
    // AusgabeBeenden, whose result is the exit status.
    if (aufruf.art != Art::Fenster) AusgabeBeginnen();
    if (aufruf.art == Art::Hilfe) {
        std::fputs(Hilfetext(), stdout);
        return AusgabeBeenden("view.exe");
    }
    if (aufruf.art == Art::Version) {
        std::printf("view.exe (zonaklok) %s\n", ZONAKLOK_VERSION);
        return AusgabeBeenden("view.exe");
    }
    Buch buch;
    const Laden laden = BuchLaden(aufruf.buch, SuchorteDesProgramms(), buch);
    if (!laden.gelungen) {
        std::fprintf(stderr, "view.exe: %s\n", laden.fehler.c_str());
        // Printing has no error page: standard output stays empty, so a redirected file cannot
        // pass off an error text as the book.
        if (aufruf.art == Art::Drucken) return exitFehler;
        // Replaces the whole Buch, so nothing a failed parse may have left in it, warnings
        // included, reaches the output below.
        buch = Fehlerseite(aufruf.buch, laden);
    }
    WarnungenAusgeben("view.exe", laden.pfad, buch.warnungen);
    switch (aufruf.art) {
    case Art::Drucken:
        std::fputs(BuchAlsText(buch, kSpalten).c_str(), stdout);
        return AusgabeBeenden("view.exe");
    case Art::Bildschirmfoto: {
        // A failed run leaves an existing file as it was; only a new one shows the error page.
        struct stat info {};
        // lstat does not follow links, so a symbolic link at that path counts as existing even
        // when its target is missing.
        if (!laden.gelungen && lstat(aufruf.fotoDatei.c_str(), &info) == 0) {
            std::fprintf(stderr, Uebersetzt("view.exe: %s is left as it was\n"),
                         Gekuerzt(aufruf.fotoDatei).c_str());
            return exitFehler;
        }
        const int status = Bildschirmfoto(buch, aufruf.fotoDatei);
        // After a failed load the status is 1 even when the picture of the error page was written.
        return laden.gelungen ? status : exitFehler;
    }
    // Only Fenster gets here, since Hilfe and Version have returned above.
    default: return Fenster(buch, laden.gelungen);
    }
}
