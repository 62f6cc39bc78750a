// Tests of the help books Zonaklok.INF and Zonaklok.en.INF: each is a book without a warning,
// drawable, its links lead somewhere, and it says what the clock does and shows.
#include "basis/cp437.h"
#include "basis/textkatalog.h"
#include "shell/befehlszeile.h"
#include "tarif/tariftext.h"
#include "viewer/buch.h"
#include "viewer/buchsuche.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

// What differs between the two books.
struct Sprachfassung {
    const char* name;
    const char* pfad;
    const char* titel;
    std::vector<std::string> kapitel;
    const char* tarifzeit;          // how a period's paragraph begins: "Tarifzeit 3," / "Period 3,"
    const char* anmerkungen;        // the chapter of notes on the tariff data
    std::vector<std::string> worte; // the keys, buttons and places a reader looks for
    const char* zitatAuf;           // the marks around a quoted text of the clock
    const char* zitatZu;
};

const std::vector<Sprachfassung>& Fassungen() {
    static const std::vector<Sprachfassung> fassungen = {
        {"Deutsch",
         ZK_HILFEBUCH,
         "Zonaklok - Hilfe",
         {"Inhalt", "Zonaklok", "Was das Fenster zeigt", "Die Arten von Tagen", "Die dreizehn Tarifzeiten",
          "Die vier Entfernungszonen", "TE: die Tarifeinheit", "Was ein Gespräch kostet",
          "Wann telefonieren?", "Der Gebührenzähler", "Die Wochenübersicht", "Anmerkungen zu den Tarifdaten",
          "Tasten und Knöpfe", "Aufruf auf der Kommandozeile"},
         "Tarifzeit ",
         "Anmerkungen zu den Tarifdaten",
         {"Tarifeinheit", "»Fenster schließen«", "»Über Zonaklok«", "Eingabetaste", "Ziffernblocks", "Esc",
          "Bild auf", "Pos1", "Mausrad", "BOOKSHELF", "Bildlaufleiste", "Schieber", "Strg+F", "F3",
          "Rücktaste", "Alt+Pfeil nach links", "Zonaklok.en.INF", "LC_MESSAGES"},
         "»",
         "«"},
        {"English",
         ZK_HILFEBUCH_EN,
         "Zonaklok - Help",
         {"Contents", "Zonaklok", "What the window shows", "The kinds of day", "The thirteen tariff periods",
          "The four distance zones", "TE: the charge unit", "What a call costs", "When to call",
          "The call meter", "The week overview", "Notes on the tariff data", "Keys and buttons",
          "Calling it from the command line"},
         "Period ",
         "Notes on the tariff data",
         {"charge unit", "\"Fenster schließen\"", "\"Über Zonaklok\"", "Enter key", "numeric keypad", "Esc",
          "Page Up", "Home", "Mouse wheel", "BOOKSHELF", "scroll bar", "thumb", "Ctrl+F", "F3", "Backspace",
          "Alt+Left", "Zonaklok.en.INF", "LC_MESSAGES"},
         "\"",
         "\""},
    };
    return fassungen;
}

void PrintTo(const Sprachfassung& f, std::ostream* os) { *os << f.name; }

class Hilfebuch : public ::testing::TestWithParam<Sprachfassung> {
protected:
    void SetUp() override {
        const Sprachfassung& f = GetParam();
        std::string fehler;
        ASSERT_TRUE(DateiLesen(f.pfad, inhalt, fehler)) << fehler;
        ASSERT_TRUE(BuchLesen(inhalt, buch, fehler)) << fehler;
        for (const Block& b : buch.bloecke) text += b.text + "\n";
    }

    // Whether a text of the catalogue (code page 437) stands in the book as it is.
    bool Enthaelt(std::string_view cp437) const { return text.find(Cp437ZuUtf8(cp437)) != std::string::npos; }

    // The blocks of the chapter with the heading, up to the next chapter.
    std::string Kapitel(const std::string& titel) const {
        std::string kapitel;
        bool drin = false;
        for (const Block& b : buch.bloecke) {
            if (b.art == Blockart::Ueberschrift) drin = b.text == titel;
            if (drin) kapitel += b.text + "\n";
        }
        return kapitel;
    }

    std::string inhalt;
    Buch buch;
    std::string text; // every block, one per line
};

TEST_P(Hilfebuch, TitelUndGliederung) {
    EXPECT_EQ(buch.titel, GetParam().titel);
    std::vector<std::string> ueberschriften;
    for (const Block& b : buch.bloecke)
        if (b.art == Blockart::Ueberschrift) ueberschriften.push_back(b.text);
    EXPECT_EQ(ueberschriften, GetParam().kapitel);
}

