// Tests of the help book Zonaklok.INF: it is a book, drawable, and says what the clock does.
#include "befehlszeile.h"
#include "buch.h"
#include "buchsuche.h"
#include "cp437.h"
#include "textkatalog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>

namespace {

class Hilfebuch : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::string fehler;
        ASSERT_TRUE(DateiLesen(ZK_HILFEBUCH, inhalt, fehler)) << fehler;
        ASSERT_TRUE(BuchLesen(inhalt, buch, fehler)) << fehler;
        for (const Block& b : buch.bloecke) text += b.text + "\n";
    }

    // Whether a text of the catalogue (code page 437) stands in the book as it is.
    static bool Enthaelt(std::string_view cp437) {
        return text.find(Cp437ZuUtf8(cp437)) != std::string::npos;
    }

    static inline std::string inhalt;
    static inline Buch buch;
    static inline std::string text; // every block, one per line
};

TEST_F(Hilfebuch, TitelUndGliederung) {
    EXPECT_EQ(buch.titel, "Zonaklok - Hilfe");
    std::vector<std::string> ueberschriften;
    for (const Block& b : buch.bloecke)
        if (b.art == Blockart::Ueberschrift) ueberschriften.push_back(b.text);
    EXPECT_EQ(ueberschriften, (std::vector<std::string>{
                                  "Zonaklok", "Was das Fenster zeigt", "Die Arten von Tagen",
                                  "Die dreizehn Tarifzeiten", "Die vier Entfernungszonen",
                                  "TE: die Tarifeinheit", "Tasten und Kn\xC3\xB6pfe",
                                  "Aufruf auf der Kommandozeile"}));
}

// The windows draw in code page 437: a character it lacks would show as '?'.
TEST_F(Hilfebuch, JedesZeichenIstDarstellbar) {
    const std::string gezeichnet = Utf8ZuCp437(inhalt);
    EXPECT_EQ(std::count(gezeichnet.begin(), gezeichnet.end(), '?'),
              std::count(inhalt.begin(), inhalt.end(), '?'));
}

TEST_F(Hilfebuch, ArtenVonTagenUndJederFeiertag) {
    for (std::uint32_t id = 800; id <= 815; ++id)
        EXPECT_TRUE(Enthaelt(KatalogTextSicht(id))) << "day text " << id;
    for (const char* datum : {"01.01.", "01.05.", "03.10.", "24.12.", "25.12.", "26.12.", "31.12."})
        EXPECT_NE(text.find(datum), std::string::npos) << datum;
    for (const char* abstand : {"- 2 Tage", "+ 1 Tag", "+ 39 Tage", "+ 49 Tage", "+ 50 Tage"})
        EXPECT_NE(text.find(abstand), std::string::npos) << abstand;
}

TEST_F(Hilfebuch, DreizehnTarifzeitenMitStundenUndZonen) {
    const char* zonen[] = {"City      ", "Region 50 ", "Region 200", "Fern      "};
    for (std::uint32_t n = 1; n <= 13; ++n) {
        const std::uint32_t block = 1000 + 100 * n;
        EXPECT_TRUE(Enthaelt(KatalogTextSicht(block))) << "name of " << n;
        EXPECT_TRUE(Enthaelt(KatalogTextSicht(block + 1))) << "hours of " << n;
        EXPECT_NE(text.find("Tarifzeit " + std::to_string(n) + ","), std::string::npos) << n;
        for (std::uint32_t k = 0; k < 4; ++k)
            EXPECT_TRUE(Enthaelt(zonen[k] + std::string(KatalogTextSicht(block + 2 + k))))
                << "zone line " << block + 2 + k;
    }
}

TEST_F(Hilfebuch, TeTastenKnoepfeUndOptionen) {
    EXPECT_TRUE(Enthaelt(KatalogTextSicht(900)));
    EXPECT_NE(text.find("0,12 DM"), std::string::npos);
    for (const char* wort : {"Tarifeinheit", "\xC2\xBB" "Fenster schlie\xC3\x9F" "en\xC2\xAB",
                             "\xC2\xBB\xC3\x9C" "ber Zonaklok\xC2\xAB", "Eingabetaste",
                             "Ziffernblocks", "Esc", "Bild auf", "Pos1", "Mausrad", "BOOKSHELF"})
        EXPECT_NE(text.find(wort), std::string::npos) << wort;
    // Every option that zonaklok --help names has a list item of its own.
    const auto erklaert = [](const std::string& option) {
        return std::any_of(buch.bloecke.begin(), buch.bloecke.end(), [&](const Block& b) {
            return b.art == Blockart::Punkt &&
                   (b.text.starts_with(option + ":") || b.text.starts_with(option + " "));
        });
    };
    const std::string hilfe = Hilfetext();
    const std::regex option("--[a-z]+");
    int anzahl = 0;
    for (auto it = std::sregex_iterator(hilfe.begin(), hilfe.end(), option);
         it != std::sregex_iterator(); ++it, ++anzahl)
        EXPECT_TRUE(erklaert(it->str())) << it->str();
    EXPECT_GE(anzahl, 8);
}

} // namespace
