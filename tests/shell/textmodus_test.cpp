// The text mode: the window's content in reading order, and the JSON object for scripts.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <string>

#include "aufrufe.h"
#include "common/zeitzone.h"
#include "shell/textmodus.h"

namespace {

TEST(Textmodus, ZeigtDenFensterinhaltInLeseordnung) {
    // The guard has to stand before the first Lokal: the same wall time is another moment in
    // another zone, and the first output line names the zone with its offset.
    ZeitzoneWaechter tz("Europe/Berlin");
    const std::string text = Ausgabe([](std::FILE* aus) { TextAusgeben(Lokal(1996, 12, 27, 10, 30), aus); });
    // The whole text is compared, so column widths, blank lines and every decimal sign count. The
    // escapes are UTF-8 bytes, for example c3 bc for ü. The Region 50 row can be checked by hand:
    // 36 seconds a unit make 5 units in 3 minutes, 5 * 0.12 = 0.60 DM, and 100 units in an hour,
    // 12.00 DM.
    EXPECT_EQ(text, "Time zone: Europe/Berlin (UTC+01:00)\n"
                    "Tag     : Freitag \xe2\x94\x80\xe2\x94\x80> Zeit vom 27.12. bis 30.12.\n"
                    "Datum   : 27.12.1996\n"
                    "Uhrzeit : 10:30:00\n"
                    "\n"
                    "27.12. bis 30.12. \xe2\x94\x80\xe2\x94\x80> Vor- und Nachmittagstarif\n"
                    "(09:00:00 bis 17:59:59)\n"
                    "\n"
                    "TE = Preis f\xc3\xbcr eine Tarifeinheit = 0.12 DM\n"
                    "\n"
                    "City       :   150 sek/TE; 0,24 DM/(3 min); 04.80 DM/h\n"
                    "Region 50  :    36 sek/TE; 0,60 DM/(3 min); 12,00 DM/h\n"
                    "Region 200 :    36 sek/TE; 0,60 DM/(3 min); 12,00 DM/h\n"
                    "Fern       :    36 sek/TE; 0,60 DM/(3 min); 12,00 DM/h\n"
                    "\n"
                    "next change: Friday, 27.12.1996 at 18:00:00 \xe2\x86\x92 Feiertags-Freizeittarif\n");
}

TEST(Textmodus, JsonTraegtAlleFelderInUtf8) {
    ZeitzoneWaechter tz("Europe/Berlin");
    // One second before the change at 21:00, so the current period (1) and the next one (4) must
    // come out different.
    const std::string text =
        Ausgabe([](std::FILE* aus) { JsonAusgeben(Lokal(1996, 7, 1, 20, 59, 59), aus); });
    ASSERT_EQ(text.back(), '\n');
    // parse throws on malformed JSON and on bytes that are not UTF-8, which fails the test before
    // any field is read.
    const auto j = nlohmann::json::parse(text);
    EXPECT_EQ(j["tarifzeit"], 1);
    EXPECT_EQ(j["tagart"], 1);
    EXPECT_EQ(j["tag"], 1);
    EXPECT_EQ(j["monat"], 7);
    EXPECT_EQ(j["jahr"], 1996);
    EXPECT_EQ(j["wotagKurz"], "Mon");
    EXPECT_EQ(j["wotag"], "Montag");
    EXPECT_EQ(j["datum"], "01.07.1996");
    EXPECT_EQ(j["uhrzeit"], "20:59:59");
    EXPECT_EQ(j["tagArtText"], "normaler Werktag");
    // ASSERT, not EXPECT: j is const, and indexing a const array past its end is undefined. The
    // lines are the period's name, its hours, then one for each of the four zones.
    ASSERT_EQ(j["tarifZeilen"].size(), 6u);
    EXPECT_EQ(j["tarifZeilen"][0], "Freizeittarif");
    EXPECT_EQ(j["tarifZeilen"][2], ":   150 sek/TE;  0,24 DM/(3 min); 02,88 DM/h");
    EXPECT_EQ(j["naechsterWechsel"], "1996-07-01T21:00:00");
    EXPECT_EQ(j["naechsteTarifzeit"], 4);

    const auto fest =
        nlohmann::json::parse(Ausgabe([](std::FILE* aus) { JsonAusgeben(Lokal(1996, 12, 28, 22, 0), aus); }));
    EXPECT_EQ(fest["tarifZeilen"][0], "Feiertags-Mondscheintarif");
    const auto pfeil =
        nlohmann::json::parse(Ausgabe([](std::FILE* aus) { JsonAusgeben(Lokal(1996, 12, 30, 3, 0), aus); }));
    EXPECT_EQ(pfeil["tarifZeilen"][0], "27.12. bis 30.12. \xe2\x94\x80\xe2\x94\x80> Nachttarif");
}

// Nothing past the calendar's end: a change after 31.12.9999 is none, and a later moment shows
// the last second of 9999.
TEST(Textmodus, AmEndeDesKalendersKeinWechselUndKeinFuenfstelligesJahr) {
    ZeitzoneWaechter tz("Europe/Berlin");
    const std::string text = Ausgabe([](std::FILE* aus) { TextAusgeben(Lokal(9999, 12, 31, 23, 30), aus); });
    EXPECT_NE(text.find("\nnext change: none before 31.12.9999\n"), std::string::npos) << text;
    const auto j = nlohmann::json::parse(
        Ausgabe([](std::FILE* aus) { JsonAusgeben(Lokal(9999, 12, 31, 23, 30), aus); }));
    // The keys must be there and hold null. Leaving them out would not do, as operator[] on a
    // const object requires the key to exist.
    EXPECT_TRUE(j["naechsterWechsel"].is_null());
    EXPECT_TRUE(j["naechsteTarifzeit"].is_null());
    EXPECT_TRUE(j["sekundenBisWechsel"].is_null());
    EXPECT_EQ(j["tarifzeit"], 9);

    // Three hours into the year 10000. Both outputs must match those of 31.12.9999 at 23:59:59,
    // the text as a whole and the JSON in the fields below.
    const std::time_t danach = Lokal(10000, 1, 1, 3, 0);
    EXPECT_EQ(Ausgabe([&](std::FILE* aus) { TextAusgeben(danach, aus); }),
              Ausgabe([](std::FILE* aus) { TextAusgeben(Lokal(9999, 12, 31, 23, 59, 59), aus); }));
    const auto spaeter = nlohmann::json::parse(Ausgabe([&](std::FILE* aus) { JsonAusgeben(danach, aus); }));
    EXPECT_EQ(spaeter["datum"], "31.12.9999");
    EXPECT_EQ(spaeter["uhrzeit"], "23:59:59");
    EXPECT_EQ(spaeter["tagArtText"], "Sylvester");
    EXPECT_TRUE(spaeter["naechsterWechsel"].is_null());
}

} // namespace
