// The accessibility tree: what readers are told when the program changes it (the order of the
// events, a text change as the least edit, nothing for a value set back), and the texts it holds.
#include "platform/zugang.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// These tests build small trees in a Zugangsbaum, change them, and compare the events the tree
// hands out with the expected ones. Knoten makes the nodes; Beschreiben and the local Abholen turn
// fetched events into short strings, so a whole sequence can be compared at once. Changes gather
// in the tree until they are fetched, which is why several tests fetch once after the setup and
// drop the result. The text edit tests look at the raw events instead, and the last two tests call
// the free UTF-8 functions directly.
Zugangsknoten Knoten(ZugangsId id, ZugangsId eltern, Rolle rolle = Rolle::Beschriftung,
                     std::string text = {}) {
    Zugangsknoten k;
    k.id = id;
    k.eltern = eltern;
    k.rolle = rolle;
    k.text = std::move(text);
    return k;
}

// In child events e.id is the parent and e.kind the child: "+12@10:1" says that node 12 became
// child of 10 at index 1.
std::string Beschreiben(const Zugangsereignis& e) {
    switch (e.art) {
    case Ereignisart::KindHinzu:
        return "+" + std::to_string(e.kind) + "@" + std::to_string(e.id) + ":" + std::to_string(e.stelle);
    case Ereignisart::KindWeg:
        return "-" + std::to_string(e.kind) + "@" + std::to_string(e.id) + ":" + std::to_string(e.stelle);
    case Ereignisart::Name: return "name " + std::to_string(e.id) + " " + e.neu;
    case Ereignisart::Text:
        return "text " + std::to_string(e.id) + " " + std::to_string(e.stelle) + " [" + e.alt + "]>[" +
               e.neu + "]";
    case Ereignisart::Zustand:
        // The state is printed as its bit value, so expected strings such as "zustand 5 4 an"
        // depend on the numbers behind the constants.
        return "zustand " + std::to_string(e.id) + " " + std::to_string(e.zustand) + (e.an ? " an" : " aus");
    case Ereignisart::Grenzen: return "grenzen " + std::to_string(e.id);
    case Ereignisart::Ankuendigung: return "sage " + std::to_string(e.id) + " " + e.neu;
    }
    // Reached only by a value that none of the cases names. Without a default, compilers that warn
    // about switches can report an enumerator missing above.
    return {};
}

// Fetching also empties the tree's list: a second call shows only what happened since the first.
std::vector<std::string> Abholen(Zugangsbaum& baum) {
    std::vector<std::string> zeilen;
    for (const Zugangsereignis& e : baum.Abholen()) zeilen.push_back(Beschreiben(e));
    return zeilen;
}

using Zeilen = std::vector<std::string>;

TEST(Zugangsbaum, EinfuegenUndEntfernenMeldenDieKinderDerEltern) {
    Zugangsbaum baum("probe");
    EXPECT_TRUE(baum.Einfuegen(Knoten(10, kZugangWurzel, Rolle::Rahmen)));
    EXPECT_TRUE(baum.Einfuegen(Knoten(11, 10)));
    EXPECT_TRUE(baum.Einfuegen(Knoten(13, 10)));
    // The second argument is the index among the parent's children; without it the node goes to
    // the end.
    EXPECT_TRUE(baum.Einfuegen(Knoten(12, 10), 1)); // between the two
    EXPECT_TRUE(baum.Einfuegen(Knoten(14, 12)));
    // Events keep the order of the calls, and each index is the one at that moment: 13 is reported
    // at 1, although inserting 12 later moves it to 2.
    EXPECT_EQ(Abholen(baum), (Zeilen{"+10@1:0", "+11@10:0", "+13@10:1", "+12@10:1", "+14@12:0"}));
    EXPECT_EQ(baum.Suchen(10)->kinder, (std::vector<ZugangsId>{11, 12, 13}));
    EXPECT_EQ(baum.Stelle(*baum.Suchen(13)), 2);
    // The frame is found through the ancestors: from 14 over 12 to 10.
    EXPECT_EQ(baum.RahmenVon(*baum.Suchen(14))->id, 10u);

    baum.FokusSetzen(14);
    baum.TextSetzen(14, "vergessen");
    baum.Entfernen(12); // with 14, the focus and the change pending on it
    // One event for the top of the removed subtree, with the index it had. Neither the text change
    // of 14 nor its focus is reported any more, as readers could not look the node up.
    EXPECT_EQ(Abholen(baum), (Zeilen{"-12@10:1"}));
    EXPECT_EQ(baum.Suchen(14), nullptr);
    EXPECT_EQ(baum.Fokus(), 0u);
    // Left are the root, 10, 11 and 13.
    EXPECT_EQ(baum.Anzahl(), 4u);

    baum.Entfernen(kZugangWurzel); // the root stays
    baum.Entfernen(99);
    EXPECT_TRUE(Abholen(baum).empty());
}

