// The time zone of this run, read from the environment and the time-zone database.
#include "shell/ortszeit.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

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

std::string Datenbank() {
    const char* tzdir = std::getenv("TZDIR");
    return tzdir && *tzdir ? tzdir : "/usr/share/zoneinfo";
}

} // namespace

bool ZeitzoneBekannt(const char* name) {
    if (!NameSauber(name)) return false;
    const std::string pfad = Datenbank() + "/" + name;
    // Non-blocking, so that a FIFO in the way cannot hold the program up.
    const int fd = open(pfad.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat info {};
    char kopf[4] = {};
    const bool gut = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && read(fd, kopf, 4) == 4 &&
                     std::memcmp(kopf, "TZif", 4) == 0;
    close(fd);
    return gut;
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

std::string UtcVersatz(std::time_t moment) {
    std::tm zeit{};
    localtime_r(&moment, &zeit);
    const long versatz = zeit.tm_gmtoff;
    const int betrag = static_cast<int>((versatz < 0 ? -versatz : versatz) % 86400); // below a day
    char text[48];
    if (betrag % 60 == 0)
        std::snprintf(text, sizeof text, "%c%02d:%02d", versatz < 0 ? '-' : '+', betrag / 3600,
                      betrag / 60 % 60);
    else
        std::snprintf(text, sizeof text, "%c%02d:%02d:%02d", versatz < 0 ? '-' : '+', betrag / 3600,
                      betrag / 60 % 60, betrag % 60);
    return text;
}

std::string IsoZeit(std::time_t moment, bool halbeSekunde) {
    std::tm zeit{};
    localtime_r(&moment, &zeit);
    char text[40];
    const std::size_t n = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &zeit);
    return std::string(text, n) + (halbeSekunde ? ".5" : "") + UtcVersatz(moment);
}
