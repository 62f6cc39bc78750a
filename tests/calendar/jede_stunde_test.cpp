// Every hour of every day from 1996 to 2100 in Europe/Berlin, and the last second before each change
// of period or day, through the classification and the text choice, against an oracle of its own.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <string>
#include <string_view>

#include "textkatalog.h"
#include "textwahl.h"
#include "zeitwotag.h"
#include "zeitzone.h"

namespace {

using namespace std::chrono;

// ---- The oracle -----------------------------------------------------------------------------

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
        {sys_days{y / January / 1}, 802},   {sys_days{y / May / 1}, 806},
        {sys_days{y / October / 3}, 810},   {sys_days{y / December / 24}, 811},
        {sys_days{y / December / 25}, 812}, {sys_days{y / December / 26}, 813},
        {sys_days{y / December / 31}, 814}, {ostern - days{2}, 803},
        {ostern, 804},                      {ostern + days{1}, 805},
        {ostern + days{39}, 807},           {ostern + days{49}, 808},
        {ostern + days{50}, 809},
    }};
}

// The tariff table: each period, the kinds of day it applies on and its hours [von, bis).
struct Periode {
    int code;
    std::array<bool, 6> tagarten; // indexed by the day type 1 to 5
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
    std::snprintf(e.datum, sizeof e.datum, "%02u.%02u.%04d", unsigned{datum.day()},
                  unsigned{datum.month()}, int{datum.year()});
    e.wotagKurz = kurz[wt.c_encoding()];
    e.wotag = name[wt.c_encoding()];
    return e;
}

// ---- The sweep ------------------------------------------------------------------------------

TEST(Orakel, DieTariftabelleDecktJedeStundeGenauEinmal) {
    const Stundenplan plan = StundenplanBauen();
    for (int tagart = 1; tagart <= 5; ++tagart)
        for (int h = 0; h < 24; ++h)
            EXPECT_GT(plan[tagart][h], 0) << "day type " << tagart << " hour " << h;
}

// The years from 1996 to 2100 in four parts, which CTest can run side by side.
struct Jahre {
    int von, bis;
};
class JedeStunde : public ::testing::TestWithParam<Jahre> {};
INSTANTIATE_TEST_SUITE_P(Berlin, JedeStunde,
                         ::testing::Values(Jahre{1996, 2021}, Jahre{2022, 2047}, Jahre{2048, 2073},
                                           Jahre{2074, 2100}),
                         [](const auto& info) {
                             const Jahre& j = info.param;
                             return std::to_string(j.von) + "_" + std::to_string(j.bis);
                         });

TEST_P(JedeStunde, GleichDemOrakel) {
    ZeitzoneWaechter tz("Europe/Berlin");
    const Stundenplan plan = StundenplanBauen();

    // The pairs that the tariff table can produce at all.
    bool erreichbar[6][14] = {};
    for (int t = 1; t <= 5; ++t) erreichbar[1][t] = true;
    erreichbar[2][6] = erreichbar[2][7] = true;
    erreichbar[3][8] = erreichbar[3][9] = true;
    for (int t = 10; t <= 13; ++t) erreichbar[4][t] = true;
    erreichbar[5][8] = erreichbar[5][9] = true;

    // The texts of each period, looked up once.
    std::string_view tarifTexte[14][6];
    for (std::uint32_t code = 1; code <= 13; ++code)
        for (std::uint32_t k = 0; k < 6; ++k)
            tarifTexte[code][k] = KatalogTextSicht(1000 + 100 * code + k);

    // The hours at which the period or the day can change: there the second before counts too.
    bool grenze[24] = {true};
    for (int h = 1; h < 24; ++h)
        for (int tagart = 1; tagart <= 5; ++tagart)
            grenze[h] |= plan[tagart][h - 1] != plan[tagart][h];

    int jahr = 0;
    std::array<Feiertag, 13> feiertage{};
    Sommerzeit sommerzeit{};
    sys_days erwartungstag{};
    Tageserwartung e{};
    std::string_view tagArtText;
    Anzeigetexte texte{};
    int fehler = 0;

    // Classifies one moment as a refresh does and compares; gives the local hour.
    auto pruefen = [&](sys_seconds utc) {
        // At the first moments of a year the rule of the year before serves: winter time both.
        const bool sommer = utc >= sommerzeit.beginn && utc < sommerzeit.ende;
        const sys_seconds ortszeit = utc + hours{sommer ? 2 : 1}; // wall clock, counted like UTC
        const sys_days tag = floor<days>(ortszeit);
        const int h = static_cast<int>(floor<hours>(ortszeit - tag).count());
        if (tag != erwartungstag) {
            if (const int j = int{year_month_day{tag}.year()}; j != jahr) {
                jahr = j;
                sommerzeit = SommerzeitDesJahres(jahr);
                feiertage = FeiertageDesJahres(jahr);
            }
            e = TagErwarten(erwartungstag = tag, feiertage);
            tagArtText = KatalogTextSicht(e.tagArtTextId);
        }
        const int tarifzeit = plan[e.tagart][h];

        // The texts are blanked first, so that a text kept from before cannot pass.
        texte.tagArtText[0] = '\0';
        for (auto& zeile : texte.tarifZeilen) zeile[0] = '\0';
        v = ZeitWoTag(system_clock::to_time_t(utc));
        TexteWaehlen(v, u, texte);

        bool gut = v.tagart <= 5 && v.tarifzeit <= 13 && erreichbar[v.tagart][v.tarifzeit];
        gut = gut && v.tagart == e.tagart && v.tarifzeit == tarifzeit;
        gut = gut && std::string_view(v.datum) == e.datum && std::string_view(v.wotag) == e.wotag &&
              std::string_view(v.wotagKurz) == e.wotagKurz;
        gut = gut && std::string_view(texte.tagArtText) == tagArtText;
        for (int k = 0; k < 6; ++k)
            gut = gut && std::string_view(texte.tarifZeilen[k]) == tarifTexte[tarifzeit][k];
        if (!gut && ++fehler <= 10) {
            ADD_FAILURE() << "at " << system_clock::to_time_t(utc) << " (local " << e.datum << ", "
                          << h << " h) expected (" << e.tagart << ", " << tarifzeit << ") "
                          << e.wotag << " text " << e.tagArtTextId << ", got (" << int{v.tagart}
                          << ", " << int{v.tarifzeit} << ") " << v.datum << ' ' << v.wotag << " \""
                          << texte.tagArtText << "\" / \"" << texte.tarifZeilen[0] << '"';
        }
        return h;
    };

    // Every full hour of local time is a full hour of UTC, as the offsets are whole hours, so
    // stepping through UTC hours meets every local hh:00:00, the skipped and repeated hours of
    // daylight saving included; one second earlier is the local hh:59:59 before it.
    const sys_seconds anfang = sys_days{year{GetParam().von} / January / 1} - hours{1};
    const sys_seconds ende = sys_days{year{GetParam().bis + 1} / January / 1} - hours{1};
    for (sys_seconds stunde = anfang; stunde < ende && fehler < 10; stunde += hours{1})
        if (grenze[pruefen(stunde)]) pruefen(stunde - seconds{1});
    EXPECT_EQ(fehler, 0);
}

} // namespace