// Refused are the id 0, an unknown parent and an id already in use, the root's included. A refused
// node leaves no event, so the single accepted one is all that is fetched.
TEST(Zugangsbaum, EinfuegenLehntFalscheKnotenAb) {
    Zugangsbaum baum("probe");
    EXPECT_FALSE(baum.Einfuegen(Knoten(0, kZugangWurzel)));
    EXPECT_FALSE(baum.Einfuegen(Knoten(5, 77)));
    EXPECT_TRUE(baum.Einfuegen(Knoten(5, kZugangWurzel)));
    EXPECT_FALSE(baum.Einfuegen(Knoten(5, kZugangWurzel)));
    EXPECT_FALSE(baum.Einfuegen(Knoten(kZugangWurzel, 5)));
    EXPECT_EQ(Abholen(baum), (Zeilen{"+5@1:0"}));
}

TEST(Zugangsbaum, EinWertZurueckGesetztIstKeineAenderung) {
    Zugangsbaum baum("probe");
    baum.Einfuegen(Knoten(5, kZugangWurzel, Rolle::Knopf, "alt"));
    // This fetch sets the values that later changes are measured against.
    Abholen(baum);
    baum.TextSetzen(5, "neu");
    baum.TextSetzen(5, "alt");
    baum.ZustandSetzen(5, zustand::kMarkiert, true);
    baum.ZustandSetzen(5, zustand::kMarkiert, false);
    // The name was empty from the start, so this changes nothing either.
    baum.NameSetzen(5, "");
    EXPECT_TRUE(Abholen(baum).empty());
    // Two changes before the readers ask: they hear the latest.
    baum.NameSetzen(5, "eins");
    baum.NameSetzen(5, "zwei");
    baum.ZustandSetzen(5, zustand::kMarkiert | zustand::kGedrueckt, true);
    // Two bits set in one call come out as two events, one for each bit.
    EXPECT_EQ(Abholen(baum), (Zeilen{"name 5 zwei", "zustand 5 4 an", "zustand 5 64 an"}));
}

TEST(Zugangsbaum, DerFokusGehtErstUndKommtDann) {
    Zugangsbaum baum("probe");
    for (ZugangsId id : {5u, 6u}) baum.Einfuegen(Knoten(id, kZugangWurzel, Rolle::Knopf));
    Abholen(baum);
    baum.FokusSetzen(5);
    EXPECT_EQ(Abholen(baum), (Zeilen{"zustand 5 1 an"}));
    baum.FokusSetzen(6);
    // The old node loses the state before the new one gets it, so a reader following the events
    // never sees two focused nodes.
    EXPECT_EQ(Abholen(baum), (Zeilen{"zustand 5 1 aus", "zustand 6 1 an"}));
    baum.FokusSetzen(77); // no such node: the focus stays
    // Zero takes the focus away from every node.
    baum.FokusSetzen(0);
    EXPECT_EQ(Abholen(baum), (Zeilen{"zustand 6 1 aus"}));
    EXPECT_EQ(baum.Fokus(), 0u);
    // A new node does not bring the focus with it.
    Zugangsknoten k = Knoten(7, kZugangWurzel);
    k.zustaende = zustand::kFokussiert | zustand::kSichtbar;
    baum.Einfuegen(k);
    // Inserting strips the focus bit and keeps the others; only FokusSetzen moves the focus.
    EXPECT_EQ(baum.Suchen(7)->zustaende, zustand::kSichtbar);
}

