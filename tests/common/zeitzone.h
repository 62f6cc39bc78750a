// Test helpers for the local time of TZ: a guard that pins TZ for one scope, and local moments.
#pragma once

#include <cstdlib>
#include <ctime>
#include <string>

#include "umgebung.h"

// Sets TZ for its lifetime and restores the previous value (or its absence) afterwards, so that
// no test depends on the time zone of the machine it runs on.
class ZeitzoneWaechter {
public:
    explicit ZeitzoneWaechter(const char* tz) {
        umgebung_.Setzen("TZ", tz);
        ::tzset();
    }
    ~ZeitzoneWaechter() {
        umgebung_.Zuruecksetzen();
        ::tzset();
    }
    ZeitzoneWaechter(const ZeitzoneWaechter&) = delete;
    ZeitzoneWaechter& operator=(const ZeitzoneWaechter&) = delete;

    // Switches to another zone within the same scope.
    static void Setzen(const char* tz) {
        ::setenv("TZ", tz, 1);
        ::tzset();
    }

private:
    UmgebungsWaechter umgebung_;
};

// The moment of a local wall-clock time in the current TZ; mktime settles daylight saving.
inline std::time_t Lokal(int jahr, int monat, int tag, int stunde = 0, int minute = 0, int sekunde = 0) {
    std::tm zeit{};
    zeit.tm_year = jahr - 1900;
    zeit.tm_mon = monat - 1;
    zeit.tm_mday = tag;
    zeit.tm_hour = stunde;
    zeit.tm_min = minute;
    zeit.tm_sec = sekunde;
    zeit.tm_isdst = -1;
    return std::mktime(&zeit);
}
