// view.exe: the book viewer. Finds the book named on the command line and shows it in a window.
#include "betrachter.h"
#include "buch.h"
#include "buchsuche.h"
#include "headless.h"
#include "host.h"
#include "klartext.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr int exitFehler = 1; // the book or the window cannot be shown
constexpr int exitAufruf = 2; // a bad command line
constexpr int kSpalten = 78;  // of --print

const char* Hilfetext() {
    return "Usage: view.exe [--print | --screenshot FILE] BOOK\n"
           "Shows a book (a help file such as Zonaklok.INF) in a window: scroll with the mouse\n"
           "wheel, the arrow keys, Page Up/Page Down and Home/End; Escape or the button\n"
           "\"Schlie\xc3\x9f" "en\" closes it.\n"
           "\n"
           "  --print              print the book as text and exit\n"
           "  --screenshot FILE    render the first page without a display and write it as PNG\n"
           "  -h, --help           show this help and exit\n"
           "      --version        show the version and exit\n"
           "\n"
           "A BOOK without a '/' is looked for next to view.exe, then in the installed data\n"
           "directory, then in each directory of BOOKSHELF (separated by ':' or ';').\n"
           "Blanks around BOOK are ignored.\n"
           "\n"
           "Exit status: 0 when the book was shown, 1 when the book cannot be found, read or\n"
           "understood, or no window can be opened, 2 on a usage error.\n";
}

enum class Art { Fenster, Drucken, Bildschirmfoto, Hilfe, Version };

struct Aufruf {
    Art art = Art::Fenster;
    std::string buch;
    std::string fotoDatei;
};

// Reads argv; on a usage error returns false with one line in fehler.
bool AufrufLesen(int argc, char** argv, Aufruf& aufruf, std::string& fehler) {
    bool nurNamen = false;
    bool hatBuch = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (!nurNamen && arg == "--") {
            nurNamen = true;
        } else if (!nurNamen && (arg == "--help" || arg == "-h")) {
            aufruf.art = Art::Hilfe;
            return true;
        } else if (!nurNamen && arg == "--version") {
            aufruf.art = Art::Version;
            return true;
        } else if (!nurNamen && arg == "--print") {
            aufruf.art = Art::Drucken;
        } else if (!nurNamen && arg == "--screenshot") {
            if (i + 1 >= argc) {
                fehler = "--screenshot needs a file name";
                return false;
            }
            aufruf.art = Art::Bildschirmfoto;
            aufruf.fotoDatei = argv[++i];
        } else if (!nurNamen && arg.size() > 1 && arg[0] == '-') {
            fehler = "unknown option " + std::string(arg);
            return false;
        } else if (hatBuch) {
            fehler = "only one book, not also " + std::string(arg);
            return false;
        } else {
            aufruf.buch = NameBereinigen(arg);
            hatBuch = true;
        }
    }
    if (aufruf.buch.empty()) {
        fehler = "no book given";
        return false;
    }
    return true;
}

// What the window shows instead of a book it cannot show.
Buch Fehlerseite(const std::string& name, const Laden& laden) {
    Buch seite;
    seite.titel = name + " - view.exe";
    seite.bloecke.push_back({Blockart::Ueberschrift, "Cannot show the book"});
    if (!laden.pfad.empty()) {
        std::string satz = laden.fehler + ".";
        satz[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(satz[0])));
        seite.bloecke.push_back({Blockart::Absatz, satz});
        return seite;
    }
    seite.bloecke.push_back({Blockart::Absatz, "The book " + name + " is in none of these places:"});
    for (const auto& pfad : laden.gesucht) seite.bloecke.push_back({Blockart::Punkt, pfad});
    seite.bloecke.push_back({Blockart::Absatz, "Put it into one of them, or name a directory that "
                                               "holds it in the variable BOOKSHELF."});
    return seite;
}

int Fenster(const Buch& buch, bool gelungen) {
    PlatformHostWaehlen(PlatformHost::Desktop);
    const HWND rahmen = BetrachterOeffnen(buch);
    if (!rahmen) {
        std::fprintf(stderr, "view.exe: no window (%s)\n", PlatformFehler());
        return exitFehler;
    }
    BetrachterLaufen(rahmen);
    return gelungen ? 0 : exitFehler;
}

int Bildschirmfoto(const Buch& buch, bool gelungen, const std::string& datei) {
    PlatformHostWaehlen(PlatformHost::Headless);
    const HWND rahmen = BetrachterOeffnen(buch);
    if (!rahmen) {
        std::fprintf(stderr, "view.exe: %s\n", PlatformFehler());
        return exitFehler;
    }
    HeadlessPumpen();
    const bool geschrieben = HeadlessPngSchreiben(rahmen, datei.c_str());
    BetrachterSchliessen(rahmen);
    if (!geschrieben) {
        std::fprintf(stderr, "view.exe: cannot write the screenshot to %s\n", datei.c_str());
        return exitFehler;
    }
    return gelungen ? 0 : exitFehler;
}

} // namespace

int main(int argc, char** argv) {
    Aufruf aufruf;
    std::string fehler;
    if (!AufrufLesen(argc, argv, aufruf, fehler)) {
        std::fprintf(stderr, "view.exe: %s (try --help)\n", fehler.c_str());
        return exitAufruf;
    }
    if (aufruf.art == Art::Hilfe) {
        std::fputs(Hilfetext(), stdout);
        return 0;
    }
    if (aufruf.art == Art::Version) {
        std::printf("view.exe (zonaklok) %s\n", ZONAKLOK_VERSION);
        return 0;
    }
    Buch buch;
    const Laden laden = BuchLaden(aufruf.buch, SuchorteDesProgramms(), buch);
    if (!laden.gelungen) {
        std::fprintf(stderr, "view.exe: %s\n", laden.fehler.c_str());
        if (aufruf.art == Art::Drucken) return exitFehler;
        buch = Fehlerseite(aufruf.buch, laden);
    }
    switch (aufruf.art) {
    case Art::Drucken: std::fputs(BuchAlsText(buch, kSpalten).c_str(), stdout); return 0;
    case Art::Bildschirmfoto: return Bildschirmfoto(buch, laden.gelungen, aufruf.fotoDatei);
    default: return Fenster(buch, laden.gelungen);
    }
}
