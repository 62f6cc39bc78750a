// An oracle of the tariff clock for Europe/Berlin, written apart from the clock's code: its own
// Easter computation (the epact method, on <chrono> dates), its own holiday list, the tariff
// table by period, and the EU rule of daylight saving. Tests compare the clock with it.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>

namespace orakel {

using namespace std::chrono;

// Easter Sunday by the epact method of Lilius and Clavius (Knuth's Algorithm E): the Paschal
// full moon from the golden number and the solar and lunar corrections, then the next Sunday.
sys_days Ostersonntag(int jahr) {
    const int goldeneZahl = jahr % 19 + 1;
    const int jahrhundert = jahr / 100 + 1;
    const int schaltkorrektur = 3 * jahrhundert / 4 - 12;
    const int mondkorrektur = (8 * jahrhundert + 5) / 25 - 5;
    const int sonntagszahl = 5 * jahr / 4 - schaltkorrektur - 10;
    int epakte = (11 * goldeneZahl + 20 + mondkorrektur - schaltkorrektur) % 30;
    if ((epakte == 25 && goldeneZahl > 11) || epakte == 24) ++epakte;
    int vollmond = 44 - epakte; // day of March, possibly beyond 31
    if (vollmond < 21) vollmond += 30;
    const int ostern = vollmond + 7 - (sonntagszahl + vollmond) % 7;
    return sys_days{year{jahr} / March / 1} + days{ostern - 1};
}

// The catalogue ids of the kinds of day.
constexpr std::uint32_t idWerktag = 800, idWochenende = 801, idZwischenDenFeiertagen = 815;

struct Feiertag {
    sys_days datum;
    std::uint32_t textId;
};

// The public holidays of a year; the movable ones come last, so that where a movable one falls on a
// fixed one (Ascension on 1 May) its name wins.
std::array<Feiertag, 13> FeiertageDesJahres(int jahr) {
    const year y{jahr};
    const sys_days ostern = Ostersonntag(jahr);
    return {{
        {sys_days{y / January / 1}, 802},
        {sys_days{y / May / 1}, 806},
        {sys_days{y / October / 3}, 810},
        {sys_days{y / December / 24}, 811},
        {sys_days{y / December / 25}, 812},
        {sys_days{y / December / 26}, 813},
        {sys_days{y / December / 31}, 814},
        {ostern - days{2}, 803},
        {ostern, 804},
        {ostern + days{1}, 805},
        {ostern + days{39}, 807},
        {ostern + days{49}, 808},
        {ostern + days{50}, 809},
    }};
}

// The tariff table: each period, the kinds of day it applies on and its hours [von, bis).
struct Periode {
    int code;
    std::array<bool, 6> tagarten;              // indexed by the day type 1 to 5
    std::array<std::array<int, 2>, 2> stunden; // up to two ranges; {0, 0} is none
};
constexpr bool N = false, J = true;
constexpr Periode tarifTabelle[] = {
    {1, {N, J, N, N, N, N}, {{{5, 9}, {18, 21}}}},  // Freizeittarif
    {2, {N, J, N, N, N, N}, {{{9, 12}, {0, 0}}}},   // Vormittagstarif
    {3, {N, J, N, N, N, N}, {{{12, 18}, {0, 0}}}},  // Nachmittagstarif
    {4, {N, J, N, N, N, N}, {{{21, 24}, {0, 2}}}},  // Mondscheintarif
    {5, {N, J, N, N, N, N}, {{{2, 5}, {0, 0}}}},    // Nachttarif
    {6, {N, N, J, N, N, N}, {{{5, 21}, {0, 0}}}},   // Wochenend-Freizeittarif
    {7, {N, N, J, N, N, N}, {{{21, 24}, {0, 5}}}},  // Wochenend-Mondscheintarif
    {8, {N, N, N, J, N, J}, {{{5, 21}, {0, 0}}}},   // Feiertags-Freizeittarif
    {9, {N, N, N, J, N, J}, {{{21, 24}, {0, 5}}}},  // Feiertags-Mondscheintarif
    {10, {N, N, N, N, J, N}, {{{5, 9}, {18, 21}}}}, // Feiertags-Freizeittarif, 27.-30.12.
    {11, {N, N, N, N, J, N}, {{{9, 18}, {0, 0}}}},  // Vor- und Nachmittagstarif, 27.-30.12.
    {12, {N, N, N, N, J, N}, {{{21, 24}, {0, 2}}}}, // Feiertags-Mondscheintarif, 27.-30.12.
    {13, {N, N, N, N, J, N}, {{{2, 5}, {0, 0}}}},   // Nachttarif, 27.-30.12.
};

// The period of each day type and hour, built from the table; 0 where no period or more than one
// claims the hour, which the test rejects before the sweep.
using Stundenplan = std::array<std::array<int, 24>, 6>;
Stundenplan StundenplanBauen() {
    Stundenplan plan{};
    for (const Periode& p : tarifTabelle)
        for (int tagart = 1; tagart <= 5; ++tagart)
            if (p.tagarten[tagart])
                for (const auto& [von, bis] : p.stunden)
                    for (int h = von; h < bis; ++h) plan[tagart][h] = plan[tagart][h] ? -1 : p.code;
    return plan;
}

// Daylight saving in Germany since 1996 by the EU rule: from 01:00 UTC on the last Sunday of
// March to 01:00 UTC on the last Sunday of October. The zone database agrees up to 2100.
struct Sommerzeit {
    sys_seconds beginn, ende;
};
Sommerzeit SommerzeitDesJahres(int jahr) {
    return {sys_days{year{jahr} / March / Sunday[last]} + hours{1},
            sys_days{year{jahr} / October / Sunday[last]} + hours{1}};
}

// What the clock must show on one local day.
struct Tageserwartung {
    int tagart;
    std::uint32_t tagArtTextId;
    char datum[16];
    const char* wotagKurz;
    const char* wotag;
};

Tageserwartung TagErwarten(sys_days tag, const std::array<Feiertag, 13>& feiertage) {
    static constexpr const char* kurz[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static constexpr const char* name[] = {"Sonntag",    "Montag",  "Dienstag", "Mittwoch",
                                           "Donnerstag", "Freitag", "Samstag"};
    const year_month_day datum{tag};
    const weekday wt{tag};
    const bool wochenende = wt == Saturday || wt == Sunday;
    Tageserwartung e{};
    e.tagart = wochenende ? 2 : 1;
    e.tagArtTextId = wochenende ? idWochenende : idWerktag;
    for (const Feiertag& f : feiertage) {
        if (f.datum == tag) {
            e.tagart = 3;
            e.tagArtTextId = f.textId;
        }
    }
    if (datum.month() == December && datum.day() >= 27d && datum.day() <= 30d) {
        e.tagart = wochenende ? 5 : 4;
        e.tagArtTextId = idZwischenDenFeiertagen;
    }
    std::snprintf(e.datum, sizeof e.datum, "%02u.%02u.%04d", unsigned{datum.day()}, unsigned{datum.month()},
                  int{datum.year()});
    e.wotagKurz = kurz[wt.c_encoding()];
    e.wotag = name[wt.c_encoding()];
    return e;
}

// What the clock must show at one moment.
struct Erwartung {
    const Tageserwartung* tag;
    int tarifzeit;
    int stunde; // the local hour
};

// What the clock must show at a local wall-clock time (counted like UTC), in any zone. Keeps the
// year's holidays and the day's expectation from one call to the next, so a walk stays cheap.
class Wanduhr {
public:
    Wanduhr() : plan_(StundenplanBauen()) {}

    Erwartung Fuer(sys_seconds ortszeit) {
        const sys_days tag = floor<days>(ortszeit);
        const int h = static_cast<int>(floor<hours>(ortszeit - tag).count());
        if (tag != erwartungstag_) {
            if (const int j = int{year_month_day{tag}.year()}; j != jahr_) {
                jahr_ = j;
                feiertage_ = FeiertageDesJahres(jahr_);
            }
            tag_ = TagErwarten(erwartungstag_ = tag, feiertage_);
        }
        return {&tag_, plan_[tag_.tagart][h], h};
    }

    const Stundenplan& Plan() const { return plan_; }

private:
    Stundenplan plan_;
    int jahr_ = 0;
    std::array<Feiertag, 13> feiertage_{};
    sys_days erwartungstag_{};
    Tageserwartung tag_{};
};

// What the clock must show at one moment in Europe/Berlin.
class Berlin {
public:
    using Erwartung = orakel::Erwartung;

    Erwartung Fuer(sys_seconds utc) {
        // The change-over moments are UTC moments, so the UTC year picks the rule, also at the
        // first call and in the first hours of a local year.
        if (const int j = int{year_month_day{floor<days>(utc)}.year()}; j != sommerJahr_) {
            sommerJahr_ = j;
            sommerzeit_ = SommerzeitDesJahres(j);
        }
        const bool sommer = utc >= sommerzeit_.beginn && utc < sommerzeit_.ende;
        return wanduhr_.Fuer(utc + hours{sommer ? 2 : 1}); // wall clock, counted like UTC
    }

    const Stundenplan& Plan() const { return wanduhr_.Plan(); }

private:
    Wanduhr wanduhr_;
    int sommerJahr_ = 0;
    Sommerzeit sommerzeit_{};
};

} // namespace orakel
