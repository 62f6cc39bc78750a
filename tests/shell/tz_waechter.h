// Pins TZ for the lifetime of a test scope and restores it afterwards.
#pragma once

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

class TzWaechter {
public:
    explicit TzWaechter(const char* tz) {
        if (const char* alt = std::getenv("TZ")) alt_ = alt;
        setenv("TZ", tz, 1);
        tzset();
    }
    ~TzWaechter() {
        if (alt_) setenv("TZ", alt_->c_str(), 1);
        else unsetenv("TZ");
        tzset();
    }
    TzWaechter(const TzWaechter&) = delete;
    TzWaechter& operator=(const TzWaechter&) = delete;

private:
    std::optional<std::string> alt_;
};

// The moment of a local wall time in the current TZ.
inline std::time_t Lokal(int jahr, int monat, int tag, int stunde, int minute = 0, int sekunde = 0) {
    std::tm tm{};
    tm.tm_year = jahr - 1900;
    tm.tm_mon = monat - 1;
    tm.tm_mday = tag;
    tm.tm_hour = stunde;
    tm.tm_min = minute;
    tm.tm_sec = sekunde;
    tm.tm_isdst = -1;
    return mktime(&tm);
}
