// Lines for the user: shortened values, and the checked end of standard output.
#include "platform/meldung.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

std::string Gekuerzt(std::string_view wert) {
    std::size_t zeichen = 0, ende = 0;
    while (ende < wert.size()) {
        if (zeichen == kWertHoechstens) {
            std::string text(wert.substr(0, ende));
            text += "\xE2\x80\xA6";
            return text;
        }
        ++ende;
        // Continuation bytes (10xxxxxx) belong to the character before them.
        while (ende < wert.size() && (static_cast<unsigned char>(wert[ende]) & 0xC0) == 0x80) ++ende;
        ++zeichen;
    }
    return std::string(wert);
}

std::string Zitiert(std::string_view wert) {
    // Appended rather than added up: GCC 12 at -O3 misreads "\"" + text as an overlapping copy.
    std::string text = "\"";
    text += Gekuerzt(wert);
    text += '"';
    return text;
}

void AusgabeBeginnen() {
    // With SIGPIPE ignored a write to a closed pipe fails with EPIPE, which AusgabeBeenden takes
    // as the reader's choice rather than a failure.
    std::signal(SIGPIPE, SIG_IGN);
}

int AusgabeBeenden(const char* programm) {
    // A write that failed earlier, while the buffer was full, left its errno; fflush repeats
    // whatever is still buffered and sets it again where the fault persists.
    const int frueher = std::ferror(stdout) ? errno : 0;
    int fehler = 0;
    if (std::fflush(stdout) != 0)
        fehler = errno;
    else if (frueher != 0)
        fehler = frueher;
    else if (std::ferror(stdout))
        fehler = EIO;
    if (std::fclose(stdout) != 0 && fehler == 0) fehler = errno;
    if (fehler == 0 || fehler == EPIPE) return 0;
    std::fprintf(stderr, "%s: cannot write the output: %s\n", programm, std::strerror(fehler));
    return 1;
}
