// Tests of the typesetting: word wrap, cut fixed lines, and where each line of a book lands.
#include "viewer/satz.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Every character one pixel wide, so widths count characters; 'W' is three.
Zeichenbreiten Breiten() {
    Zeichenbreiten b;
    // 'M' measures one here like every character but 'W', so the list indent of two 'M' comes out
    // as x = 2 in OrteDerZeilen.
    b.fill(1);
    b['W'] = 3;
    return b;
}

using Zeilen = std::vector<std::string>;

TEST(Umbrechen, ZwischenWoertern) {
    struct Fall {
        std::string text;
        int breite;
        Zeilen erwartet;
    };
    // A line may fill the width exactly: "eins zwei" is 9 wide, so it holds at 9 and breaks at 8.
    // A word too long for a line starts on a new one and is cut by width; its rest "ij" stays
    // alone because "ij cd" would need 5 of 4. Text without words still gives one empty line, and
    // width 0 still takes one character per line, so the wrapping ends.
    const std::vector<Fall> faelle = {
        {"eins zwei drei", 14, {"eins zwei drei"}},
        {"eins zwei drei", 13, {"eins zwei", "drei"}},
        {"eins zwei drei", 9, {"eins zwei", "drei"}},
        {"eins zwei drei", 8, {"eins", "zwei", "drei"}},
        {"  viel   Luft  ", 20, {"viel Luft"}},
        {"", 10, {""}},
        {"   ", 10, {""}},
        {"abcdefghij", 4, {"abcd", "efgh", "ij"}},
        {"ab abcdefghij cd", 4, {"ab", "abcd", "efgh", "ij", "cd"}},
        {"WWW aa", 9, {"WWW", "aa"}},
        {"WW a", 8, {"WW a"}},
        {"xyz", 0, {"x", "y", "z"}},
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(Umbrechen(f.text, f.breite, Breiten()), f.erwartet) << f.text << " at " << f.breite;
}

TEST(Umbrechen, KeineZeileIstZuBreit) {
    std::string text;
    // Every 17th word is empty, which puts two blanks in a row; the longest, 16 'W', is 48 wide
    // and must be cut at each width but 77.
    for (int i = 0; i < 300; ++i) text += std::string(static_cast<std::size_t>(i % 17), 'W') + " x ";
    for (int breite : {1, 5, 12, 40, 77}) {
        std::string wieder;
        for (const auto& zeile : Umbrechen(text, breite, Breiten())) {
            // At width 1 a 'W' of three pixels can never fit, so a line of a single character may
            // be too wide.
            EXPECT_TRUE(ZeilenBreite(zeile, Breiten()) <= breite || zeile.size() == 1) << zeile;
            wieder += zeile;
        }
        std::string ohneBlanks;
        for (char c : text)
            if (c != ' ') ohneBlanks += c;
        // Breaks swallow blanks and runs shrink to one, so only the other characters and their
        // order can be compared.
        std::erase(wieder, ' ');
        EXPECT_EQ(wieder, ohneBlanks) << "no character lost at width " << breite;
    }
}

TEST(Zerteilen, BehaeltJedesBlank) {
    // Unlike Umbrechen, the cut goes by width alone: blanks count as characters and may begin a
    // line or fill one. In "WWa" at 4, a second 'W' would make 6, while "Wa" fits exactly.
    EXPECT_EQ(Zerteilen("  a  b  ", 3, Breiten()), (Zeilen{"  a", "  b", "  "}));
    EXPECT_EQ(Zerteilen("", 3, Breiten()), (Zeilen{""}));
    EXPECT_EQ(Zerteilen("WWa", 4, Breiten()), (Zeilen{"W", "Wa"}));
}

TEST(BuchSetzen, OrteDerZeilen) {
    Buch buch;
    buch.titel = "T";
    // The last literal is split because 'b' and 'e' are hex digits and would otherwise be read as
    // part of the escape \x9C.
    buch.bloecke = {{Blockart::Ueberschrift, "Kopf"},
                    {Blockart::Absatz, "aaa bbb ccc"},
                    {Blockart::Punkt, "ddd eee"},
                    {Blockart::Punkt, "fff"},
                    {Blockart::Fest, "  g"},
                    {Blockart::Fest, "h"},
                    {Blockart::Unterueberschrift, "\xC3\x9C"
                                                  "ber"}};
    // Twelve divides by 2, 3 and 4, so the gaps below are exact: h / 2 = 6, h / 4 = 3, h * 2 / 3 =
    // 8.
    const int h = 12;
    const Satz satz = BuchSetzen(buch, 8, h, Breiten());
    struct Erwartet {
        Blockart art;
        std::string text;
        int x, oben;
        bool erste;
    };
    // Below the heading's line come kLinienAbstand rows, the rule of one row, kLinienAbstand
    // again, then half a line before the next block.
    const int nachKopf = h + 2 * kLinienAbstand + 1 + h / 2;
    // The gaps add up down the page: 6 before the first list item, 3 between items, 6 before the
    // fixed lines, none between those, 8 before the subheading. Its two UTF-8 bytes for the umlaut
    // become one byte of code page 437.
    const std::vector<Erwartet> erwartet = {
        {Blockart::Ueberschrift, "Kopf", 0, 0, true},
        {Blockart::Absatz, "aaa bbb", 0, nachKopf, true},
        {Blockart::Absatz, "ccc", 0, nachKopf + h, false},
        // List items are indented by two 'M' and wrap in what is left.
        {Blockart::Punkt, "ddd", 2, nachKopf + 2 * h + h / 2, true},
        {Blockart::Punkt, "eee", 2, nachKopf + 3 * h + h / 2, false},
        {Blockart::Punkt, "fff", 2, nachKopf + 4 * h + h / 2 + h / 4, true},
        {Blockart::Fest, "  g", 0, nachKopf + 5 * h + h + h / 4, true},
        {Blockart::Fest, "h", 0, nachKopf + 6 * h + h + h / 4, true},
        {Blockart::Unterueberschrift,
         "\x9A"
         "ber",
         0, nachKopf + 7 * h + h + h / 4 + h * 2 / 3, true},
    };
    ASSERT_EQ(satz.zeilen.size(), erwartet.size());
    for (std::size_t i = 0; i < erwartet.size(); ++i) {
        const Satzzeile& z = satz.zeilen[i];
        const Erwartet& e = erwartet[i];
        EXPECT_EQ(z.art, e.art) << i;
        EXPECT_EQ(z.text, e.text) << i;
        EXPECT_EQ(z.x, e.x) << i;
        EXPECT_EQ(z.oben, e.oben) << i;
        EXPECT_EQ(z.ersteZeile, e.erste) << i;
    }
    // Only the chapter heading has a rule; the subheading adds none.
    EXPECT_EQ(satz.linien, (std::vector<int>{h + kLinienAbstand}));
    EXPECT_EQ(satz.hoehe, satz.zeilen.back().oben + h);
}

TEST(BuchSetzen, LeeresBuch) {
    const Satz satz = BuchSetzen(Buch{"T", {}}, 100, 10, Breiten());
    EXPECT_TRUE(satz.zeilen.empty());
    EXPECT_EQ(satz.hoehe, 0);
}

TEST(Verdichtet, BlanksUndIhreStellen) {
    // The list gets one entry per input byte, its index in the result: 'c' moves from 7 to 3, and
    // both trailing blanks map to the length, 6.
    std::vector<std::size_t> stellen;
    EXPECT_EQ(Verdichtet("  ab   c d  ", &stellen), "ab c d");
    // A run's first blank is the one kept; the others and those at the ends go where the next
    // character (or the end) is.
    EXPECT_EQ(stellen, (std::vector<std::size_t>{0, 0, 0, 1, 2, 3, 3, 3, 4, 5, 6, 6}));
    EXPECT_EQ(Verdichtet("", &stellen), "");
    // The same vector is passed again, so the twelve earlier entries must be gone.
    EXPECT_TRUE(stellen.empty());
    EXPECT_EQ(Verdichtet("   "), "");
}

// The pieces are the lines of Umbrechen, cut out of the text; nothing but the blank at a break is
// left out.
TEST(UmbruchStuecke, SindDieZeilenAlsTeile) {
    std::string text;
    for (int i = 0; i < 200; ++i)
        text += std::string(static_cast<std::size_t>(i % 13 + 1), i % 7 ? 'a' : 'W') + ' ';
    // The pieces are offsets into the condensed text, so UmbruchStuecke gets that, while Umbrechen
    // takes the raw text with its trailing blank.
    const std::string dicht = Verdichtet(text);
    for (int breite : {1, 3, 8, 20, 61}) {
        const auto stuecke = UmbruchStuecke(dicht, breite, Breiten());
        const auto zeilen = Umbrechen(text, breite, Breiten());
        ASSERT_EQ(stuecke.size(), zeilen.size()) << breite;
        std::size_t erwartet = 0;
        for (std::size_t i = 0; i < stuecke.size(); ++i) {
            EXPECT_EQ(dicht.substr(stuecke[i].anfang, stuecke[i].ende - stuecke[i].anfang), zeilen[i]);
            // The next piece starts where this one ended, or one blank later.
            EXPECT_TRUE(stuecke[i].anfang == erwartet ||
                        (stuecke[i].anfang == erwartet + 1 && dicht[erwartet] == ' '))
                << breite << " line " << i;
            erwartet = stuecke[i].ende;
        }
        // With the check on each start, this proves that the pieces cover the text to its end.
        EXPECT_EQ(erwartet, dicht.size());
    }
}

// Links keep their characters through the setting: blanks made one, lines broken between them.
TEST(BuchSetzen, VerweiseUndBloecke) {
    // A link is its first byte, the byte after its last, and the target block. Bytes 9 to 18 are
    // "zwei drei" before the blanks are condensed.
    Buch buch{"T",
              {{Blockart::Absatz, "  eins   zwei drei  vier", {{9, 18, 1}}},
               {Blockart::Fest, "  [x]  ", {{2, 5, 0}}}}};
    const Satz satz = BuchSetzen(buch, 10, 5, Breiten());
    ASSERT_EQ(satz.bloecke.size(), 2u);
    EXPECT_EQ(satz.bloecke[0].text, "eins zwei drei vier");
    EXPECT_EQ(satz.bloecke[0].verweise, (std::vector<Verweis>{{5, 14, 1}})); // "zwei drei"
    EXPECT_EQ(satz.bloecke[1].text, "  [x]  ");
    EXPECT_EQ(satz.bloecke[1].verweise, (std::vector<Verweis>{{2, 5, 0}}));
    // "eins zwei" / "drei vier" / the fixed line.
    ASSERT_EQ(satz.zeilen.size(), 3u);
    EXPECT_EQ(satz.zeilen[1].text, "drei vier");
    EXPECT_EQ(satz.zeilen[1].block, 0u);
    // Counted in the condensed text: "eins zwei" ends at 9, and the blank at the break is skipped.
    EXPECT_EQ(satz.zeilen[1].anfang, 10u);
    EXPECT_EQ(satz.zeilen[2].block, 1u);
    EXPECT_EQ(satz.bloecke[0].ersteZeile, 0u);
    EXPECT_EQ(satz.bloecke[0].zeilen, 2u);
    EXPECT_EQ(satz.bloecke[1].oben, satz.zeilen[2].oben);
    EXPECT_EQ(satz.bloecke[1].unten, satz.hoehe);
}

Buch Absaetze(int anzahl) {
    Buch buch{"T", {}};
    // Every fifth block is a heading, starting with the first; the first words run from 1 to 40
    // characters, so some are cut at the narrower widths.
    for (int i = 0; i < anzahl; ++i)
        buch.bloecke.push_back(
            {i % 5 ? Blockart::Absatz : Blockart::Ueberschrift,
             std::string(static_cast<std::size_t>(i * 7 % 40 + 1), 'a') + " b c d e f g h"});
    return buch;
}

// Every offset is found again through its place, at the same width; at another width the place
// stays in the same block.
TEST(Lesestelle, HinUndZurueck) {
    const Buch buch = Absaetze(60);
    const Satz breit = BuchSetzen(buch, 30, 7, Breiten());
    const Satz schmal = BuchSetzen(buch, 9, 7, Breiten());
    // Each pixel row is tried, including those in the gaps between blocks and around the rules,
    // where no line of text stands.
    for (int versatz = 0; versatz < breit.hoehe; ++versatz) {
        const Lesestelle stelle = StelleBei(breit, versatz);
        ASSERT_EQ(VersatzFuer(breit, stelle), versatz);
        const int dort = VersatzFuer(schmal, stelle);
        ASSERT_EQ(StelleBei(schmal, dort).block, stelle.block) << versatz;
        ASSERT_GE(dort, schmal.bloecke[stelle.block].oben);
    }
    EXPECT_EQ(StelleBei(breit, -5), (Lesestelle{0, 0}));
    EXPECT_EQ(StelleBei(Satz{}, 10), (Lesestelle{}));
    // Block 3 does not exist in an empty setting, so the place must not be used as an index.
    EXPECT_EQ(VersatzFuer(Satz{}, {3, 5}), 0);
}

TEST(ErsteZeileAb, ReichtUnterDieReihe) {
    const Satz satz = BuchSetzen(Absaetze(20), 12, 6, Breiten());
    // The rows begin above the first line and run past the last, where the result may be the
    // number of lines, hence the two guards.
    for (int y = -3; y < satz.hoehe + 3; ++y) {
        const std::size_t i = ErsteZeileAb(satz, y);
        if (i < satz.zeilen.size()) {
            EXPECT_GT(satz.zeilen[i].oben + 6, y);
        }
        if (i > 0) {
            EXPECT_LE(satz.zeilen[i - 1].oben + 6, y);
        }
    }
}

} // namespace
