// Tests of the book format: what each kind of line becomes, and files that are no book.
#include "viewer/buch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A gtest ASSERT_ macro needs a function returning void, so this helper uses EXPECT_TRUE and
// returns the book even after a failed read. Callers that index into bloecke therefore check its
// size first with ASSERT_EQ.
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
    // Text lines are trimmed and joined with one blank, and an indented line continues the item
    // above it. Fixed lines keep their blanks and are never joined, so the lone "|" is a block
    // with empty text. The comment line and the empty line yield no block.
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
    // The literal is split after \x9C because a hex escape takes in every hex digit that follows,
    // here the "b" and "e" of "ber". Other literals in these tests are split for the same reason.
    const Buch buch = Gelesen("@titel \xC3\x9C"
                              "ber\r\nSp\xC3\xA4t\tund\r\nfr\xC3\xBCh\r\n");
    EXPECT_EQ(buch.titel, "\xC3\x9C"
                          "ber");
    ASSERT_EQ(buch.bloecke.size(), 1u);
    // The tab has become a single blank, and neither CR is left in the text where the two lines
    // were joined.
    EXPECT_EQ(buch.bloecke[0].text, "Sp\xC3\xA4t und fr\xC3\xBCh");
}

TEST(Buch, EineUeberschriftBeendetDenAbsatz) {
    const Buch buch = Gelesen("@titel T\nText\n= Kopf\nmehr\n- a\n= K2\nnoch\n");
    // The six blocks are Text, Kopf, mehr, a, K2 and noch. Index 5 shows that a heading ends a
    // list item too: "noch" is a new paragraph and not a continuation of "- a".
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
    // Inputs with the part of the message each must give. The one with a NUL passes its length,
    // 18, because a string built from the bare literal would end at "mit". The last input has no
    // title either, yet the size is what must be reported.
    const std::vector<Fall> faelle = {
        {"", "empty"},
        {"# only a comment\n\n", "no title"},
        {"Text ohne Titel\n", "no title"},
        {langeZeile, "no title"},
        {"@titel\n", "line 1: the title is empty"},
        {"@titel A\n@titel B\n", "line 2: a second title"},
        {"@titel A\n@bild x.png\n", "line 2: unknown directive @bild"},
        {"@titel A\n=== zu tief\n", "line 2: a heading has one or two \"=\""},
        {"@titel A\nText\n\x7F"
         "ELF\x02\x01\x01\n",
         "line 3: not UTF-8"},
        {std::string("@titel A\nmit\0Null\n", 18), "line 2: not UTF-8"},
        {"@titel A\nhalb \xC3\n", "line 2: not UTF-8"},
        {"@titel A\n\xC0\xAF overlong\n", "line 2: not UTF-8"},
        {"@titel A\n\xED\xA0\x80 surrogate\n", "line 2: not UTF-8"},
        {"@titel \xFF\xFE\n", "line 1: not UTF-8"},
        {std::string(kBuchHoechstgroesse + 1, 'a'), "larger than 1024 KiB"},
    };
    // Only a part of the message is compared, so its wording around that part may change. The
    // output shows at most 40 bytes of the input, as two cases are very long.
    for (const Fall& fall : faelle)
        EXPECT_NE(Fehler(fall.text).find(fall.meldung), std::string::npos)
            << "input of " << fall.text.size() << " bytes: " << fall.text.substr(0, 40);
}

TEST(Buch, LangeZeilenUndLeereBloeckeSindErlaubt) {
    const std::string lang(100000, 'w');
    // A bare "=" and a "- " without text still make blocks, so the count is four: paragraph,
    // heading, item and fixed line.
    const Buch buch = Gelesen("@titel A\n" + lang + "\n=\n- \n|" + lang + "\n");
    ASSERT_EQ(buch.bloecke.size(), 4u);
    EXPECT_EQ(buch.bloecke[0].text.size(), lang.size());
    EXPECT_EQ(buch.bloecke[1], (Block{Blockart::Ueberschrift, ""}));
    EXPECT_EQ(buch.bloecke[2], (Block{Blockart::Punkt, ""}));
    EXPECT_EQ(buch.bloecke[3].text.size(), lang.size());
}