// No warning: every link leads to a heading, no name is given twice. The contents come first and
// lead to every chapter.
TEST_P(Hilfebuch, VerweiseFuehrenZuUeberschriften) {
    EXPECT_TRUE(buch.warnungen.empty()) << buch.warnungen.front();
    std::size_t verweise = 0;
    for (const Block& b : buch.bloecke)
        for (const Verweis& v : b.verweise) {
            ++verweise;
            ASSERT_LT(v.ziel, buch.bloecke.size());
            const Blockart art = buch.bloecke[v.ziel].art;
            EXPECT_TRUE(art == Blockart::Ueberschrift || art == Blockart::Unterueberschrift) << b.text;
        }
    EXPECT_GT(verweise, 30u);
    std::set<std::size_t> kapitel, imInhalt;
    for (std::size_t i = 1; i < buch.bloecke.size(); ++i)
        if (buch.bloecke[i].art == Blockart::Ueberschrift) kapitel.insert(i);
    ASSERT_EQ(buch.bloecke[0].art, Blockart::Ueberschrift);
    for (std::size_t i = 1; buch.bloecke[i].art == Blockart::Punkt; ++i) {
        ASSERT_EQ(buch.bloecke[i].verweise.size(), 1u);
        imInhalt.insert(buch.bloecke[i].verweise[0].ziel);
    }
    EXPECT_EQ(imInhalt, kapitel);
    // The two books have the same names, so a link means the same place in both.
    std::vector<std::string> namen;
    for (const Block& b : buch.bloecke)
        if (!b.name.empty()) namen.push_back(b.name);
    EXPECT_EQ(namen, (std::vector<std::string>{
                         "inhalt", "zonaklok",    "fenster", "tage",   "tarifzeiten", "tz1", "tz2",
                         "tz3",    "tz4",         "tz5",     "tz6",    "tz7",         "tz8", "tz9",
                         "tz10",   "tz11",        "tz12",    "tz13",   "zonen",       "te",  "kosten",
                         "wann",   "anmerkungen", "tasten",  "aufruf", "hilfebuch"}));
}

// The windows draw in code page 437: a character it lacks would show as '?'.
TEST_P(Hilfebuch, JedesZeichenIstDarstellbar) {
    const std::string gezeichnet = Utf8ZuCp437(inhalt);
    EXPECT_EQ(std::count(gezeichnet.begin(), gezeichnet.end(), '?'),
              std::count(inhalt.begin(), inhalt.end(), '?'));
}

TEST_P(Hilfebuch, ArtenVonTagenUndJederFeiertag) {
    for (std::uint32_t id = 800; id <= 815; ++id)
        EXPECT_TRUE(Enthaelt(KatalogTextSicht(id))) << "day text " << id;
    for (const char* datum : {"01.01.", "01.05.", "03.10.", "24.12.", "25.12.", "26.12.", "31.12."})
        EXPECT_NE(text.find(datum), std::string::npos) << datum;
    const bool deutsch = std::string(GetParam().name) == "Deutsch";
    for (const char* abstand : {"- 2 ", "+ 1 ", "+ 39 ", "+ 49 ", "+ 50 "})
        EXPECT_NE(text.find(std::string(abstand) + (deutsch ? "Tag" : "day")), std::string::npos) << abstand;
}

TEST_P(Hilfebuch, DreizehnTarifzeitenMitStundenUndZonen) {
    const char* zonen[] = {"City      ", "Region 50 ", "Region 200", "Fern      "};
    for (std::uint8_t n = 1; n <= kTarifzeiten; ++n) {
        EXPECT_TRUE(Enthaelt(TarifText(n, kTarifzeileName))) << "name of " << int{n};
        EXPECT_TRUE(Enthaelt(TarifText(n, kTarifzeileStunden))) << "hours of " << int{n};
        EXPECT_NE(text.find(GetParam().tarifzeit + std::to_string(n) + ","), std::string::npos) << int{n};
        for (std::uint32_t k = 0; k < 4; ++k)
            EXPECT_TRUE(Enthaelt(zonen[k] + std::string(TarifText(n, kTarifzeileZone + k))))
                << "zone line " << k << " of " << int{n};
    }
}

