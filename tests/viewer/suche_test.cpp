// Tests of the search in a set book, with the case of letters folded.
#include "basis/cp437.h"
#include "viewer/satz.h"
#include "viewer/suche.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The lower case of a letter of Latin-1, which holds every accented letter of code page 437:
// capitals are 0x41-0x5A and 0xC0-0xDE without 0xD7, 0x20 below their small letters.
char32_t KleinLatin1(char32_t c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) return c + 0x20;
    return c;
}

TEST(KleinCp437, WieLatin1) {
    for (int b = 0; b < 256; ++b) {
        const char32_t u = Cp437ZuUnicode(static_cast<unsigned char>(b));
        const char32_t klein = KleinLatin1(u);
        if (klein == u) {
            EXPECT_EQ(KleinCp437(static_cast<unsigned char>(b)), b) << b;
            continue;
        }
        // The code page has the small letter of each of its capitals.
        EXPECT_EQ(Cp437ZuUnicode(KleinCp437(static_cast<unsigned char>(b))), klein) << b;
    }
}

Satz Gesetzt(std::vector<Block> bloecke) {
    Zeichenbreiten breiten;
    breiten.fill(1);
    return BuchSetzen(Buch{"T", std::move(bloecke)}, 20, 5, breiten);
}

TEST(AllesFinden, JedeStelleOhneUeberschneidung) {
    const Satz satz = Gesetzt({{Blockart::Absatz, "\xC3\x9C"
                                                  "ber \xC3\xBC"
                                                  "ber Tarif tarif"},
                               {Blockart::Fest, "aaaa"},
                               {Blockart::Ueberschrift, "TARIFE"}});
    EXPECT_EQ(AllesFinden(satz, Utf8ZuCp437("\xC3\xBC"
                                            "BER")),
              (std::vector<Fundstelle>{{0, 0, 4}, {0, 5, 9}}));
    EXPECT_EQ(AllesFinden(satz, "tarif"), (std::vector<Fundstelle>{{0, 10, 15}, {0, 16, 21}, {2, 0, 5}}));
    EXPECT_EQ(AllesFinden(satz, "aa"), (std::vector<Fundstelle>{{1, 0, 2}, {1, 2, 4}}));
    EXPECT_TRUE(AllesFinden(satz, "").empty());
    EXPECT_TRUE(AllesFinden(satz, "xyz").empty());
    // A hit runs across a line break of the window, not across blocks.
    EXPECT_EQ(AllesFinden(satz, "tarif tarif").size(), 1u);
    EXPECT_TRUE(AllesFinden(satz, "tarif aaaa").empty());
}

// The hits a line draws, found by halving, against a look at every hit.
TEST(TrefferIn, GenauDieTrefferDieInDieZeileReichen) {
    const std::vector<Fundstelle> treffer = {{0, 0, 4}, {0, 5, 9}, {0, 12, 20},
                                             {2, 0, 5}, {2, 5, 6}, {4, 3, 7}};
    for (std::size_t block = 0; block < 6; ++block)
        for (std::size_t anfang = 0; anfang < 24; ++anfang)
            for (std::size_t ende = anfang + 1; ende < 26; ++ende) {
                std::vector<std::size_t> erwartet, gefunden;
                for (std::size_t i = 0; i < treffer.size(); ++i)
                    if (treffer[i].block == block && treffer[i].anfang < ende && anfang < treffer[i].ende)
                        erwartet.push_back(i);
                const auto [von, bis] = TrefferIn(treffer, block, anfang, ende);
                for (std::size_t i = von; i < bis; ++i) gefunden.push_back(i);
                EXPECT_EQ(gefunden, erwartet) << block << " [" << anfang << ", " << ende << ")";
            }
    EXPECT_EQ(TrefferIn({}, 0, 0, 10), (std::pair<std::size_t, std::size_t>{0, 0}));
}

} // namespace
