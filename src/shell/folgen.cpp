// --follow: one wake-up a second. SIGINT and SIGTERM are blocked and taken by sigtimedwait, so a
// signal that arrives while a record is written still ends the wait at once, and none is lost.
#include "shell/folgen.h"

#include <signal.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "platform/uhr.h"
#include "shell/textmodus.h"

namespace {

// Just after the second changes, so the record read then is already of the new second.
constexpr std::int64_t nachlaufMs = 2;

std::string Datensatz(Folgeart art, std::time_t moment) {
    char* puffer = nullptr;
    std::size_t groesse = 0;
    std::FILE* speicher = open_memstream(&puffer, &groesse);
    if (!speicher) return {};
    if (art == Folgeart::Json)
        JsonAusgeben(moment, speicher);
    else
        TextAusgeben(moment, speicher);
    std::fclose(speicher);
    std::string text(puffer, groesse);
    std::free(puffer);
    if (art == Folgeart::Json) return text;
    // Back to the top left, every line cleared to its end, and what is below the view cleared.
    std::string bild = "\x1b[H";
    for (char c : text) {
        if (c == '\n') bild += "\x1b[K";
        bild += c;
    }
    return bild + "\x1b[J";
}

// The program clock's second, from the same reading the waiting uses, so that a waking just after
// the change never reads the second before it.
std::time_t Sekunde() {
    const std::int64_t ms = UhrJetztMs();
    return static_cast<std::time_t>(ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000));
}

bool Schreiben(std::FILE* aus, const std::string& text) {
    return std::fwrite(text.data(), 1, text.size(), aus) == text.size() && std::fflush(aus) == 0;
}

// 0 for a reader that went away, otherwise 1 with the reason on stderr.
int Schreibfehler() {
    if (errno == EPIPE) return 0;
    std::fprintf(stderr, "zonaklok: cannot write the output: %s\n", std::strerror(errno));
    return 1;
}

// The time until the second after gezeigt begins, plus the lag: none when that has passed
// already (a slow write must not cost a second), at most a second when the clock was set back.
timespec BisZurSekundeNach(std::time_t gezeigt) {
    const std::int64_t warten = std::clamp<std::int64_t>(
        (static_cast<std::int64_t>(gezeigt) + 1) * 1000 + nachlaufMs - UhrJetztMs(), 0, 1000 + nachlaufMs);
    return {static_cast<time_t>(warten / 1000), static_cast<long>(warten % 1000) * 1000000};
}

} // namespace

int Folgen(Folgeart art, std::FILE* aus) {
    sigset_t ende;
    sigemptyset(&ende);
    sigaddset(&ende, SIGINT);
    sigaddset(&ende, SIGTERM);
    sigprocmask(SIG_BLOCK, &ende, nullptr);
    signal(SIGPIPE, SIG_IGN); // a closed pipe shows as EPIPE on the write

    const bool bildschirm = art == Folgeart::Bildschirm;
    if (bildschirm && !Schreiben(aus, "\x1b[?25l\x1b[H\x1b[2J")) return Schreibfehler();
    std::time_t gezeigt = Sekunde();
    int status = Schreiben(aus, Datensatz(art, gezeigt)) ? -1 : Schreibfehler();
    while (status < 0) {
        const timespec warten = BisZurSekundeNach(gezeigt);
        const int eingang = sigtimedwait(&ende, nullptr, &warten);
        if (eingang == SIGINT || eingang == SIGTERM) {
            status = 0;
            break;
        }
        const std::time_t jetzt = Sekunde();
        if (jetzt == gezeigt) continue; // woken early or by another signal
        gezeigt = jetzt;
        if (!Schreiben(aus, Datensatz(art, jetzt))) status = Schreibfehler();
    }
    if (bildschirm && status == 0) Schreiben(aus, "\x1b[?25h\n"); // the cursor back, below the view
    return status;
}