TEST_P(Hilfebuch, TeTastenKnoepfeUndOptionen) {
    EXPECT_TRUE(Enthaelt(KatalogTextSicht(900)));
    EXPECT_NE(text.find(std::string(GetParam().name) == "Deutsch" ? "0,12 DM" : "0.12 DM"),
              std::string::npos);
    for (const std::string& wort : GetParam().worte) EXPECT_NE(text.find(wort), std::string::npos) << wort;
    // Every option that zonaklok --help names has a list item of its own.
    const auto erklaert = [&](const std::string& option) {
        return std::any_of(buch.bloecke.begin(), buch.bloecke.end(), [&](const Block& b) {
            return b.art == Blockart::Punkt &&
                   (b.text.starts_with(option + ":") || b.text.starts_with(option + " "));
        });
    };
    const std::string hilfe = Hilfetext();
    const std::regex option("--[a-z]+");
    int anzahl = 0;
    for (auto it = std::sregex_iterator(hilfe.begin(), hilfe.end(), option); it != std::sregex_iterator();
         ++it, ++anzahl)
        EXPECT_TRUE(erklaert(it->str())) << it->str();
    EXPECT_GE(anzahl, 8);
}

// The notes name every oddity of the stored texts, found here from the catalogue itself: a figure
// with a decimal point, an hourly price without its leading zero, a zone line whose price per hour
// does not follow from its seconds per charge unit, and hours with unmatched brackets.
TEST_P(Hilfebuch, AnmerkungenNennenJedeEigenheit) {
    const Sprachfassung& f = GetParam();
    const std::string anmerkungen = Kapitel(f.anmerkungen);
    ASSERT_FALSE(anmerkungen.empty());
    const auto zitiert = [&](const std::string& cp437) {
        return anmerkungen.find(f.zitatAuf + Cp437ZuUtf8(cp437) + f.zitatZu) != std::string::npos;
    };
    const std::regex dezimalpunkt("[0-9]\\.[0-9]");
    const std::regex zone(
        ":\\s+([0-9]+(,[0-9])?) sek/TE;\\s+([0-9],[0-9]+) DM/\\(3 min\\); ([0-9]+[.,][0-9]+) DM/h");
    // In the notes, a zone line is named as "period N" with a link, then "City: ..." or the like.
    const std::string zeitwort = f.tarifzeit[0] == 'T' ? "Tarifzeit " : "period ";
    int gefunden = 0;
    for (std::uint8_t n = 1; n <= kTarifzeiten; ++n) {
        const std::string periode = zeitwort + std::to_string(n);
        for (std::uint32_t k = kTarifzeileZone; k < kTarifzeilen; ++k) {
            const std::string zeile(TarifText(n, k));
            std::smatch m;
            ASSERT_TRUE(std::regex_match(zeile, m, zone)) << zeile;
            const std::string stunde = m[4].str() + " DM/h";
            const double sekunden = std::stod(std::regex_replace(m[1].str(), std::regex(","), "."));
            const double euroStunde = std::stod(std::regex_replace(m[4].str(), std::regex(","), "."));
            const double erwartet = std::ceil(3600 / sekunden - 1e-9) * 0.12;
            const bool widerspruch = std::abs(erwartet - euroStunde) > 0.005;
            const bool punkt = std::regex_search(zeile, dezimalpunkt);
            const bool ohneNull = m[4].str().find(',') == 1;
            if (!widerspruch && !punkt && !ohneNull) continue;
            ++gefunden;
            EXPECT_TRUE(zitiert(stunde)) << zeile;
            EXPECT_NE(anmerkungen.find(periode), std::string::npos) << zeile;
            if (widerspruch) {
                EXPECT_TRUE(zitiert(m[1].str() + " sek/TE")) << zeile;
            }
        }
        const std::string stunden(TarifText(n, kTarifzeileStunden));
        if (std::count(stunden.begin(), stunden.end(), '(') !=
            std::count(stunden.begin(), stunden.end(), ')')) {
            ++gefunden;
            EXPECT_NE(anmerkungen.find(Cp437ZuUtf8(stunden)), std::string::npos) << stunden;
        }
    }
    EXPECT_EQ(gefunden, 9) << "4 decimal points (one with the contradiction), 4 missing zeros, 1 bracket";
    EXPECT_TRUE(zitiert("0.12 DM")) << "the legend";
}

INSTANTIATE_TEST_SUITE_P(BeideSprachen, Hilfebuch, ::testing::ValuesIn(Fassungen()),
                         [](const ::testing::TestParamInfo<Sprachfassung>& fall) {
                             return std::string(fall.param.name);
                         });

} // namespace