TEST(Zugangsbaum, EinHoeflicherWertWirdAngesagt) {
    Zugangsbaum baum("probe");
    Zugangsknoten tarif = Knoten(5, kZugangWurzel, Rolle::Beschriftung, "Vormittagstarif");
    tarif.ansage = Ansage::Hoeflich;
    baum.Einfuegen(tarif);
    baum.Einfuegen(Knoten(6, kZugangWurzel, Rolle::Beschriftung, "10:30:00"));
    Abholen(baum);
    baum.TextSetzen(6, "10:30:01");
    baum.TextSetzen(5, "Nachmittagstarif");
    baum.Ankuendigen(6, "eine Meldung");
    baum.Ankuendigen(6, "");
    // The explicit announcement comes first although it was made last, and the empty one is
    // dropped. The text edits follow in the order they were set. Only node 5 is polite, so only
    // its edit is followed by an announcement, with the whole new text and not just "Nach".
    EXPECT_EQ(Abholen(baum), (Zeilen{"sage 6 eine Meldung", "text 6 7 [0]>[1]", "text 5 0 [Vor]>[Nach]",
                                     "sage 5 Nachmittagstarif"}));
}

TEST(Zugangsbaum, TextaenderungenAlsKleinsteErsetzung) {
    // stelle counts characters, not bytes; weg is the part taken out there and hinzu the part put
    // in.
    struct Fall {
        const char *alt, *neu;
        int stelle;
        const char *weg, *hinzu;
    };
    // The common beginning is matched before the common end: "aa" to "aaa" is an insertion at 2,
    // not at 0.
    const Fall faelle[] = {
        {"10:30:00", "10:30:01", 7, "0", "1"},
        {"", "abc", 0, "", "abc"},
        {"abc", "", 0, "abc", ""},
        {"aa", "aaa", 2, "", "a"},
        {"Zählen", "Zahlen", 1, "ä", "a"},
        {"äx", "öx", 0, "ä", "ö"}, // the same first byte, different characters
        {"xä", "xö", 1, "ä", "ö"}, // the same last byte
        {"€1", "€2", 1, "1", "2"},
    };
    for (const Fall& f : faelle) {
        Zugangsbaum baum("probe");
        baum.Einfuegen(Knoten(5, kZugangWurzel, Rolle::Beschriftung, f.alt));
        Abholen(baum);
        baum.TextSetzen(5, f.neu);
        const std::vector<Zugangsereignis> e = baum.Abholen();
        // ASSERT rather than EXPECT, as e[0] is read next and must exist.
        ASSERT_EQ(e.size(), 1u) << f.alt << " > " << f.neu;
        EXPECT_EQ(e[0].stelle, f.stelle) << f.alt << " > " << f.neu;
        EXPECT_EQ(e[0].alt, f.weg) << f.alt << " > " << f.neu;
        EXPECT_EQ(e[0].neu, f.hinzu) << f.alt << " > " << f.neu;
    }
}

