// The font: rendered by the drawing module (zeichenmodul.h) at the first window, or taken from the
// glyph cache; measured here.
#include "platform/schrift.h"

#include "basis/meldung.h"
#include "basis/uebersetzung.h"
#include "platform/schriftform.h"
#include "platform/zeichenmodul.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// A cache file is much smaller (about 40 KB at scale 4); anything larger is not ours.
constexpr off_t kCacheHoechstens = 8 << 20;

// The cache's directory, "" where the environment names none (no absolute XDG_CACHE_HOME or HOME).
std::string CacheVerzeichnis() {
    const char* xdg = std::getenv("XDG_CACHE_HOME");
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/zonaklok";
    const char* heim = std::getenv("HOME");
    if (heim && heim[0] == '/') return std::string(heim) + "/.cache/zonaklok";
    return {};
}

void Anhaengen(std::string& schluessel, const struct stat& info) {
    const std::int64_t zahlen[] = {
        static_cast<std::int64_t>(info.st_dev), static_cast<std::int64_t>(info.st_ino),
        static_cast<std::int64_t>(info.st_size), static_cast<std::int64_t>(info.st_mtim.tv_sec),
        static_cast<std::int64_t>(info.st_mtim.tv_nsec)};
    schluessel.append(reinterpret_cast<const char*>(zahlen), sizeof zahlen);
}

// One cache file: where it lies and what its glyphs were rendered from. The key names the font
// file and the drawing module with their identity, so that a changed font or a new program
// renders anew; the form's version leads it.
struct Cachedatei {
    std::string pfad;
    std::string schluessel;
    const char* schriftdatei = nullptr;
};

Cachedatei CachedateiFuer(const char* familie, int pixel, int skala) {
    Cachedatei cache;
    cache.schriftdatei = BekannteSchriftdatei(familie);
    const std::string verzeichnis = CacheVerzeichnis();
    const std::string modul = ZeichenmodulOrt();
    struct stat schrift {
    }, code{};
    if (!cache.schriftdatei || verzeichnis.empty() || modul.empty() ||
        stat(cache.schriftdatei, &schrift) != 0 || stat(modul.c_str(), &code) != 0)
        return {};
    char name[64];
    std::snprintf(name, sizeof name, "/glyphen-%d-%d", pixel, skala);
    cache.pfad = verzeichnis + name;
    cache.schluessel = kCacheForm;
    for (const char* teil : {familie, cache.schriftdatei, modul.c_str()})
        cache.schluessel.append(teil).push_back('\0');
    const std::int32_t groessen[] = {pixel, skala};
    cache.schluessel.append(reinterpret_cast<const char*>(groessen), sizeof groessen);
    Anhaengen(cache.schluessel, schrift);
    Anhaengen(cache.schluessel, code);
    return cache;
}

// The file's bytes; false where there is none, or something else than a regular file lies there
// (opened without blocking: a FIFO in its place must not hold up the start).
bool Einlesen(const std::string& pfad, std::vector<std::uint8_t>& inhalt) {
    const int fd = open(pfad.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat info {};
    bool ok = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size <= kCacheHoechstens;
    if (ok) inhalt.resize(static_cast<std::size_t>(info.st_size));
    for (std::size_t gelesen = 0; ok && gelesen < inhalt.size();) {
        const ssize_t n = read(fd, inhalt.data() + gelesen, inhalt.size() - gelesen);
        ok = n > 0;
        if (ok) gelesen += static_cast<std::size_t>(n);
    }
    close(fd);
    return ok;
}

Cachezustand AusCache(const Cachedatei& cache, Schrift& schrift) {
    std::vector<std::uint8_t> inhalt;
    if (cache.pfad.empty() || !Einlesen(cache.pfad, inhalt)) return Cachezustand::Fremd;
    const Cachezustand zustand = CacheLesen(inhalt.data(), inhalt.size(), cache.schluessel, schrift);
    if (zustand == Cachezustand::Gut) schrift.datei = cache.schriftdatei;
    return zustand;
}

bool AllesSchreiben(int fd, const std::vector<std::uint8_t>& daten) {
    for (std::size_t geschrieben = 0; geschrieben < daten.size();) {
        const ssize_t n = write(fd, daten.data() + geschrieben, daten.size() - geschrieben);
        if (n <= 0) return false;
        geschrieben += static_cast<std::size_t>(n);
    }
    return true;
}

// Written beside the file and renamed over it: a reader sees the old file or the new one, never
// half of one. Any failure leaves the cache as it was; the next start renders again. False if
// nothing was written.
bool InCache(const Cachedatei& cache, const Schrift& schrift) {
    if (cache.pfad.empty() || schrift.datei != cache.schriftdatei) return false;
    const std::string verzeichnis = cache.pfad.substr(0, cache.pfad.rfind('/'));
    mkdir(verzeichnis.substr(0, verzeichnis.rfind('/')).c_str(), 0700);
    mkdir(verzeichnis.c_str(), 0700);
    std::vector<std::uint8_t> daten;
    CacheAblegen(cache.schluessel, schrift, daten);
    std::string vorlaeufig = cache.pfad + ".XXXXXX";
    const int fd = mkstemp(vorlaeufig.data());
    if (fd < 0) return false;
    const bool ok = AllesSchreiben(fd, daten);
    if (close(fd) != 0 || !ok || rename(vorlaeufig.c_str(), cache.pfad.c_str()) != 0) {
        unlink(vorlaeufig.c_str());
        return false;
    }
    return true;
}

// A damaged cache file is said once: it is rendered anew and replaced, or, where it cannot be
// replaced, removed, so that the next start finds none rather than the same damage.
void BeschaedigtMelden(const Cachedatei& cache) {
    std::fprintf(stderr, Uebersetzt("%s: the glyph cache %s is damaged; its glyphs are rendered anew\n"),
                 program_invocation_short_name, Gekuerzt(cache.pfad).c_str());
}

} // namespace

std::string SchriftLaden(Schrift& schrift, int skala, const char* familie, int pixel) {
    const Cachedatei cache = CachedateiFuer(familie, pixel, skala);
    const Cachezustand zustand = AusCache(cache, schrift);
    if (zustand == Cachezustand::Gut) return {};
    if (zustand == Cachezustand::Beschaedigt) BeschaedigtMelden(cache);
    std::string fehler;
    const Zeichenmodul* modul = ZeichenmodulLaden(fehler);
    if (!modul) return fehler;
    fehler = modul->schriftLaden(schrift, skala, familie, pixel);
    if (fehler.empty() && !InCache(cache, schrift) && zustand == Cachezustand::Beschaedigt)
        unlink(cache.pfad.c_str());
    return fehler;
}
