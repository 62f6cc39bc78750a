// The moment's conversions where time_t has 64 bits: the C library's local time, and the moment
// of a local time read from it alone.
#include "calendar/augenblick.h"

#include <chrono>

static_assert(sizeof(std::time_t) >= sizeof(Augenblick), "a 32-bit time_t needs web/augenblick_musl.cpp");

namespace {

// The wall time of zeit counted as if it were UTC, its fields normalised as mktime does (the 32nd
// of a month is the 1st of the next).
Augenblick WandzeitAlsUtc(const std::tm& zeit) {
    using namespace std::chrono;
    const long long monate = static_cast<long long>(zeit.tm_year) * 12 + zeit.tm_mon;
    const long long jahr = (monate >= 0 ? monate / 12 : (monate - 11) / 12) + 1900;
    const auto monat = static_cast<unsigned>(monate - (jahr - 1900) * 12 + 1);
    const sys_days erster{year{static_cast<int>(jahr)} / month{monat} / day{1}};
    const Augenblick tage = erster.time_since_epoch().count() + zeit.tm_mday - 1;
    return tage * 86400 + Augenblick{zeit.tm_hour} * 3600 + Augenblick{zeit.tm_min} * 60 + zeit.tm_sec;
}

} // namespace

bool Ortszeit(Augenblick moment, std::tm& zeit) {
    const std::time_t t = moment;
    return localtime_r(&t, &zeit) != nullptr;
}

Augenblick AugenblickVon(std::tm& zeit) {
    // The offset in force at the wall time taken as UTC gives a first moment; the offset there
    // the next, until one holds: glibc's mktime, and with it date -d, does the same in a process
    // that has read no time before. mktime itself starts from the offset of its last result, so
    // that a repeated hour would read one way or the other by what came before.
    const Augenblick wand = WandzeitAlsUtc(zeit);
    Augenblick t = wand;
    std::tm ort{};
    // Two steps settle any time that exists; in the gap of a change the steps go to and fro, and
    // the last one is taken (its wall time is not the one asked for).
    for (int schritt = 0;; ++schritt) {
        if (!Ortszeit(t, ort)) return -1;
        const Augenblick naechster = wand - ort.tm_gmtoff;
        if (naechster == t || schritt == 6) break;
        t = naechster;
    }
    zeit = ort;
    return t;
}
