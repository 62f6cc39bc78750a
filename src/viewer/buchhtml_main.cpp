// zonaklok-buch-html: writes a help book as one HTML page, for the clock's web page.
#include "basis/meldung.h"
#include "basis/uebersetzung.h"
#include "viewer/buch.h"
#include "viewer/buchhtml.h"
#include "viewer/buchsuche.h"

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr const char* kProgramm = "zonaklok-buch-html";
constexpr int exitFehler = 1; // the book cannot be read or understood, or the page not written
constexpr int exitAufruf = 2; // a bad command line

const char* Hilfetext() {
    return Uebersetzt("Usage: zonaklok-buch-html BOOK > PAGE.html\n"
                      "Writes the book (a help file such as Zonaklok.INF) to standard output as one\n"
                      "HTML page: its title, its chapters with their links, in the viewer's colours.\n"
                      "The page's language is the book's, by its name: Zonaklok.en.INF is English,\n"
                      "a name without a language such as Zonaklok.INF German.\n"
                      "\n"
                      "  -h, --help           show this help and exit\n"
                      "\n"
                      "Exit status: 0 when the page was written, 1 when the book cannot be read or\n"
                      "understood or the page cannot be written, 2 on a usage error.\n");
}

// Reads argv: the book's path, or the wish for help; on a usage error false with one line in fehler.
bool AufrufLesen(int argc, char** argv, std::string& buch, bool& hilfe, std::string& fehler) {
    bool nurNamen = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (!nurNamen && arg == "--") {
            nurNamen = true;
        } else if (!nurNamen && (arg == "--help" || arg == "-h")) {
            hilfe = true;
            return true;
        } else if (!nurNamen && arg.size() > 1 && arg[0] == '-') {
            fehler = Einsetzen(Uebersetzt("unknown option %s"), Gekuerzt(arg).c_str());
            return false;
        } else if (!buch.empty()) {
            fehler = Einsetzen(Uebersetzt("only one book, not also %s"), Gekuerzt(arg).c_str());
            return false;
        } else {
            buch = arg;
        }
    }
    if (buch.empty()) {
        fehler = Uebersetzt("no book given");
        return false;
    }
    return true;
}

// Reads and parses the book at the path as given (no search: this is a build step).
bool BuchEinlesen(const std::string& pfad, Buch& buch, std::string& fehler) {
    std::string inhalt, grund;
    if (!DateiLesen(pfad, inhalt, grund)) {
        fehler = Einsetzen(Uebersetzt("cannot read %s: %s"), Gekuerzt(pfad).c_str(), grund.c_str());
        return false;
    }
    if (!BuchLesen(inhalt, buch, grund)) {
        fehler = Einsetzen(Uebersetzt("%s is not a book: %s"), Gekuerzt(pfad).c_str(), grund.c_str());
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    UebersetzungEinrichten("locale");
    std::string pfad, fehler;
    bool hilfe = false;
    if (!AufrufLesen(argc, argv, pfad, hilfe, fehler)) {
        std::fprintf(stderr, Uebersetzt("%s: %s (try --help)\n"), kProgramm, fehler.c_str());
        return exitAufruf;
    }
    AusgabeBeginnen();
    if (hilfe) {
        std::fputs(Hilfetext(), stdout);
        return AusgabeBeenden(kProgramm);
    }
    Buch buch;
    if (!BuchEinlesen(pfad, buch, fehler)) {
        std::fprintf(stderr, "%s: %s\n", kProgramm, fehler.c_str());
        return exitFehler;
    }
    WarnungenAusgeben(kProgramm, pfad, buch.warnungen);
    // The page is made whole before a byte of it is written.
    const std::string seite = BuchAlsHtml(buch, BuchSprache(pfad));
    std::fwrite(seite.data(), 1, seite.size(), stdout);
    return AusgabeBeenden(kProgramm);
}
