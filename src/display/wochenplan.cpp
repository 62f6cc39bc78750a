// The week overview's data, built on the clock's own classification: each day walked from its
// first second from one period change to the next, cut at midnight.
#include "display/wochenplan.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "calendar/wechsel.h"
#include "display/textwahl.h"

namespace {

using namespace std::chrono;

sys_days LokalesDatum(std::time_t moment) {
    std::tm t{};
    localtime_r(&moment, &t);
    return sys_days{year{t.tm_year + 1900} / (t.tm_mon + 1) / t.tm_mday};
}

// The first second of a local date: midnight, or the first moment after it where a time-zone
// change skips midnight.
std::time_t Tagesbeginn(sys_days datum) {
    const year_month_day ymd{datum};
    std::tm t{};
    t.tm_year = int{ymd.year()} - 1900;
    t.tm_mon = static_cast<int>(unsigned{ymd.month()}) - 1;
    t.tm_mday = static_cast<int>(unsigned{ymd.day()});
    t.tm_isdst = -1;
    std::time_t beginn = mktime(&t);
    // mktime may place a skipped midnight an hour early, on the day before.
    while (LokalesDatum(beginn) < datum) beginn += 60;
    return beginn;
}

void TagBerechnen(sys_days datum, Plantag& tag) {
    tag.beginn = Tagesbeginn(datum);
    tag.ende = Tagesbeginn(datum + days{1});
    tag.status = ZeitStatus{};
    Klassifizieren(tag.beginn, tag.status);
    Anzeigetexte texte{};
    TexteWaehlen(tag.status, tag.status, texte);
    std::copy(std::begin(texte.tagArtText), std::end(texte.tagArtText), tag.tagArtText);
    tag.streckenAnzahl = 0;
    for (std::time_t von = tag.beginn; von < tag.ende && tag.streckenAnzahl < kStreckenMax;) {
        ZeitStatus s{};
        const std::uint8_t tarifzeit = Klassifizieren(von, s).tarifzeit;
        std::time_t bis = std::min(NaechsterWechsel(von).wann, tag.ende);
        if (bis <= von) bis = tag.ende; // no change found ahead: the period holds to midnight
        tag.strecken[tag.streckenAnzahl++] = {von, bis, tarifzeit};
        von = bis;
    }
}

} // namespace

Wochenplan WochenplanBerechnen(std::time_t moment, int wochen) {
    const sys_days heute = LokalesDatum(moment);
    const sys_days montag = heute - (weekday{heute} - Monday) + weeks{wochen};
    Wochenplan plan;
    for (int i = 0; i < 7; ++i) TagBerechnen(montag + days{i}, plan.tage[i]);
    return plan;
}

void UhrzeitText(std::time_t moment, const Plantag& tag, char* ziel) {
    if (moment >= tag.ende) {
        std::snprintf(ziel, 6, "24:00");
        return;
    }
    std::tm t{};
    localtime_r(&moment, &t);
    const unsigned stunde = static_cast<unsigned>(t.tm_hour) % 24,
                   minute = static_cast<unsigned>(t.tm_min) % 60;
    std::snprintf(ziel, 6, "%02u:%02u", stunde, minute);
}

Preisstufen PreisstufenVon(Zone zone) {
    Preisstufen p{};
    for (std::uint8_t tz = 1; tz <= 13; ++tz) {
        const std::int32_t h = ZonenZahlen(tz, zone).halbeSekundenProTE;
        if (std::find(p.halbeProTE, p.halbeProTE + p.anzahl, h) == p.halbeProTE + p.anzahl)
            p.halbeProTE[p.anzahl++] = h;
    }
    // A longer unit is a cheaper minute.
    std::sort(p.halbeProTE, p.halbeProTE + p.anzahl, [](auto a, auto b) { return a > b; });
    return p;
}

int PreisstufeVon(Zone zone, std::uint8_t tarifzeit) {
    const Preisstufen p = PreisstufenVon(zone);
    const std::int32_t h = ZonenZahlen(tarifzeit, zone).halbeSekundenProTE;
    return static_cast<int>(std::find(p.halbeProTE, p.halbeProTE + p.anzahl, h) - p.halbeProTE);
}

std::int32_t ZehntelpfennigProMinute(std::int32_t halbeProTE) {
    // 12 pfennigs per unit, 120 half-seconds per minute: 14400 tenths of a pfennig per half-second.
    return (2 * 14400 + halbeProTE) / (2 * halbeProTE);
}
