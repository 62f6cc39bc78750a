// --cheapest and --bill as runs of the program.
#include "shell/anrufen.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>

#include "basis/meldung.h"
#include "basis/uebersetzung.h"
#include "calendar/zeitwotag.h"
#include "platform/uhr.h"
#include "shell/kosten.h"
#include "shell/rechnung.h"
#include "tarif/guenstigst.h"

namespace {

// Runs the two call calculations as whole jobs: each function takes options already checked by the
// command line, does its own remaining check, and only then brackets its standard output between
// AusgabeBeginnen and AusgabeBeenden. Faults found before that return early with standard output
// untouched. The return value is the exit status.
constexpr int exitFehler = 1;
constexpr int exitAufruf = 2;

void LesefehlerMelden(const std::string& name, int fehler) {
    std::fprintf(stderr, Uebersetzt("zonaklok: cannot read %s: %s\n"), Gekuerzt(name).c_str(),
                 std::strerror(fehler));
}

} // namespace

int GuenstigstLauf(const Optionen& o) {
    // Starts run from von to von + spanne - 1, so a span of 86400 and a call of 3600 seconds give
    // a last end of von + 89999.
    const Augenblick von = o.zeitGegeben ? o.zeit : UhrJetzt();
    // The last call looked at must end within the calendar, as a call of --cost must.
    const Augenblick letztesEnde = von + static_cast<Augenblick>(o.spanne - 1 + o.dauer);
    if (letztesEnde > ImZeitbereich(std::numeric_limits<Augenblick>::max())) {
        std::fputs(
            Uebersetzt("zonaklok: --cheapest: the calls looked at would end after 31.12.9999 23:59:59, "
                       "where the clock's calendar ends\n"),
            stderr);
        std::fputs(Uebersetzt("Try \"zonaklok --help\" for more information.\n"), stderr);
        return exitAufruf;
    }
    const Guenstigst g = GuenstigstenBeginnSuchen(von, o.spanne, o.dauer, o.zone);
    AusgabeBeginnen();
    std::fputs((o.modus == Modus::Json ? GuenstigstJson(g, o.spanne) : GuenstigstText(g, o.spanne)).c_str(),
               stdout);
    return AusgabeBeenden("zonaklok");
}

int RechnungLauf(const Optionen& o) {
    const bool standard = o.rechnungDatei == "-";
    std::FILE* ein = standard ? stdin : std::fopen(o.rechnungDatei.c_str(), "r");
    struct stat art {};
    // fopen can open a directory for reading on Linux; the failure would come only at the first
    // read, after output had begun.
    if (ein != nullptr && fstat(fileno(ein), &art) == 0 && S_ISDIR(art.st_mode)) {
        std::fclose(ein);
        ein = nullptr;
        // Set after fclose, which may change errno itself. When fopen failed, the short circuit
        // above leaves its errno for the message.
        errno = EISDIR;
    }
    if (ein == nullptr) {
        LesefehlerMelden(o.rechnungDatei, errno);
        return exitFehler;
    }
    AusgabeBeginnen();
    // A bill of a million calls goes to a file or a pipe in large blocks; a terminal sees each line.
    if (!isatty(STDOUT_FILENO)) std::setvbuf(stdout, nullptr, _IOFBF, std::size_t{1} << 16);
    // The command line refuses --csv together with --json, so the order of these tests decides
    // nothing; without either the bill is text.
    const Rechnungsform form = o.csv                    ? Rechnungsform::Csv
                               : o.modus == Modus::Json ? Rechnungsform::Json
                                                        : Rechnungsform::Text;
    const Rechnungsbilanz bilanz = RechnungSchreiben(
        ein, standard ? Uebersetzt("(standard input)") : o.rechnungDatei, form, stdout, stderr);
    if (!standard) std::fclose(ein);
    if (bilanz.lesefehler != 0)
        LesefehlerMelden(standard ? Uebersetzt("standard input") : o.rechnungDatei, bilanz.lesefehler);
    // anrufe leaves out the bad calls, so the total is the sum: 3 bad and 97 billed read as 3 of
    // 100.
    if (bilanz.fehlerhaft > 0)
        std::fprintf(stderr,
                     Uebersetzt("zonaklok: %lld of %lld calls left out of the bill for the reasons above\n"),
                     static_cast<long long>(bilanz.fehlerhaft),
                     static_cast<long long>(bilanz.fehlerhaft) + static_cast<long long>(bilanz.anrufe));
    // Ended before the status is chosen, so a partly bad bill is still finished; its own result
    // counts only when no line or read failed.
    const int ausgabe = AusgabeBeenden("zonaklok");
    return bilanz.fehlerhaft > 0 || bilanz.lesefehler != 0 ? exitFehler : ausgabe;
}
