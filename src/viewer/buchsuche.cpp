// Finding a book: next to the viewer, in the data directory, on the BOOKSHELF; reading it whole.
#include "viewer/buchsuche.h"

#include "basis/meldung.h"
#include "basis/selbst.h"
#include "basis/uebersetzung.h"
#include "viewer/buch.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#ifndef ZK_DATEN_RELATIV
// Turns a book's name into an ordered list of candidate paths, takes the first that exists, reads
// it into memory under a size limit and has it parsed. BuchLaden runs that whole chain on the
// places SuchorteDesProgramms collects, and nothing is kept between calls. Failures travel as
// text: a step returns false with a bare reason, and BuchLaden wraps it with the path into one
// line for the user. The three macros are defaults that a build may define otherwise.
#define ZK_DATEN_RELATIV "../../share/zonaklok"
#endif
#ifndef ZK_DATEN_ABSOLUT
#define ZK_DATEN_ABSOLUT "/usr/local/share/zonaklok"
#endif
#ifndef ZK_PROGRAMM_ORT
#define ZK_PROGRAMM_ORT "libexec/zonaklok"
#endif

namespace {

// An empty directory adds no '/', so the name stays relative instead of landing in the root
// directory.
std::string Verbinden(const std::string& verzeichnis, std::string_view name) {
    if (verzeichnis.empty() || verzeichnis.back() == '/') return verzeichnis + std::string(name);
    return verzeichnis + "/" + std::string(name);
}

} // namespace

bool Installiert(std::string_view verzeichnis, std::string_view programmOrt) {
    while (verzeichnis.size() > 1 && verzeichnis.back() == '/') verzeichnis.remove_suffix(1);
    // Every string ends with the empty one, so an empty programmOrt has to be refused here;
    // front() below also needs at least one character.
    if (programmOrt.empty() || !verzeichnis.ends_with(programmOrt)) return false;
    // For "/usr/libexec/zonaklok" and "libexec/zonaklok" this is 21 - 16 = 5, and the character
    // before it is '/': installed. "/opt/mylibexec/zonaklok" gives 7 with a 'y' before it: not
    // installed.
    const std::size_t davor = verzeichnis.size() - programmOrt.size();
    // The test for 0 comes first because davor - 1 would wrap around. An absolute programmOrt
    // brings its own '/' as the boundary.
    return davor == 0 || verzeichnis[davor - 1] == '/' || programmOrt.front() == '/';
}

Suchorte SuchorteDesProgramms() {
    const char* bookshelf = std::getenv("BOOKSHELF");
    const std::string eigenes = EigenesVerzeichnis();
    // The data directory belongs to an installation: a viewer in a build tree has none there.
    const bool installiert = Installiert(eigenes, ZK_PROGRAMM_ORT);
    // getenv gives a null pointer for an unset variable, from which no std::string may be made.
    // Empty strings make BuchKandidaten leave the place out.
    return {eigenes, installiert ? ZK_DATEN_RELATIV : "", installiert ? ZK_DATEN_ABSOLUT : "",
            bookshelf ? bookshelf : ""};
}

std::string_view NameBereinigen(std::string_view argument) { return Getrimmt(argument, " \t"); }

std::vector<std::string> BuchKandidaten(std::string_view name, const Suchorte& orte) {
    if (name.find('/') != std::string_view::npos) return {std::string(name)};
    std::vector<std::string> kandidaten;
    if (!orte.programmVerzeichnis.empty()) {
        kandidaten.push_back(Verbinden(orte.programmVerzeichnis, name));
        if (!orte.datenRelativ.empty()) {
            // Normalising works on the text alone, without the disk:
            // "/usr/libexec/zonaklok/../../share/zonaklok" becomes "/usr/share/zonaklok".
            const auto daten = std::filesystem::path(Verbinden(orte.programmVerzeichnis, orte.datenRelativ));
            kandidaten.push_back(Verbinden(daten.lexically_normal().string(), name));
        }
    }
    if (!orte.datenAbsolut.empty()) kandidaten.push_back(Verbinden(orte.datenAbsolut, name));
    std::string_view regal = orte.bookshelf;
    while (!regal.empty()) {
        // The last entry has no separator; min turns npos into the remaining length, so ende + 1
        // cannot wrap. "a::b" yields "a", an empty entry that is skipped, and "b".
        const auto ende = std::min(regal.find_first_of(":;"), regal.size());
        const auto verzeichnis = regal.substr(0, ende);
        if (!verzeichnis.empty()) kandidaten.push_back(Verbinden(std::string(verzeichnis), name));
        regal.remove_prefix(std::min(ende + 1, regal.size()));
    }
    return kandidaten;
}

