// Zonaklok: start-up. Reads the command line, then runs the text mode or opens the window.
#include <cstdio>
#include <string>

#include "befehlszeile.h"
#include "textmodus.h"
#include "uhr.h"

namespace {

constexpr int exitFehler = 1;
constexpr int exitAufruf = 2;

} // namespace

int main(int argc, char** argv) {
    Optionen optionen;
    std::string fehler;
    if (!BefehlszeileLesen(argc, argv, optionen, fehler)) {
        std::fprintf(stderr, "zonaklok: %s\nTry 'zonaklok --help' for more information.\n", fehler.c_str());
        return exitAufruf;
    }
    if (optionen.zeitGegeben) UhrStellen(optionen.zeit);
    switch (optionen.modus) {
    case Modus::Hilfe:
        std::fputs(Hilfetext(), stdout);
        return 0;
    case Modus::Version:
        std::printf("zonaklok %s\n", ZONAKLOK_VERSION);
        return 0;
    case Modus::Text:
        TextAusgeben(UhrJetzt(), stdout);
        return 0;
    case Modus::Json:
        JsonAusgeben(UhrJetzt(), stdout);
        return 0;
    case Modus::Bildschirmfoto:
    case Modus::Fenster:
        break;
    }
    std::fprintf(stderr, "zonaklok: the window is not built yet; use --print or --json\n");
    return exitFehler;
}