// Any two texts: the old one is a beginning, the removed part and an end, the new one the same
// beginning, the inserted part and the same end, the beginning stelle characters long, and the
// parts share neither their first nor their last character.
TEST(Zugangsbaum, TextaenderungenZufaellig) {
    // Characters of one to four bytes, so an edit that cuts inside a character shows up.
    const std::vector<std::string> zeichen = {"a", "b", "ä", "ö", "€", "𝄞", " "};
    // The fixed seed gives the same texts in each run, so a failure can be repeated.
    std::mt19937 zufall(36);
    const auto text = [&] {
        std::string t;
        // Zero to five characters; empty and equal texts do occur.
        for (int n = static_cast<int>(zufall() % 6); n > 0; --n) t += zeichen[zufall() % zeichen.size()];
        return t;
    };
    for (int lauf = 0; lauf < 2000; ++lauf) {
        const std::string alt = text(), neu = text();
        Zugangsbaum baum("probe");
        baum.Einfuegen(Knoten(5, kZugangWurzel, Rolle::Beschriftung, alt));
        Abholen(baum);
        baum.TextSetzen(5, neu);
        const std::vector<Zugangsereignis> e = baum.Abholen();
        if (alt == neu) {
            EXPECT_TRUE(e.empty());
            continue;
        }
        ASSERT_EQ(e.size(), 1u);
        // The event counts characters while substr wants bytes, hence the conversion.
        const std::size_t anfang = ZeichenVersatz(alt, e[0].stelle);
        const std::string vorn = alt.substr(0, anfang);
        // Checked before the substr below, which throws when its start lies past the end.
        ASSERT_LE(anfang + e[0].alt.size(), alt.size());
        const std::string hinten = alt.substr(anfang + e[0].alt.size());
        const auto zusammen = [&](const std::string& mitte) {
            return std::string(vorn).append(mitte).append(hinten);
        };
        EXPECT_EQ(zusammen(e[0].alt), alt);
        EXPECT_EQ(zusammen(e[0].neu), neu) << alt << " > " << neu;
        EXPECT_EQ(Zeichenzahl(vorn), e[0].stelle);
        // A pure insertion or removal has no pair of first characters to compare.
        if (!e[0].alt.empty() && !e[0].neu.empty()) {
            EXPECT_NE(e[0].alt.substr(0, ZeichenVersatz(e[0].alt, 1)),
                      e[0].neu.substr(0, ZeichenVersatz(e[0].neu, 1)));
        }
    }
}

TEST(Zugangsbaum, NurGueltigesUtf8) {
    struct Fall {
        // Views carry their length, which the case with a zero byte inside needs.
        std::string_view ein, aus;
    };
    const Fall faelle[] = {
        {"Fenster schließen", "Fenster schließen"},
        {"€ 𝄞", "€ 𝄞"},
        {"a\xC3", "a\xEF\xBF\xBD"},                                               // cut off
        {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},                                 // overlong
        {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},                 // a surrogate
        {"\xF4\x90\x80\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"}, // past U+10FFFF
        {"\x84x", "\xEF\xBF\xBDx"}, // code page 437's ä, not converted
        {std::string_view("a\0b", 3), std::string_view("a\0b", 3)},
    };
    for (const Fall& f : faelle) EXPECT_EQ(GueltigesUtf8(f.ein), f.aus) << f.ein;
    Zugangsbaum baum("\xFF");
    // The name given to the constructor is cleaned as well, and so is a node's text on insertion.
    EXPECT_EQ(baum.Wurzel().name, "\xEF\xBF\xBD");
    baum.Einfuegen(Knoten(5, kZugangWurzel, Rolle::Beschriftung, "\x84"));
    EXPECT_EQ(baum.Suchen(5)->text, "\xEF\xBF\xBD");
}

TEST(Zugangsbaum, ZeichenZaehlen) {
    EXPECT_EQ(Zeichenzahl(""), 0);
    // Nine characters in 15 bytes: "Zählen" takes 7, the blank 1, "€" 3 and "𝄞" 4.
    EXPECT_EQ(Zeichenzahl("Zählen €𝄞"), 9);
    // "Z" is one byte and "ä" two, so the third character starts at byte 3.
    EXPECT_EQ(ZeichenVersatz("Zählen", 2), 3u);
    EXPECT_EQ(ZeichenVersatz("Zählen", 6), 7u);
    // A count past the end stops at the length in bytes.
    EXPECT_EQ(ZeichenVersatz("Zählen", 60), 7u);
}

} // namespace
