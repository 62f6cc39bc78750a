// Every hour of every day from 1996 to 2100 in Europe/Berlin, and the last second before each change
// of period or day, through the classification and the text choice, against an oracle of its own.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <string>
#include <string_view>

#include "basis/textkatalog.h"
#include "calendar/zeitwotag.h"
#include "common/tariforakel.h"
#include "common/zeitzone.h"
#include "tarif/tariftext.h"
#include "tarif/textwahl.h"

namespace {

using namespace std::chrono;
using namespace orakel;

// ---- The sweep ------------------------------------------------------------------------------

TEST(Orakel, DieTariftabelleDecktJedeStundeGenauEinmal) {
    const Stundenplan plan = StundenplanBauen();
    for (int tagart = 1; tagart <= 5; ++tagart)
        for (int h = 0; h < 24; ++h) EXPECT_GT(plan[tagart][h], 0) << "day type " << tagart << " hour " << h;
}

// The years from 1996 to 2100 in four parts, which CTest can run side by side.
struct Jahre {
    int von, bis;
};
class JedeStunde : public ::testing::TestWithParam<Jahre> {};
INSTANTIATE_TEST_SUITE_P(Berlin, JedeStunde,
                         ::testing::Values(Jahre{1996, 2021}, Jahre{2022, 2047}, Jahre{2048, 2073},
                                           Jahre{2074, 2100}),
                         [](const auto& fall) {
                             const Jahre& j = fall.param;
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
    for (std::uint8_t code = 1; code <= kTarifzeiten; ++code)
        for (std::uint32_t k = 0; k < kTarifzeilen; ++k) tarifTexte[code][k] = TarifText(code, k);

    // The hours at which the period or the day can change: there the second before counts too.
    bool grenze[24] = {true};
    for (int h = 1; h < 24; ++h)
        for (int tagart = 1; tagart <= 5; ++tagart) grenze[h] |= plan[tagart][h - 1] != plan[tagart][h];

    Berlin berlin;
    int fehler = 0;

    // Classifies one moment as a refresh does and compares; gives the local hour.
    auto pruefen = [&](sys_seconds utc) {
        const Berlin::Erwartung erwartung = berlin.Fuer(utc);
        const Tageserwartung& e = *erwartung.tag;
        const int h = erwartung.stunde;
        const int tarifzeit = erwartung.tarifzeit;
        const std::string_view tagArtText = KatalogTextSicht(e.tagArtTextId);

        // From blank texts, so that a text kept from before cannot pass.
        const Anzeigestand stand = AnzeigeBerechnen(system_clock::to_time_t(utc), Anzeigestand{});
        const ZeitStatus& v = stand.status;
        const Anzeigetexte& texte = stand.texte;

        bool gut = v.tagart <= 5 && v.tarifzeit <= 13 && erreichbar[v.tagart][v.tarifzeit];
        gut = gut && v.tagart == e.tagart && v.tarifzeit == tarifzeit;
        gut = gut && std::string_view(v.datum) == e.datum && std::string_view(v.wotag) == e.wotag &&
              std::string_view(v.wotagKurz) == e.wotagKurz;
        gut = gut && std::string_view(texte.tagArtText) == tagArtText;
        for (int k = 0; k < 6; ++k)
            gut = gut && std::string_view(texte.tarifZeilen[k]) == tarifTexte[tarifzeit][k];
        if (!gut && ++fehler <= 10) {
            ADD_FAILURE() << "at " << system_clock::to_time_t(utc) << " (local " << e.datum << ", " << h
                          << " h) expected (" << e.tagart << ", " << tarifzeit << ") " << e.wotag << " text "
                          << e.tagArtTextId << ", got (" << int{v.tagart} << ", " << int{v.tarifzeit} << ") "
                          << v.datum << ' ' << v.wotag << " \"" << texte.tagArtText << "\" / \""
                          << texte.tarifZeilen[0] << '"';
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