namespace {

std::string ErsterVorhandener(const std::vector<std::string>& kandidaten) {
    for (auto& kandidat : kandidaten) {
        struct stat info;
        // stat follows symbolic links, so a dangling one does not count. Permission to read is not
        // tested: an unreadable file still ends the search, and DateiLesen then gives the reason.
        if (stat(kandidat.c_str(), &info) == 0 && !S_ISDIR(info.st_mode)) return kandidat;
    }
    return {};
}

} // namespace

std::string BuchFinden(std::string_view name, const Suchorte& orte) {
    // A path is taken as given: reading it then tells what is wrong with it.
    if (name.find('/') != std::string_view::npos) return std::string(name);
    return ErsterVorhandener(BuchKandidaten(name, orte));
}

bool DateiLesen(const std::string& pfad, std::string& inhalt, std::string& fehler) {
    inhalt.clear();
    // Without O_NONBLOCK opening a FIFO would wait for a writer; a regular file ignores it.
    const int fd = open(pfad.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        fehler = std::strerror(errno);
        return false;
    }
    struct stat info {};
    // Asking the open descriptor, not the path, checks the very file that will be read, even if
    // the path is replaced meanwhile.
    if (fstat(fd, &info) != 0) {
        // The reason is taken before close, which may change errno.
        fehler = std::strerror(errno);
        close(fd);
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        close(fd);
        fehler = S_ISDIR(info.st_mode) ? std::strerror(EISDIR) : Uebersetzt("not a regular file");
        return false;
    }
    char puffer[65536];
    // Reading goes on at exactly the limit, so a larger file ends up with more than
    // kBuchHoechstgroesse bytes and can be told from one that just fits.
    while (inhalt.size() <= kBuchHoechstgroesse) {
        const auto n = read(fd, puffer, sizeof puffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            fehler = std::strerror(errno);
            close(fd);
            return false;
        }
        if (n == 0) break;
        inhalt.append(puffer, static_cast<std::size_t>(n));
    }
    close(fd);
    return true;
}

Laden BuchLaden(std::string_view name, const Suchorte& orte, Buch& buch) {
    Laden laden;
    laden.gesucht = BuchKandidaten(name, orte);
    if (const std::string uebersetzt = SprachName(name); !uebersetzt.empty()) {
        auto zuerst = BuchKandidaten(uebersetzt, orte);
        // The translated paths go before the whole list, so a translation in the last BOOKSHELF
        // directory wins over the untranslated book next to the viewer.
        laden.gesucht.insert(laden.gesucht.begin(), zuerst.begin(), zuerst.end());
    }
    laden.pfad =
        name.find('/') != std::string_view::npos ? std::string(name) : ErsterVorhandener(laden.gesucht);
    if (laden.pfad.empty()) {
        // A long BOOKSHELF would make a line of many kilobytes: the first places say enough.
        constexpr std::size_t kOrteHoechstens = 8;
        std::string liste;
        for (std::size_t i = 0; i < laden.gesucht.size() && i < kOrteHoechstens; ++i)
            liste += (i ? " " : "") + Gekuerzt(laden.gesucht[i]);
        if (laden.gesucht.size() > kOrteHoechstens)
            liste += Einsetzen(Uebersetzt(" and %zu more places"), laden.gesucht.size() - kOrteHoechstens);
        laden.fehler = Einsetzen(Uebersetzt("cannot find the book %s (looked in: %s)"),
                                 Gekuerzt(name).c_str(), liste.c_str());
        return laden;
    }
    std::string inhalt, grund;
    if (!DateiLesen(laden.pfad, inhalt, grund)) {
        laden.fehler =
            Einsetzen(Uebersetzt("cannot read %s: %s"), Gekuerzt(laden.pfad).c_str(), grund.c_str());
        return laden;
    }
    if (!BuchLesen(inhalt, buch, grund)) {
        laden.fehler =
            Einsetzen(Uebersetzt("%s is not a book: %s"), Gekuerzt(laden.pfad).c_str(), grund.c_str());
        return laden;
    }
    // Set only here, so each earlier return reports failure. An empty pfad then means not found, a
    // filled one means found but not read or not parsed.
    laden.gelungen = true;
    return laden;
}
