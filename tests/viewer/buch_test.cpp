// Tests of the book format: what each kind of line becomes, and files that are no book.
#include "buch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

Buch Gelesen(const std::string& text) {
    Buch buch;
    std::string fehler;
    EXPECT_TRUE(BuchLesen(text, buch, fehler)) << fehler;
    return buch;
}

std::string Fehler(const std::string& text) {
    Buch buch;
    std::string fehler;
    EXPECT_FALSE(BuchLesen(text, buch, fehler));
    EXPECT_TRUE(buch.titel.empty() && buch.bloecke.empty()) << "a failed read leaves no half book";
    return fehler;
}

TEST(Buch, JedeZeilenartWirdIhrBlock) {
    const Buch buch = Gelesen("# a comment\n"
                              "@titel  Zonaklok - Hilfe  \n"
                              "= Kopf\n"
                              "==Unterkopf \n"
                              "Erste Zeile\n"
                              "   zweite Zeile  \n"
                              "\n"
                              "- Punkt eins\n"
                              "  geht weiter\n"
                              "- Punkt zwei\n"
                              "|  fest  \n"
                              "|\n"
                              "Neu\n");
    EXPECT_EQ(buch.titel, "Zonaklok - Hilfe");
    const std::vector<Block> erwartet = {
        {Blockart::Ueberschrift, "Kopf"},
        {Blockart::Unterueberschrift, "Unterkopf"},
        {Blockart::Absatz, "Erste Zeile zweite Zeile"},
        {Blockart::Punkt, "Punkt eins geht weiter"},
        {Blockart::Punkt, "Punkt zwei"},
        {Blockart::Fest, "  fest  "},
        {Blockart::Fest, ""},
        {Blockart::Absatz, "Neu"},
    };
    EXPECT_EQ(buch.bloecke, erwartet);
}

TEST(Buch, ZeilenendenTabsUndUmlaute) {
    const Buch buch = Gelesen("@titel \xC3\x9C" "ber\r\nSp\xC3\xA4t\tund\r\nfr\xC3\xBCh\r\n");
    EXPECT_EQ(buch.titel, "\xC3\x9C" "ber");
    ASSERT_EQ(buch.bloecke.size(), 1u);
    EXPECT_EQ(buch.bloecke[0].text, "Sp\xC3\xA4t und fr\xC3\xBCh");
}

TEST(Buch, EineUeberschriftBeendetDenAbsatz) {
    const Buch buch = Gelesen("@titel T\nText\n= Kopf\nmehr\n- a\n= K2\nnoch\n");
    ASSERT_EQ(buch.bloecke.size(), 6u);
    EXPECT_EQ(buch.bloecke[2].text, "mehr");
    EXPECT_EQ(buch.bloecke[5].text, "noch");
    EXPECT_EQ(buch.bloecke[5].art, Blockart::Absatz);
}

TEST(Buch, KeinBuch) {
    const std::string langeZeile(200000, 'x');
    struct Fall {
        std::string text;
        std::string meldung;
    };
    const std::vector<Fall> faelle = {
        {"", "empty"},
        {"# only a comment\n\n", "no title"},
        {"Text ohne Titel\n", "no title"},
        {langeZeile, "no title"},
        {"@titel\n", "line 1: the title is empty"},
        {"@titel A\n@titel B\n", "line 2: a second title"},
        {"@titel A\n@bild x.png\n", "line 2: unknown directive @bild"},
        {"@titel A\n=== zu tief\n", "line 2: a heading has one or two '='"},
        {"@titel A\nText\n\x7F" "ELF\x02\x01\x01\n", "line 3: not UTF-8"},
        {std::string("@titel A\nmit\0Null\n", 18), "line 2: not UTF-8"},
        {"@titel A\nhalb \xC3\n", "line 2: not UTF-8"},
        {"@titel A\n\xC0\xAF overlong\n", "line 2: not UTF-8"},
        {"@titel A\n\xED\xA0\x80 surrogate\n", "line 2: not UTF-8"},
        {"@titel \xFF\xFE\n", "line 1: not UTF-8"},
        {std::string(kBuchHoechstgroesse + 1, 'a'), "larger than 1024 KiB"},
    };
    for (const Fall& fall : faelle)
        EXPECT_NE(Fehler(fall.text).find(fall.meldung), std::string::npos)
            << "input of " << fall.text.size() << " bytes: " << fall.text.substr(0, 40);
}

TEST(Buch, LangeZeilenUndLeereBloeckeSindErlaubt) {
    const std::string lang(100000, 'w');
    const Buch buch = Gelesen("@titel A\n" + lang + "\n=\n- \n|" + lang + "\n");
    ASSERT_EQ(buch.bloecke.size(), 4u);
    EXPECT_EQ(buch.bloecke[0].text.size(), lang.size());
    EXPECT_EQ(buch.bloecke[1], (Block{Blockart::Ueberschrift, ""}));
    EXPECT_EQ(buch.bloecke[2], (Block{Blockart::Punkt, ""}));
    EXPECT_EQ(buch.bloecke[3].text.size(), lang.size());
}

// Every byte string of a few bytes, read without a crash (the sanitizer build checks the memory).
TEST(Buch, BeliebigeBytesEndenMitUrteil) {
    const std::string alphabet = std::string("@titel=|-# \n\r\t\xC3\xA4\xFF\x00", 18);
    std::string text;
    for (int n = 0; n < 200000; ++n) {
        text.clear();
        for (int k = n; k > 0; k /= static_cast<int>(alphabet.size()))
            text += alphabet[static_cast<std::size_t>(k) % alphabet.size()];
        Buch buch;
        std::string fehler;
        if (BuchLesen(text, buch, fehler))
            ASSERT_FALSE(buch.titel.empty()) << text;
        else
            ASSERT_FALSE(fehler.empty()) << text;
    }
}

} // namespace
