// The time zone of this run, read from the environment and the time-zone database.
#include "shell/ortszeit.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "basis/uebersetzung.h"

namespace {

// Letters, digits and the few signs zone names use; no empty, "." or ".." component.
bool NameSauber(const char* name) {
    const std::size_t laenge = std::strlen(name);
    if (laenge == 0 || laenge > 200 || name[0] == '/') return false;
    for (const char* p = name; *p; ++p) {
        const char c = *p;
        const bool erlaubt = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                             c == '/' || c == '_' || c == '-' || c == '+' || c == '.';
        if (!erlaubt) return false;
    }
    const char* teil = name;
    for (;;) {
        const char* ende = std::strchr(teil, '/');
        const std::size_t n = ende ? static_cast<std::size_t>(ende - teil) : std::strlen(teil);
        if (n == 0 || (n == 1 && teil[0] == '.') || (n == 2 && teil[0] == '.' && teil[1] == '.'))
            return false;
        if (!ende) return true;
        teil = ende + 1;
    }
}

// The whole file read, at most a megabyte (a zone's file has a few kilobytes); false if it cannot
// be read or is larger. Non-blocking, so that a FIFO in the way cannot hold the program up.
bool DateiLesen(const char* pfad, std::vector<unsigned char>& inhalt) {
    constexpr std::size_t hoechstens = 1 << 20;
    const int fd = open(pfad, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat info {};
    bool gut = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
               static_cast<std::size_t>(info.st_size) <= hoechstens;
    if (gut) inhalt.resize(static_cast<std::size_t>(info.st_size));
    for (std::size_t gelesen = 0; gut && gelesen < inhalt.size();) {
        const ssize_t n = read(fd, inhalt.data() + gelesen, inhalt.size() - gelesen);
        gut = n > 0;
        if (gut) gelesen += static_cast<std::size_t>(n);
    }
    close(fd);
    return gut;
}

std::uint32_t Zahl32(const unsigned char* p) {
    return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

// One TZif header at d[at] and the length of the data block after it (RFC 8536, 3.1); false
// where the header is none or its counts contradict each other.
bool TzifKopf(const std::vector<unsigned char>& d, std::size_t at, int zeitBytes, std::size_t& laenge,
              std::size_t& zeitAnzahl, std::size_t& typAnzahl) {
    if (d.size() < at + 44 || std::memcmp(d.data() + at, "TZif", 4) != 0) return false;
    std::uint32_t z[6];
    for (std::size_t i = 0; i < 6; ++i) z[i] = Zahl32(d.data() + at + 20 + 4 * i);
    const auto [isut, isstd, leap, zeiten, typen, zeichen] = z;
    if (typen == 0 || typen > 256 || zeichen == 0 || (isut != 0 && isut != typen) ||
        (isstd != 0 && isstd != typen) || zeiten > (1u << 20) || leap > (1u << 20) || zeichen > (1u << 20))
        return false;
    laenge = std::size_t{zeiten} * (zeitBytes + 1) + std::size_t{typen} * 6 + zeichen +
             std::size_t{leap} * (zeitBytes + 4) + isstd + isut;
    zeitAnzahl = zeiten;
    typAnzahl = typen;
    return true;
}

// Whether each change of a data block names one of its types.
bool TypenGueltig(const std::vector<unsigned char>& d, std::size_t daten, int zeitBytes, std::size_t zeiten,
                  std::size_t typen) {
    const unsigned char* index = d.data() + daten + zeiten * zeitBytes;
    return std::all_of(index, index + zeiten, [typen](unsigned char t) { return t < typen; });
}

const char* KeineZone() {
    return Uebersetzt("is not a zone of the time-zone database (such as Europe/Berlin or UTC)");
}

// Why the file at pfad is no whole, valid TZif file (RFC 8536), or nullptr if it is one: the
// headers, every block they announce and, from version 2 on, the footer's rule between newlines.
const char* TzifFehler(const char* pfad) {
    std::vector<unsigned char> d;
    if (!DateiLesen(pfad, d)) return KeineZone();
    const char* kaputt = Uebersetzt("is not a valid time-zone file (cut short or damaged)");
    std::size_t laenge = 0, zeiten = 0, typen = 0;
    if (!TzifKopf(d, 0, 4, laenge, zeiten, typen) || d.size() < 44 + laenge ||
        !TypenGueltig(d, 44, 4, zeiten, typen))
        return kaputt;
    if (d[4] == '\0') return nullptr;
    const std::size_t zweiter = 44 + laenge;
    if (!TzifKopf(d, zweiter, 8, laenge, zeiten, typen) || d.size() < zweiter + 44 + laenge + 2 ||
        !TypenGueltig(d, zweiter + 44, 8, zeiten, typen))
        return kaputt;
    const std::size_t fuss = zweiter + 44 + laenge;
    if (d[fuss] != '\n' ||
        std::find(d.begin() + static_cast<std::ptrdiff_t>(fuss) + 1, d.end(), '\n') == d.end())
        return kaputt;
    return nullptr;
}

// Whether tz reads as a POSIX TZ rule: a name of three or more letters (or <+05> in angle
// brackets) and an offset of hours, with minutes and seconds if given. What may follow (the
// daylight-saving part) the C library reads on its own terms.
bool PosixRegelLesbar(const char* tz) {
    const char* p = tz;
    if (*p == '<') {
        const char* zu = std::strchr(tz, '>');
        if (zu == nullptr || zu - tz < 4) return false;
        for (p = tz + 1; p < zu; ++p)
            if (!std::isalnum(static_cast<unsigned char>(*p)) && *p != '+' && *p != '-') return false;
        p = zu + 1;
    } else {
        while (std::isalpha(static_cast<unsigned char>(*p))) ++p;
        if (p - tz < 3) return false;
    }
    if (*p == '+' || *p == '-') ++p;
    return std::isdigit(static_cast<unsigned char>(*p)) != 0;
}

std::string Datenbank() {
    const char* tzdir = std::getenv("TZDIR");
    return tzdir && *tzdir ? tzdir : "/usr/share/zoneinfo";
}

} // namespace

bool ZeitzoneBekannt(const char* name, std::string* grund) {
    auto sagen = [grund](const char* text) {
        if (grund) *grund = text;
        return false;
    };
    if (!NameSauber(name)) return sagen(KeineZone());
    const std::string pfad = Datenbank() + "/" + name;
    const char* fehler = TzifFehler(pfad.c_str());
    return fehler ? sagen(fehler) : true;
}

bool ZeitzoneVerstanden(const char* tz) {
    if (tz == nullptr || *tz == '\0') return true; // the C library's UTC, as POSIX says
    if (*tz == ':') ++tz;
    if (*tz == '/' ? TzifFehler(tz) == nullptr : ZeitzoneBekannt(tz)) return true;
    return PosixRegelLesbar(tz);
}

std::string ZeitzoneName() {
    if (const char* tz = std::getenv("TZ"); tz && *tz) return tz;
    char ziel[512];
    const ssize_t n = readlink("/etc/localtime", ziel, sizeof ziel - 1);
    if (n > 0) {
        ziel[n] = '\0';
        if (const char* p = std::strstr(ziel, "zoneinfo/")) return p + std::strlen("zoneinfo/");
    }
    if (std::FILE* f = std::fopen("/etc/timezone", "r")) {
        char zeile[256] = "";
        const bool gelesen = std::fgets(zeile, sizeof zeile, f) != nullptr;
        std::fclose(f);
        zeile[std::strcspn(zeile, "\r\n")] = '\0';
        if (gelesen && *zeile) return zeile;
    }
    return "UTC";
}

namespace {

// wert with stellen digits, zeros in front; written by hand: a bill writes a million times.
char* Ziffern(char* p, int wert, int stellen) {
    for (int i = stellen - 1; i >= 0; --i, wert /= 10) p[i] = static_cast<char>('0' + wert % 10);
    return p + stellen;
}

} // namespace

std::size_t VersatzSchreiben(long versatz, char* ziel) {
    const long betrag = versatz < 0 ? -versatz : versatz; // also a day or more: +24:59:59
    char* p = ziel;
    *p++ = versatz < 0 ? '-' : '+';
    const int stunden = static_cast<int>(std::min(betrag / 3600, 9999L));
    p = Ziffern(p, stunden, stunden < 100 ? 2 : stunden < 1000 ? 3 : 4);
    *p++ = ':';
    p = Ziffern(p, static_cast<int>(betrag / 60 % 60), 2);
    if (betrag % 60 != 0) {
        *p++ = ':';
        p = Ziffern(p, static_cast<int>(betrag % 60), 2);
    }
    *p = '\0';
    return static_cast<std::size_t>(p - ziel);
}

std::size_t IsoZeitSchreiben(const std::tm& zeit, bool halbeSekunde, char* ziel) {
    char* p = Ziffern(ziel, zeit.tm_year + 1900, 4); // the calendar's years have four digits
    const int felder[] = {zeit.tm_mon + 1, zeit.tm_mday, zeit.tm_hour, zeit.tm_min, zeit.tm_sec};
    const char vor[] = {'-', '-', 'T', ':', ':'};
    for (int i = 0; i < 5; ++i) {
        *p++ = vor[i];
        p = Ziffern(p, felder[i], 2);
    }
    if (halbeSekunde) {
        *p++ = '.';
        *p++ = '5';
    }
    return static_cast<std::size_t>(p - ziel) + VersatzSchreiben(zeit.tm_gmtoff, p);
}

std::string UtcVersatz(Augenblick moment) {
    std::tm zeit{};
    Ortszeit(moment, zeit);
    char text[kVersatzPlatz];
    return std::string(text, VersatzSchreiben(zeit.tm_gmtoff, text));
}

std::string IsoZeit(Augenblick moment, bool halbeSekunde) {
    std::tm zeit{};
    Ortszeit(moment, zeit);
    char text[kIsoZeitPlatz];
    return std::string(text, IsoZeitSchreiben(zeit, halbeSekunde, text));
}

const char* WochentagName(int wotag) {
    switch (wotag) {
    case 0: return Uebersetzt("Sunday");
    case 1: return Uebersetzt("Monday");
    case 2: return Uebersetzt("Tuesday");
    case 3: return Uebersetzt("Wednesday");
    case 4: return Uebersetzt("Thursday");
    case 5: return Uebersetzt("Friday");
    default: return Uebersetzt("Saturday");
    }
}
