// The week overview's data, built on the clock's own classification: each day walked from its
// first second from one period change to the next, cut at midnight.
#include "tarif/wochenplan.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "calendar/wechsel.h"
#include "tarif/tariftext.h"
#include "tarif/textwahl.h"

namespace {

using namespace std::chrono;

sys_days LokalesDatum(Augenblick moment) {
    std::tm t{};
    Ortszeit(moment, t);
    return sys_days{year{t.tm_year + 1900} / (t.tm_mon + 1) / t.tm_mday};
}

constexpr sys_days ersterTag = sys_days{year{1583} / January / 1};
constexpr sys_days letzterTag = sys_days{year{kLetztesJahr} / December / 31};

// The date with its weekday as a struct tm, at midnight.
std::tm TmVon(sys_days datum) {
    const year_month_day ymd{datum};
    std::tm t{};
    t.tm_year = int{ymd.year()} - 1900;
    t.tm_mon = static_cast<int>(unsigned{ymd.month()}) - 1;
    t.tm_mday = static_cast<int>(unsigned{ymd.day()});
    t.tm_wday = static_cast<int>(weekday{datum}.c_encoding());
    return t;
}

// The first second whose local date is datum or later: midnight, the first moment after it where
// a time-zone change skips midnight (at whatever second: 00:06:32), or where the zone skips the
// whole date, the first second of the next one. A search over the seconds of four days around
// the date's noon.
Augenblick Tagesbeginn(sys_days datum) {
    std::tm t = TmVon(datum);
    t.tm_hour = 12;
    t.tm_isdst = -1;
    const Augenblick mittag = AugenblickVon(t);
    constexpr Augenblick zweiTage = Augenblick{2} * 86400;
    Augenblick davor = mittag - zweiTage, ab = mittag + zweiTage; // a date before, one at or after
    while (ab - davor > 1) {
        const Augenblick mitte = davor + (ab - davor) / 2;
        (LokalesDatum(mitte) < datum ? davor : ab) = mitte;
    }
    return ab;
}

// The classification of a date no moment has (the zone skipped it): its own weekday and date.
ZeitStatus OhneMoment(sys_days datum) { return Einordnen(TmVon(datum)).status; }

void TagBerechnen(sys_days datum, Plantag& tag) {
    tag.beginn = Tagesbeginn(datum);
    tag.ende = Tagesbeginn(datum + days{1});
    tag.status = ZeitStatus{};
    tag.streckenAnzahl = 0;
    // A skipped date (Samoa went from 29 to 31 December 2011) keeps its column, with no stretches;
    // so do the days of a week beyond the calendar's range.
    const bool ohneZeit = LokalesDatum(tag.beginn) != datum || datum < ersterTag || datum > letzterTag;
    if (ohneZeit) {
        tag.status = OhneMoment(datum);
        tag.ende = tag.beginn;
    } else {
        Klassifizieren(tag.beginn, tag.status);
    }
    Anzeigetexte texte{};
    TexteWaehlen(tag.status, tag.status, texte);
    std::copy(std::begin(texte.tagArtText), std::end(texte.tagArtText), tag.tagArtText);
    if (datum < ersterTag || datum > letzterTag) tag.tagArtText[0] = '\0'; // no tariff out there
    for (Augenblick von = tag.beginn; von < tag.ende && tag.streckenAnzahl < kStreckenMax;) {
        ZeitStatus s{};
        const std::uint8_t tarifzeit = Klassifizieren(von, s).tarifzeit;
        Augenblick bis = std::min(NaechsterWechsel(von).wann, tag.ende);
        if (bis <= von) bis = tag.ende; // no change found ahead: the period holds to midnight
        tag.strecken[tag.streckenAnzahl++] = {von, bis, tarifzeit};
        von = bis;
    }
}

sys_days MontagDerWoche(Augenblick moment, int wochen) {
    const sys_days heute = LokalesDatum(moment);
    return heute - (weekday{heute} - Monday) + weeks{wochen};
}

} // namespace

int WochenImBereich(Augenblick moment, int wochen) {
    const sys_days diese = MontagDerWoche(moment, 0);
    const sys_days ersterMontag = ersterTag - (weekday{ersterTag} - Monday);
    const sys_days letzterMontag = letzterTag - (weekday{letzterTag} - Monday);
    const auto frueheste = static_cast<int>((ersterMontag - diese).count() / 7);
    const auto spaeteste = static_cast<int>((letzterMontag - diese).count() / 7);
    return std::clamp(wochen, frueheste, spaeteste);
}

Wochenplan WochenplanBerechnen(Augenblick moment, int wochen) {
    const sys_days montag = MontagDerWoche(moment, wochen);
    Wochenplan plan;
    for (int i = 0; i < 7; ++i) TagBerechnen(montag + days{i}, plan.tage[i]);
    return plan;
}

void UhrzeitText(Augenblick moment, const Plantag& tag, char* ziel) {
    if (moment >= tag.ende) {
        std::snprintf(ziel, kUhrzeitTextGroesse, "24:00");
        return;
    }
    std::tm t{};
    Ortszeit(moment, t);
    const unsigned stunde = static_cast<unsigned>(t.tm_hour) % 24,
                   minute = static_cast<unsigned>(t.tm_min) % 60,
                   sekunde = static_cast<unsigned>(t.tm_sec) % 60;
    // Cut, never rounded: a day that begins at 00:06:32 does not begin at 00:07.
    if (sekunde == 0)
        std::snprintf(ziel, kUhrzeitTextGroesse, "%02u:%02u", stunde, minute);
    else
        std::snprintf(ziel, kUhrzeitTextGroesse, "%02u:%02u:%02u", stunde, minute, sekunde);
}

Preisstufen PreisstufenVon(Zone zone) {
    Preisstufen p{};
    for (std::uint8_t tz = 1; tz <= kTarifzeiten; ++tz) {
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
