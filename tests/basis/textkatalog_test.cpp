// Tests of the text catalogue: every text byte for byte in code page 437, the lookup into a
// caller's buffer, and the quirks of the stored tariff texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

#include "basis/textkatalog.h"
#include "tarif/tariftext.h"

namespace {

// One expected entry: the id and the exact bytes stored under it. The tests below walk the table
// in its order, and the id test also searches it by halving, so entries must stay in ascending
// order of id, each id once, and none with an empty text.
struct Text {
    std::uint32_t id;
    std::string_view text;
};

// Every text of the catalogue, in code page 437: "\x81" is "ü", "\xC4" the line "─".
constexpr Text alleTexte[] = {
    {800, "normaler Werktag"},
    {801, "normales Wochenende"},
    {802, "Neujahrstag"},
    {803, "Karfreitag"},
    {804, "Ostersonntag"},
    {805, "Ostermontag"},
    {806, "1. Mai, Tag der Arbeit"},
    {807, "Christi Himmelfahrt"},
    {808, "Pfingstsonntag"},
    {809, "Pfingstmontag"},
    {810, "Tag der deutschen Einheit"},
    {811, "Heiliger Abend"},
    {812, "1. Weihnachtstag"},
    {813, "2. Weihnachtstag"},
    {814, "Sylvester"},
    {815, "Zeit vom 27.12. bis 30.12."},
    {900, "TE = Preis f\x81r eine Tarifeinheit = 0.12 DM"},
    {901, "Tag"},
    {902, "Datum"},
    {903, "Uhrzeit"},
    {904, ":"},
    {905, "\xC4\xC4>"},
    {906, "City"},
    {907, "Region 50"},
    {908, "Region 200"},
    {909, "Fern"},
    {1100, "Freizeittarif"},
    {1101, "(05:00:00 bis 08:59:59 sowie 18:00:00 bis 20:59:59)"},
    {1102, ":   150 sek/TE;  0,24 DM/(3 min); 02,88 DM/h"},
    {1103, ":    45 sek/TE;  0,48 DM/(3 min); 09,60 DM/h"},
    {1104, ":  22,5 sek/TE;  0,96 DM/(3 min); 19,20 DM/h"},
    {1105, ":  21,5 sek/TE;  1,08 DM/(3 min); 20,16 DM/h"},
    {1200, "Vormittagstarif"},
    {1201, "(09:00:00 bis 11:59:59)"},
    {1202, ":   90 sek/TE; 0,24 DM/(3 min); 04,80 DM/h"},
    {1203, ":   26 sek/TE; 0,84 DM/(3 min); 16,68 DM/h"},
    {1204, ":   13 sek/TE; 1,68 DM/(3 min); 33,24 DM/h"},
    {1205, ":   12 sek/TE; 1,80 DM/(3 min); 36,00 DM/h"},
    {1300, "Nachmittagstarif"},
    {1301, "(12:00:00 bis 17:59:59)"},
    {1302, ":   90,0 sek/TE; 0,24 DM/(3 min); 04,80 DM/h"},
    {1303, ":   30,0 sek/TE; 0,72 DM/(3 min); 14,40 DM/h"},
    {1304, ":   14,0 sek/TE; 1,56 DM/(3 min); 30,96 DM/h"},
    {1305, ":   13,5 sek/TE; 1,68 DM/(3 min); 32,04 DM/h"},
    {1400, "Mondscheintarif"},
    {1401, "(21:00:00 bis 01:59:59)"},
    {1402, ":   240 sek/TE; 0,12 DM/(3 min); 01,80 DM/h"},
    {1403, ":    60 sek/TE; 0,36 DM/(3 min); 07,20 DM/h"},
    {1404, ":    36 sek/TE; 0,60 DM/(3 min); 12,00 DM/h"},
    {1405, ":    30 sek/TE; 0,72 DM/(3 min); 14,40 DM/h"},
    {1500, "Nachttarif"},
    {1501, "(02:00:00 bis 04:59:59)"},
    {1502, ":   240 sek/TE; 0,12 DM/(3 min); 1,80 DM/h"},
    {1503, ":   120 sek/TE; 0,24 DM/(3 min); 3,60 DM/h"},
    {1504, ":   120 sek/TE; 0,24 DM/(3 min); 3,60 DM/h"},
    {1505, ":   120 sek/TE; 0,24 DM/(3 min); 3,60 DM/h"},
    {1600, "Wochenend-Freizeittarif"},
    {1601, "(05:00:00 bis 20:59:59)"},
    {1602, ":   150 sek/TE; 0,24 DM/(3 min); 02,88 DM/h"},
    {1603, ":    45 sek/TE; 0,48 DM/(3 min); 09,60 DM/h"},
    {1604, ":  22,5 sek/TE; 0,96 DM/(3 min); 19,20 DM/h"},
    {1605, ":  21,5 sek/TE; 1,08 DM/(3 min); 20,16 DM/h"},
    {1700, "Wochenend-Mondscheintarif"},
    {1701, "(21:00:00 bis 04:59:59)"},
    {1702, ":   240 sek/TE; 0,12 DM/(3 min); 01,80 DM/h"},
    {1703, ":    60 sek/TE; 0,36 DM/(3 min); 07,20 DM/h"},
    {1704, ":    36 sek/TE; 0,60 DM/(3 min); 12,00 DM/h"},
    {1705, ":    30 sek/TE; 0,72 DM/(3 min); 14,40 DM/h"},
    {1800, "Feiertags-Freizeittarif"},
    {1801, "(05:00:00 bis 20:59:59)"},
    {1802, ":   150 sek/TE; 0,24 DM/(3 min); 02,88 DM/h"},
    {1803, ":    45 sek/TE; 0,48 DM/(3 min); 09,60 DM/h"},
    {1804, ":    36 sek/TE; 0,60 DM/(3 min); 12,00 DM/h"},
    {1805, ":    36 sek/TE; 0,60 DM/(3 min); 12,00 DM/h"},
    {1900, "Feiertags-Mondscheintarif"},
    {1901, "(21:00:00 bis 04:59:59)"},
    {1902, ":   240 sek/TE; 0,12 DM/(3 min); 01.80 DM/h"},
    {1903, ":    60 sek/TE; 0,36 DM/(3 min); 07,20 DM/h"},
    {1904, ":    36 sek/TE; 0,60 DM/(3 min); 12,00 DM/h"},
    {1905, ":    36 sek/TE; 0,60 DM/(3 min); 12,00 DM/h"},
    {2000, "Feiertags-Freizeittarif"},
    {2001, "(05:00:00 bis 08:59:59) sowie 18:00:00 bis 20:59:59)"},
    {2002, ":   150 sek/TE; 0,24 DM/(3 min); 02,88 DM/h"},
    {2003, ":    45 sek/TE; 0,48 DM/(3 min); 09,60 DM/h"},
    {2004, ":    36 sek/TE; 0,60 DM/(3 min); 12,00 DM/h"},
    {2005, ":    36 sek/TE; 0,60 DM/(3 min); 12,00 DM/h"},
    {2100, "27.12. bis 30.12. \xC4\xC4> Vor- und Nachmittagstarif"},
    {2101, "(09:00:00 bis 17:59:59)"},
    {2102, ":   150 sek/TE; 0,24 DM/(3 min); 04.80 DM/h"},
    {2103, ":    36 sek/TE; 0,60 DM/(3 min); 12,00 DM/h"},
    {2104, ":    36 sek/TE; 0,60 DM/(3 min); 12,00 DM/h"},
    {2105, ":    36 sek/TE; 0,60 DM/(3 min); 12,00 DM/h"},
    {2200, "Feiertags-Mondscheintarif"},
    {2201, "(21:00:00 bis 01:59:59)"},
    {2202, ":   240 sek/TE; 0,12 DM/(3 min); 01.80 DM/h"},
    {2203, ":    60 sek/TE; 0,36 DM/(3 min); 07,20 DM/h"},
    {2204, ":    36 sek/TE; 0,60 DM/(3 min); 12,00 DM/h"},
    {2205, ":    36 sek/TE; 0,60 DM/(3 min); 12,00 DM/h"},
    {2300, "27.12. bis 30.12. \xC4\xC4> Nachttarif"},
    {2301, "(02:00:00 bis 04:59:59)"},
    {2302, ":   240 sek/TE; 0,12 DM/(3 min); 01.80 DM/h"},
    {2303, ":   120 sek/TE; 0,24 DM/(3 min); 03,60 DM/h"},
    {2304, ":   120 sek/TE; 0,24 DM/(3 min); 03,60 DM/h"},
    {2305, ":   120 sek/TE; 0,24 DM/(3 min); 03,60 DM/h"},
};

TEST(Textkatalog, JederTextByteFuerByte) {
    for (const Text& t : alleTexte) EXPECT_EQ(KatalogTextSicht(t.id), t.text) << t.id;
}

// Checks the set of ids from both sides: the walk over the catalogue must yield the table's ids in
// the table's order, and the lookup must find a text for these and for no other 16-bit id.
TEST(Textkatalog, GenauDieseIdsUndKeineAnderen) {
    std::vector<std::uint32_t> ids;
    KatalogDurchlaufen([&](std::uint32_t id, std::string_view) { ids.push_back(id); });
    std::vector<std::uint32_t> erwartet;
    for (const Text& t : alleTexte) erwartet.push_back(t.id);
    EXPECT_EQ(ids, erwartet); // in ascending order, each once

    // A lookup by any other 16-bit id finds nothing.
    for (std::uint32_t id = 0; id <= 0xFFFF; ++id) {
        // binary_search needs ascending ids, which the table provides.
        const bool bekannt = std::binary_search(erwartet.begin(), erwartet.end(), id);
        // An empty view stands for an unknown id. ASSERT ends the test at the first mismatch
        // instead of reporting up to 65536 of them.
        ASSERT_EQ(KatalogTextSicht(id).empty(), !bekannt) << id;
    }
}

TEST(Textkatalog, NurDruckbaresAsciiSowieUUmlautUndLinie) {
    KatalogDurchlaufen([](std::uint32_t id, std::string_view text) {
        // The longest text is 2001 with exactly 52 characters, so with its terminator it fits the
        // 64-byte buffers used below. A longer text needs those buffers checked too, as well as
        // the one in the code page test.
        EXPECT_LE(text.size(), 52u) << id;
        // Taken as unsigned char because a plain char may be signed; 0x81 and 0xC4 would then be
        // negative and match neither comparison.
        for (unsigned char c : text) EXPECT_TRUE((c >= 0x20 && c < 0x7F) || c == 0x81 || c == 0xC4) << id;
    });
}

// Within a period's block the four zone lines are equally long, so their seconds figures end in one
// column; the length differs from block to block.
TEST(Textkatalog, ZonenzeilenLaengeUndSpalte) {
    // Indexed by the period's code, which starts at 1, so entry 0 is only a filler. Code 1 is the
    // block from 1100, whose zone lines have two blanks after "sek/TE;" and come to 44 characters;
    // code 2, from 1200, has 42.
    constexpr std::size_t laenge[14] = {0, 44, 42, 44, 43, 42, 43, 43, 43, 43, 43, 43, 43, 43};
    for (std::uint8_t code = 1; code <= kTarifzeiten; ++code) {
        // The first zone line sets the column for its block. In ":   150 sek/TE;" the mark is
        // found at 7, and ":  22,5 sek/TE;" reaches the same 7 with one blank less before its
        // longer figure.
        const std::size_t spalte = TarifText(code, kTarifzeileZone).find(" sek/TE;");
        for (std::uint32_t k = kTarifzeileZone; k < kTarifzeilen; ++k) {
            const std::string_view zeile = TarifText(code, k);
            EXPECT_EQ(zeile.size(), laenge[code]) << TarifTextId(code, k);
            EXPECT_EQ(zeile.find(" sek/TE;"), spalte) << TarifTextId(code, k);
            // Two blanks are the least that occur, before four-character figures such as "22,5";
            // shorter figures have more.
            EXPECT_TRUE(zeile.starts_with(":  ")) << TarifTextId(code, k);
            EXPECT_TRUE(zeile.ends_with(" DM/h")) << TarifTextId(code, k);
        }
    }
}

// The quirks that a careful copy might be tempted to tidy up, looked up as the window does.
TEST(Textkatalog, EigenheitenBleibenWieGespeichert) {
    char puffer[64];
    // Every call fills the same buffer, so a returned view shows its text only until the next call
    // of laden or enthaelt. Two results must not be held side by side.
    auto laden = [&](std::uint32_t id) {
        KatalogText(id, sizeof puffer, puffer);
        return std::string_view(puffer);
    };
    auto enthaelt = [&](std::uint32_t id, std::string_view teil) {
        return laden(id).find(teil) != std::string_view::npos;
    };
    // Block 1100 has two blanks before the price and block 1200 only one; the search text includes
    // the blanks so that it tells them apart.
    EXPECT_TRUE(enthaelt(1102, "sek/TE;  0,24"));
    EXPECT_TRUE(enthaelt(1202, "sek/TE; 0,24"));
    EXPECT_TRUE(laden(1502).ends_with("; 1,80 DM/h"));
    // The "; " in front matters: a line ending in "; 03,60 DM/h" would also end in "3,60 DM/h", so
    // without it the missing leading zero would go unnoticed. The next line checks the opposite
    // case, where the zero is there.
    for (std::uint32_t id : {1503u, 1504u, 1505u}) EXPECT_TRUE(laden(id).ends_with("; 3,60 DM/h")) << id;
    for (std::uint32_t id : {2303u, 2304u, 2305u}) EXPECT_TRUE(laden(id).ends_with("; 03,60 DM/h")) << id;
    // A decimal point in the hourly price here, a comma in the same price of the ids on the next
    // line.
    for (std::uint32_t id : {1902u, 2202u, 2302u}) EXPECT_TRUE(enthaelt(id, "01.80")) << id;
    for (std::uint32_t id : {1402u, 1702u}) EXPECT_TRUE(enthaelt(id, "01,80")) << id;

    // Points into the shared buffer, so both counts have to be taken before enthaelt is called
    // again further down.
    const std::string_view stunden2001 = laden(2001);
    EXPECT_EQ(std::count(stunden2001.begin(), stunden2001.end(), '('), 1);
    EXPECT_EQ(std::count(stunden2001.begin(), stunden2001.end(), ')'), 2);

    // Codes 8 and 10, and 9 and 12, share a name but not their hours.
    EXPECT_EQ(KatalogTextSicht(1800), KatalogTextSicht(2000));
    // Views from KatalogTextSicht are compared here, not results of laden, which would both point
    // into one buffer and so always be equal. 1801 is one span from 05:00:00 to 20:59:59, while
    // 2001 is split in two.
    EXPECT_NE(KatalogTextSicht(1801), KatalogTextSicht(2001));
    EXPECT_EQ(KatalogTextSicht(1900), KatalogTextSicht(2200));
    // The first ends at 04:59:59, the second at 01:59:59.
    EXPECT_NE(KatalogTextSicht(1901), KatalogTextSicht(2201));

    for (std::uint32_t id : {905u, 2100u, 2300u}) EXPECT_TRUE(enthaelt(id, "\xC4\xC4>")) << id;
    // The hex escape ends before the "r" because that is no hex digit; a following letter from a
    // to f would be drawn into it.
    EXPECT_TRUE(enthaelt(900, "f\x81r"));
}

TEST(KatalogText, VollerPufferGibtDenGanzenText) {
    for (const Text& t : alleTexte) {
        char puffer[64];
        // The fill leaves no zero byte behind the text, so the comparison below holds only if the
        // call wrote the terminator itself.
        std::memset(puffer, 'x', sizeof puffer);
        const std::int32_t n = KatalogText(t.id, sizeof puffer, puffer);
        // The returned count leaves out the terminator.
        ASSERT_EQ(n, static_cast<std::int32_t>(t.text.size())) << t.id;
        EXPECT_EQ(std::string_view(puffer), t.text) << t.id;
    }
}

// A short buffer gets as much of the text as fits and always its terminator; nothing is written
// beyond it.
TEST(KatalogText, KleinerPufferKuerztSicher) {
    const std::string_view text = KatalogTextSicht(2100); // 47 characters
    // Size 1 has room for the terminator alone. 21 and 22 cut just before and just after the ">"
    // of the arrow, 47 loses only the last character, and 48 is the first size that holds all 47
    // with the terminator.
    for (std::int32_t groesse : {1, 2, 3, 21, 22, 47, 48}) {
        char puffer[64];
        std::memset(puffer, '#', sizeof puffer);
        const std::int32_t n = KatalogText(2100, groesse, puffer);
        // One byte goes to the terminator, so size 22 gives 21 characters and size 48 gives 47.
        // The formula needs a size of at least 1: for 0 the cast would turn -1 into a huge number
        // and the minimum would be the whole text.
        const std::size_t erwartet = std::min(text.size(), static_cast<std::size_t>(groesse - 1));
        EXPECT_EQ(n, static_cast<std::int32_t>(erwartet)) << groesse;
        EXPECT_EQ(std::string_view(puffer, erwartet), text.substr(0, erwartet)) << groesse;
        EXPECT_EQ(puffer[erwartet], '\0') << groesse;
        // Starts at the given size, not behind the terminator: only bytes outside the buffer must
        // keep the fill.
        for (std::size_t i = static_cast<std::size_t>(groesse); i < sizeof puffer; ++i)
            ASSERT_EQ(puffer[i], '#') << "written beyond a buffer of " << groesse;
    }
    char puffer[4] = {'#', '#', '#', '#'};
    // Size 0 has no room even for a terminator, so the call returns 0 and leaves the first byte
    // alone.
    EXPECT_EQ(KatalogText(2100, 0, puffer), 0);
    EXPECT_EQ(puffer[0], '#');
    // A null buffer gives 0 as well, whatever size is claimed for it.
    EXPECT_EQ(KatalogText(2100, 64, nullptr), 0);
}

TEST(KatalogText, UnbekannteIdGibtLeerenText) {
    // Mostly the neighbours of the used ranges: 799 and 816 around 800 to 815, 899 and 910 around
    // 900 to 909, 1106 and 2306 just behind a block. 70000 lies above 16 bits, where the sweep
    // over all ids does not reach.
    for (std::uint32_t id : {0u, 799u, 816u, 899u, 910u, 1000u, 1106u, 2306u, 65535u, 70000u}) {
        char puffer[64];
        std::memset(puffer, 'x', sizeof puffer);
        EXPECT_EQ(KatalogText(id, sizeof puffer, puffer), 0) << id;
        // Holds only if the call overwrote the first 'x': an unknown id still terminates the
        // buffer, so a caller never shows what stood there before.
        EXPECT_STREQ(puffer, "") << id;
    }
}

} // namespace
