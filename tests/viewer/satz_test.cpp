// Tests of the typesetting: word wrap, cut fixed lines, and where each line of a book lands.
#include "satz.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Every character one pixel wide, so widths count characters; 'W' is three.
Zeichenbreiten Breiten() {
    Zeichenbreiten b;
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
    for (int i = 0; i < 300; ++i) text += std::string(static_cast<std::size_t>(i % 17), 'W') + " x ";
    for (int breite : {1, 5, 12, 40, 77}) {
        std::string wieder;
        for (const auto& zeile : Umbrechen(text, breite, Breiten())) {
            EXPECT_TRUE(ZeilenBreite(zeile, Breiten()) <= breite || zeile.size() == 1) << zeile;
            wieder += zeile;
        }
        std::string ohneBlanks;
        for (char c : text)
            if (c != ' ') ohneBlanks += c;
        std::erase(wieder, ' ');
        EXPECT_EQ(wieder, ohneBlanks) << "no character lost at width " << breite;
    }
}

TEST(Zerteilen, BehaeltJedesBlank) {
    EXPECT_EQ(Zerteilen("  a  b  ", 3, Breiten()), (Zeilen{"  a", "  b", "  "}));
    EXPECT_EQ(Zerteilen("", 3, Breiten()), (Zeilen{""}));
    EXPECT_EQ(Zerteilen("WWa", 4, Breiten()), (Zeilen{"W", "Wa"}));
}

TEST(BuchSetzen, OrteDerZeilen) {
    Buch buch;
    buch.titel = "T";
    buch.bloecke = {{Blockart::Ueberschrift, "Kopf"},     {Blockart::Absatz, "aaa bbb ccc"},
                    {Blockart::Punkt, "ddd eee"},          {Blockart::Punkt, "fff"},
                    {Blockart::Fest, "  g"},               {Blockart::Fest, "h"},
                    {Blockart::Unterueberschrift, "\xC3\x9C" "ber"}};
    const int h = 12;
    const Satz satz = BuchSetzen(buch, 8, h, Breiten());
    struct Erwartet {
        Blockart art;
        std::string text;
        int x, oben;
        bool erste;
    };
    const int nachKopf = h + 2 * kLinienAbstand + 1 + h / 2;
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
        {Blockart::Unterueberschrift, "\x9A" "ber", 0, nachKopf + 7 * h + h + h / 4 + h * 2 / 3, true},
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
    EXPECT_EQ(satz.linien, (std::vector<int>{h + kLinienAbstand}));
    EXPECT_EQ(satz.hoehe, satz.zeilen.back().oben + h);
}

TEST(BuchSetzen, LeeresBuch) {
    const Satz satz = BuchSetzen(Buch{"T", {}}, 100, 10, Breiten());
    EXPECT_TRUE(satz.zeilen.empty());
    EXPECT_EQ(satz.hoehe, 0);
}

} // namespace
