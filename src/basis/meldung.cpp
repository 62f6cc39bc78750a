// Lines for the user: shortened values, and the checked end of standard output.
#include "basis/meldung.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

#include "basis/uebersetzung.h"

namespace {

// The length of the UTF-8 sequence at text[i], or 0 where the bytes there are none.
std::size_t Utf8Laenge(std::string_view text, std::size_t i) {
    const auto b = static_cast<unsigned char>(text[i]);
    const std::size_t n = b < 0x80                ? 1
                          : b >= 0xC2 && b < 0xE0 ? 2
                          : b >= 0xE0 && b < 0xF0 ? 3
                          : b >= 0xF0 && b < 0xF5 ? 4
                                                  : 0;
    if (n == 0 || i + n > text.size()) return 0;
    for (std::size_t k = 1; k < n; ++k)
        if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return 0;
    return n;
}

// One character of a value as a message shows it: control characters (C0, DEL, C1) and bytes
// that are no UTF-8 escaped, so that a value cannot move the cursor or colour the terminal.
void ZeichenAnfuegen(std::string& text, std::string_view wert, std::size_t i, std::size_t n) {
    const auto b = static_cast<unsigned char>(wert[i]);
    char puffer[8];
    if (n == 1 && b >= 0x20 && b != 0x7F) {
        text += static_cast<char>(b);
    } else if (n == 1 && (b == '\n' || b == '\t' || b == '\r')) {
        text += b == '\n' ? "\\n" : b == '\t' ? "\\t" : "\\r";
    } else if (n <= 1) {
        std::snprintf(puffer, sizeof puffer, "\\x%02X", b);
        text += puffer;
    } else if (n == 2 && b == 0xC2 && static_cast<unsigned char>(wert[i + 1]) < 0xA0) {
        std::snprintf(puffer, sizeof puffer, "\\u%04X", static_cast<unsigned char>(wert[i + 1]));
        text += puffer;
    } else {
        text.append(wert.substr(i, n));
    }
}

} // namespace

std::string Gekuerzt(std::string_view wert) {
    std::string text;
    std::size_t zeichen = 0;
    for (std::size_t i = 0; i < wert.size(); ++zeichen) {
        if (zeichen == kWertHoechstens) {
            text += "\xE2\x80\xA6";
            break;
        }
        const std::size_t n = Utf8Laenge(wert, i);
        ZeichenAnfuegen(text, wert, i, n);
        i += n == 0 ? 1 : n;
    }
    return text;
}
std::string Zitiert(std::string_view wert) {
    // TRANSLATORS: a value repeated in a message, in the quotation marks of every message.
    return Einsetzen(Uebersetzt("\"%s\""), Gekuerzt(wert).c_str());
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
    std::fprintf(stderr, Uebersetzt("%s: cannot write the output: %s\n"), programm, std::strerror(fehler));
    return 1;
}
