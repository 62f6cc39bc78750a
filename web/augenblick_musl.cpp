// The moment's conversions in the browser build, where time_t has 32 bits: musl's own conversions
// (linked from emscripten's copy of musl, see CMakeLists.txt) called on 64-bit seconds, and the
// zone file of German time built into the program instead of read from /usr/share/zoneinfo.
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "calendar/augenblick.h"
#include "deutsche_zeit.h"

// musl's internal conversions (src/time/time_impl.h); they take 64-bit seconds.
extern "C" {
int __secs_to_tm(long long t, std::tm* tm);
long long __tm_to_secs(const std::tm* tm);
void __secs_to_zone(long long t, int local, int* isdst, long* offset, long* oppoff, const char** zonename);
}

// The zone file, embedded at build time (zk_einbetten).
extern const unsigned char berlin_daten[];
extern const std::size_t berlin_daten_laenge;

namespace {
constexpr const char* kZone = "Europe/Berlin"; // the one zone built in
} // namespace

void DeutscheZeitEinstellen() {
    setenv("TZ", kZone, 1);
    tzset();
}

// musl reads a zone file through __map_file: the one zone the page knows comes from memory.
extern "C" const unsigned char* __map_file(const char* pfad, std::size_t* groesse) {
    const std::size_t n = std::strlen(pfad), z = std::strlen(kZone);
    if (n <= z || pfad[n - z - 1] != '/' || std::strcmp(pfad + n - z, kZone) != 0) return nullptr;
    *groesse = berlin_daten_laenge;
    return berlin_daten;
}

namespace {

bool GleicheWanduhr(const std::tm& a, const std::tm& b) {
    return a.tm_year == b.tm_year && a.tm_mon == b.tm_mon && a.tm_mday == b.tm_mday &&
           a.tm_hour == b.tm_hour && a.tm_min == b.tm_min && a.tm_sec == b.tm_sec;
}

} // namespace

// As musl's localtime_r, on 64-bit seconds.
bool Ortszeit(Augenblick moment, std::tm& zeit) {
    __secs_to_zone(moment, 0, &zeit.tm_isdst, &zeit.tm_gmtoff, nullptr, &zeit.tm_zone);
    return __secs_to_tm(moment + zeit.tm_gmtoff, &zeit) >= 0;
}

// As musl's mktime, on 64-bit seconds; its tm_isdst is not looked at (augenblick.h).
Augenblick AugenblickVon(std::tm& zeit) {
    zeit.tm_isdst = -1;
    std::tm neu{};
    long gegen = 0;
    Augenblick t = __tm_to_secs(&zeit);
    __secs_to_zone(t, 1, &neu.tm_isdst, &neu.tm_gmtoff, &gegen, &neu.tm_zone);
    if (zeit.tm_isdst >= 0 && neu.tm_isdst != zeit.tm_isdst) t -= gegen - neu.tm_gmtoff;
    t -= neu.tm_gmtoff;
    __secs_to_zone(t, 0, &neu.tm_isdst, &neu.tm_gmtoff, &gegen, &neu.tm_zone);
    if (__secs_to_tm(t + neu.tm_gmtoff, &neu) < 0) return -1;
    // In a zone east of UTC, as the page's German time is, glibc and date -d read a repeated hour
    // (the clocks go back) as standard time: the later of its two moments. musl takes the earlier.
    if (zeit.tm_isdst < 0 && neu.tm_isdst > 0 && gegen < neu.tm_gmtoff) {
        const Augenblick spaeter = t + (neu.tm_gmtoff - gegen);
        std::tm s{};
        if (Ortszeit(spaeter, s) && GleicheWanduhr(s, neu)) {
            zeit = s;
            return spaeter;
        }
    }
    zeit = neu;
    return t;
}