// Every byte string of a few bytes, read without a crash (the sanitizer build checks the memory).
TEST(Buch, BeliebigeBytesEndenMitUrteil) {
    // The length 18 is given so that the closing NUL belongs to the alphabet. It must be corrected
    // whenever a character is added or removed, or the string is cut short or read past its end.
    const std::string alphabet = std::string("@titel=|-# \n\r\t\xC3\xA4\xFF\x00", 18);
    std::string text;
    for (int n = 0; n < 200000; ++n) {
        text.clear();
        // Writes n in base 18, lowest digit first, with the alphabet as digits: n = 20 gives 20 %
        // 18 = 2, "i", then 20 / 18 = 1, "t", so "it". n = 0 gives the empty text, and 199999
        // still fits in five characters.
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

TEST(Buch, VerweiseUndNamen) {
    const Buch buch = Gelesen("@titel T\n"
                              "= Kopf {#kopf}\n"
                              "Siehe [den Kopf](#kopf) und [Sp\xC3\xA4ter](#spaet).\n"
                              "Weiter [hier](#kopf)\n"
                              "- Punkt [mit](#spaet)\n"
                              "== Sp\xC3\xA4t {#spaet}\n"
                              "|[fest](#kopf)\n");
    EXPECT_TRUE(buch.warnungen.empty());
    ASSERT_EQ(buch.bloecke.size(), 5u);
    // The name in {#kopf} moves into the block's last field and is cut from the heading's text
    // together with the blank before it.
    EXPECT_EQ(buch.bloecke[0], (Block{Blockart::Ueberschrift, "Kopf", {}, "kopf"}));
    // Places count characters: "ä" is one, though two bytes.
    EXPECT_EQ(buch.bloecke[1], (Block{Blockart::Absatz,
                                      "Siehe den Kopf und Sp\xC3\xA4ter. Weiter hier",
                                      {{6, 14, 0}, {19, 25, 3}, {34, 38, 0}}}));
    // A link holds its first character, the one after its last, and the index of the block it
    // leads to. "mit" fills places 6 to 8, hence {6, 9}, and 3 is the heading "Spät", which comes
    // only later in the book.
    EXPECT_EQ(buch.bloecke[2], (Block{Blockart::Punkt, "Punkt mit", {{6, 9, 3}}}));
    EXPECT_EQ(buch.bloecke[3], (Block{Blockart::Unterueberschrift, "Sp\xC3\xA4t", {}, "spaet"}));
    EXPECT_EQ(buch.bloecke[4], (Block{Blockart::Fest, "[fest](#kopf)"})) << "fixed lines stand as they are";
}

// Brackets that are no link stay text as they are.
TEST(Buch, KeinVerweis) {
    // The heading named b exists so that a link to #b fails here by its form alone, not for want
    // of a target.
    for (const char* zeile :
         {"[a]", "[a] (#b)", "[](#b)", "[a](#b c)", "[a](#)", "[a](b)", "[a[b](#b)", "x [a](#b", "[a](#b"}) {
        const Buch buch = Gelesen(std::string("@titel T\n= K {#b}\n") + zeile + "\n");
        ASSERT_EQ(buch.bloecke.size(), 2u) << zeile;
        // In this case the inner bracket does start a link: "[a" stays as text and "b" is the
        // link's text, giving "[ab". The comparison goes through std::string because == on two
        // char pointers would compare addresses.
        if (std::string(zeile) == "[a[b](#b)") {
            EXPECT_EQ(buch.bloecke[1].text, "[ab") << zeile;
            continue;
        }
        EXPECT_EQ(buch.bloecke[1].text, zeile);
        EXPECT_TRUE(buch.bloecke[1].verweise.empty()) << zeile;
    }
}

TEST(Buch, InhaltNenntJedesKapitel) {
    const Buch buch = Gelesen("@titel T\n"
                              "= Vorwort\n"
                              "@inhalt Inhalt {#inhalt}\n"
                              "= Eins {#eins}\n"
                              "Zur\xC3\xBC"
                              "ck zum [Inhalt](#inhalt).\n"
                              "== Unter\n"
                              "= Zwei\n");
    EXPECT_TRUE(buch.warnungen.empty());
    // The contents become a heading and one linked item per chapter, including the chapter before
    // it, but neither its own heading nor the subheading. Targets are indices in the finished
    // list: the three inserted items put "Eins" at 5 and "Zwei" at 8.
    const std::vector<Block> erwartet = {
        {Blockart::Ueberschrift, "Vorwort"},
        {Blockart::Ueberschrift, "Inhalt", {}, "inhalt"},
        {Blockart::Punkt, "Vorwort", {{0, 7, 0}}},
        {Blockart::Punkt, "Eins", {{0, 4, 5}}},
        {Blockart::Punkt, "Zwei", {{0, 4, 8}}},
        {Blockart::Ueberschrift, "Eins", {}, "eins"},
        {Blockart::Absatz,
         "Zur\xC3\xBC"
         "ck zum Inhalt.",
         {{11, 17, 1}}},
        {Blockart::Unterueberschrift, "Unter"},
        {Blockart::Ueberschrift, "Zwei"},
    };
    EXPECT_EQ(buch.bloecke, erwartet);
    // A second @inhalt is an error that fails the whole read, unlike the faults that only give a
    // warning.
    EXPECT_NE(Fehler("@titel T\n@inhalt A\n@inhalt B\n").find("line 3: a second contents"),
              std::string::npos);
}

// A link that leads nowhere, or a name given twice, is told and otherwise left out.
TEST(Buch, WarnungenHaltenDasBuchNichtAuf) {
    const Buch buch = Gelesen("@titel T\n= A {#a}\n= B {#a}\nNach [B](#b) und [A](#a)\n");
    EXPECT_EQ(buch.warnungen,
              (std::vector<std::string>{"line 3: the name #a is given twice; links lead to the first",
                                        "line 4: a link to #b, but no heading has that name"}));
    ASSERT_EQ(buch.bloecke.size(), 3u);
    // The second heading stays in the book but loses its name, so #a leads to block 0 alone.
    EXPECT_EQ(buch.bloecke[1].name, "");
    // The text of the dead link to #b remains as plain "B". Only "A" is a link, at place 11 of
    // "Nach B und A".
    EXPECT_EQ(buch.bloecke[2], (Block{Blockart::Absatz, "Nach B und A", {{11, 12, 0}}}));
}

// Characters code page 437 lacks are written as it can; the rest are counted once per book.
// Links keep their places in the text as shown.
TEST(Buch, ZeichenAusserhalbVonCodepage437) {
    const Buch buch = Gelesen("@titel Preise \xE2\x80\x93 \xE2\x80\x9Eneu\xE2\x80\x9C\n"
                              "Kosten: 5 \xE2\x82\xAC\xE2\x80\xA6 [mehr](#z) \xE2\x80\x9Aja\xE2\x80\x98\n"
                              "= Ziel {#z}\n"
                              "Polnisch: \xC5\x82\xC3\xB3"
                              "d\xC5\xBA \xF0\x9F\x98\x80, \xC3\xA4 \xCE\xB1\n"
                              "Noch ein \xC5\x82\n");
    EXPECT_EQ(buch.titel, "Preise - \"neu\"");
    ASSERT_EQ(buch.bloecke.size(), 3u);
    // The euro sign and the ellipsis grow from one character each to three. "mehr" would start at
    // 13 in the text as written, and must be found at 17 after the replacement.
    EXPECT_EQ(buch.bloecke[0], (Block{Blockart::Absatz, "Kosten: 5 EUR... mehr 'ja'", {{17, 21, 1}}}));
    // ó, ä and α are in the code page; ł (twice), ź and the emoji are not.
    EXPECT_EQ(buch.bloecke[2].text, "Polnisch: \xC5\x82\xC3\xB3"
                                    "d\xC5\xBA \xF0\x9F\x98\x80, \xC3\xA4 \xCE\xB1 Noch ein \xC5\x82");
    // The text keeps the characters that cannot be shown; only this warning speaks of "?". The
    // count is by occurrence, so the repeated letter counts twice, and one warning covers both
    // lines of the paragraph.
    EXPECT_EQ(buch.warnungen, (std::vector<std::string>{
                                  "4 characters outside code page 437 cannot be shown and appear as \"?\""}));
    EXPECT_TRUE(Gelesen("@titel Nur \xC3\xA4\xC3\xB6\xC3\xBC \xC3\x9F\n").warnungen.empty());
}

// A paragraph of many lines, each with a link: the places still count from the paragraph's start.
TEST(Buch, LangerAbsatzZaehltDieStellenWeiter) {
    std::string text = "@titel T\n= Z {#z}\n";
    // Each line adds four characters to the paragraph: "ä", a blank, "x" and the blank that joins
    // the next line. Link i thus covers 4i + 2 to 4i + 3, for example 6 to 7 for i = 1. Counted in
    // bytes the step would be five.
    for (int i = 0; i < 2000; ++i) text += "\xC3\xA4 [x](#z)\n";
    const Buch buch = Gelesen(text);
    ASSERT_EQ(buch.bloecke.size(), 2u);
    const Block& absatz = buch.bloecke[1];
    ASSERT_EQ(absatz.verweise.size(), 2000u);
    for (std::size_t i = 0; i < 2000; ++i)
        EXPECT_EQ(absatz.verweise[i], (Verweis{4 * i + 2, 4 * i + 3, 0})) << i;
}

TEST(Buch, ByteOrderMarkUndWagenruecklaeufe) {
    // The mark at the start is skipped, two CRs before one LF both go, and so does the CR that
    // ends the text without any LF. The line holding only CR LF counts as empty and separates the
    // two paragraphs.
    const Buch buch = Gelesen("\xEF\xBB\xBF@titel T\r\r\nEins\r\n\r\nZwei\r");
    EXPECT_EQ(buch.titel, "T");
    EXPECT_EQ(buch.bloecke, (std::vector<Block>{{Blockart::Absatz, "Eins"}, {Blockart::Absatz, "Zwei"}}));
    // A CR inside a line is no line end, and a mark elsewhere than at the start is no text.
    EXPECT_NE(Fehler("@titel T\nA\rB\n").find("line 2: not UTF-8"), std::string::npos);
    // Just one leading mark is dropped. The second stays in front of "@titel", so the line is not
    // taken as the title.
    EXPECT_NE(Fehler("\xEF\xBB\xBF\xEF\xBB\xBF@titel T\n").find("no title"), std::string::npos);
}

} // namespace
