// --follow: one wake-up a second, on the window system's loop and its timer on the second, as the
// clock's window ticks. The ending signals are caught by a handler that ends the process itself,
// so no state (a sleep, a write blocked on a full pipe) can hold them off; the wait between
// seconds also watches the output, so a reader that goes away ends it at once.
#include "shell/folgen.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <string_view>

#include "basis/uebersetzung.h"
#include "platform/host.h"
#include "platform/pm.h"
#include "platform/uhr.h"

namespace {

constexpr ULONG kTakt = 1; // the timer on the second

constexpr std::string_view kCursorAus = "\x1b[?25l\x1b[H\x1b[2J";
constexpr std::string_view kCursorAn = "\x1b[?25h\n"; // the cursor back, below the view

// What the signal handler needs: set before the handler is installed.
int ausgabeFd = -1;
volatile sig_atomic_t cursorVerborgen = 0;

extern "C" void SignalEnde(int nummer) {
    if (cursorVerborgen) {
        [[maybe_unused]] const ssize_t n = write(ausgabeFd, kCursorAn.data(), kCursorAn.size());
    }
    if (nummer == SIGQUIT) {
        // Ends as an unhandled SIGQUIT would; the signal is blocked while its handler runs.
        std::signal(SIGQUIT, SIG_DFL);
        sigset_t quit;
        sigemptyset(&quit);
        sigaddset(&quit, SIGQUIT);
        raise(SIGQUIT);
        sigprocmask(SIG_UNBLOCK, &quit, nullptr);
    }
    _exit(0);
}

void SignaleFangen() {
    struct sigaction aktion {};
    aktion.sa_handler = SignalEnde;
    sigfillset(&aktion.sa_mask); // one ending at a time
    sigset_t ende;
    sigemptyset(&ende);
    for (int nummer : {SIGHUP, SIGINT, SIGTERM, SIGQUIT}) {
        sigaction(nummer, &aktion, nullptr);
        sigaddset(&ende, nummer);
    }
    // A mask inherited from the starting process must not hold an ending signal back for good.
    sigprocmask(SIG_UNBLOCK, &ende, nullptr);
    std::signal(SIGPIPE, SIG_IGN); // a closed pipe shows as EPIPE on the write
}

// Back to the top left, every line cleared to its end, and what is below the view cleared.
std::string Bild(const std::string& text) {
    std::string bild = "\x1b[H";
    for (char c : text) {
        if (c == '\n') bild += "\x1b[K";
        bild += c;
    }
    return bild + "\x1b[J";
}

bool Schreiben(std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = write(ausgabeFd, text.data(), text.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// 0 for a reader that went away, otherwise 1 with the reason on stderr.
int Schreibfehler() {
    if (errno == EPIPE) return 0;
    std::fprintf(stderr, Uebersetzt("%s: cannot write the output: %s\n"), "zonaklok", std::strerror(errno));
    return 1;
}

} // namespace

int Folgen(Folgeart art, const Datensatzquelle& datensatz, std::FILE* aus) {
    if (std::fflush(aus) != 0) return Schreibfehler();
    ausgabeFd = fileno(aus);
    const bool bildschirm = art == Folgeart::Bildschirm;
    cursorVerborgen = bildschirm;
    SignaleFangen();
    const auto satz = [&](Augenblick moment) {
        return bildschirm ? Bild(datensatz(moment)) : datensatz(moment);
    };
    if (bildschirm && !Schreiben(kCursorAus)) return Schreibfehler();
    PlattformTextausgabeWaehlen(ausgabeFd);
    const HAB hab = WinInitialize(0);
    const HMQ hmq = WinCreateMsgQueue(hab, 0);
    PlattformSekundentakt(0, kTakt); // of no window: WM_TIMER comes to this loop
    Augenblick gezeigt = UhrJetzt();
    int status = Schreiben(satz(gezeigt)) ? -1 : Schreibfehler();
    // Until the reader goes away (WM_QUIT) or a write fails.
    QMSG nachricht{};
    while (status < 0 && WinGetMsg(hab, &nachricht, 0, 0, 0)) {
        if (nachricht.msg != WM_TIMER) continue;
        const Augenblick jetzt = UhrJetzt();
        if (jetzt == gezeigt) continue; // a tick in the same second: the clock was set back
        gezeigt = jetzt;
        if (!Schreiben(satz(jetzt))) status = Schreibfehler();
    }
    WinDestroyMsgQueue(hmq);
    WinTerminate(hab);
    if (status < 0) status = 0;
    if (bildschirm && status == 0) Schreiben(kCursorAn);
    return status;
}
