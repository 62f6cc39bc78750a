// The clock's core in the browser build, run by node: the text mode's JSON object of a moment in
// German time, whatever the zone of the machine it runs on (zonaklok-kern.js --json --at MOMENT).
#include <chrono>
#include <cstdio>
#include <string>

#include "calendar/augenblick.h"
#include "shell/befehlszeile.h"
#include "shell/textmodus.h"

#include "deutsche_zeit.h"

int main(int argc, char** argv) {
    DeutscheZeitEinstellen();
    Optionen optionen;
    std::string fehler;
    if (!BefehlszeileLesen(argc, argv, optionen, fehler)) {
        std::fprintf(stderr, "zonaklok: %s\n", fehler.c_str());
        return 2;
    }
    if (optionen.modus != Modus::Json) {
        std::fputs("zonaklok: the core in the browser build writes --json only\n", stderr);
        return 2;
    }
    const auto jetzt = std::chrono::system_clock::now().time_since_epoch();
    JsonAusgeben(optionen.zeitGegeben ? optionen.zeit
                                      : std::chrono::duration_cast<std::chrono::seconds>(jetzt).count(),
                 stdout);
    return 0;
}
