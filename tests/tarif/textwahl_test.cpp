// Tests of the choice of the day-type text and the six tariff lines for a classification.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string_view>

#include "tarif/tariftext.h"
#include "tarif/textwahl.h"

namespace {

ZeitStatus Satz(int tag, int monat, int jahr, int tagart, int tarifzeit) {
    ZeitStatus s{};
    s.tag = static_cast<std::uint8_t>(tag);
    s.monat = static_cast<std::uint8_t>(monat);
    s.jahr = jahr;
    s.tagart = static_cast<std::uint8_t>(tagart);
    s.tarifzeit = static_cast<std::uint8_t>(tarifzeit);
    return s;
}

// Texts as a previous refresh left them, to see what a refresh replaces and what it keeps.
Anzeigetexte Vorher() {
    Anzeigetexte t{};
    std::strcpy(t.tagArtText, "vorher");
    for (int k = 0; k < 6; ++k) std::snprintf(t.tarifZeilen[k], sizeof t.tarifZeilen[k], "vorher %d", k);
    return t;
}

struct TagartFall {
    int tag, monat, jahr, tagart;
    const char* text;
};

TEST(TexteWaehlen, TextDerTagart) {
    const TagartFall faelle[] = {
        {6, 6, 1996, 1, "normaler Werktag"},
        {6, 7, 1996, 2, "normales Wochenende"},
        {1, 1, 1997, 3, "Neujahrstag"},
        {1, 5, 1996, 3, "1. Mai, Tag der Arbeit"},
        {3, 10, 1996, 3, "Tag der deutschen Einheit"},
        {24, 12, 1996, 3, "Heiliger Abend"},
        {25, 12, 1999, 3, "1. Weihnachtstag"}, // a Saturday
        {26, 12, 1996, 3, "2. Weihnachtstag"},
        {31, 12, 1996, 3, "Sylvester"},
        {27, 12, 1996, 4, "Zeit vom 27.12. bis 30.12."}, // Friday
        {28, 12, 1996, 5, "Zeit vom 27.12. bis 30.12."}, // Saturday
        {30, 12, 1996, 4, "Zeit vom 27.12. bis 30.12."}, // Monday
        {5, 4, 1996, 3, "Karfreitag"},
        {7, 4, 1996, 3, "Ostersonntag"},
        {8, 4, 1996, 3, "Ostermontag"},
        {16, 5, 1996, 3, "Christi Himmelfahrt"},
        {26, 5, 1996, 3, "Pfingstsonntag"},
        {27, 5, 1996, 3, "Pfingstmontag"},
        {1, 5, 2008, 3, "Christi Himmelfahrt"}, // Ascension falls on May Day; its name comes later
        {6, 6, 1996, 0, "vorher"},              // no condition holds: the text stays
    };
    for (const TagartFall& f : faelle) {
        Anzeigetexte texte = Vorher();
        const ZeitStatus s = Satz(f.tag, f.monat, f.jahr, f.tagart, 8);
        TexteWaehlen(s, s, texte);
        EXPECT_STREQ(texte.tagArtText, f.text) << f.tag << '.' << f.monat << '.' << f.jahr;
    }
}

// The test for the days after Christmas looks at the working record, the others at the shown one.
TEST(TexteWaehlen, ZwischenDenFeiertagenZaehltDieArbeitskopie) {
    Anzeigetexte texte = Vorher();
    TexteWaehlen(Satz(6, 6, 1996, 1, 2), Satz(6, 6, 1996, 4, 11), texte);
    EXPECT_STREQ(texte.tagArtText, "Zeit vom 27.12. bis 30.12.");
    texte = Vorher();
    TexteWaehlen(Satz(27, 12, 1996, 4, 11), Satz(27, 12, 1996, 0, 0), texte);
    EXPECT_STREQ(texte.tagArtText, "vorher");
}

// Every pair of the tariff table loads the six lines of block (TarifText); every
// other pair, unlisted ones like (2, 1) and out-of-range codes alike, keeps the previous lines.
TEST(TexteWaehlen, TarifzeilenJedesPaares) {
    bool gelistet[8][16] = {};
    for (int t = 1; t <= 5; ++t) gelistet[1][t] = true;
    gelistet[2][6] = gelistet[2][7] = true;
    gelistet[3][8] = gelistet[3][9] = gelistet[5][8] = gelistet[5][9] = true;
    for (int t = 10; t <= 13; ++t) gelistet[4][t] = true;

    for (int tagart = 0; tagart < 8; ++tagart) {
        for (int tarifzeit = 0; tarifzeit < 16; ++tarifzeit) {
            Anzeigetexte texte = Vorher();
            const Anzeigetexte vorher = texte;
            const ZeitStatus s = Satz(6, 6, 1996, tagart, tarifzeit);
            TexteWaehlen(s, s, texte);
            for (int k = 0; k < 6; ++k) {
                const std::string_view erwartet =
                    gelistet[tagart][tarifzeit]
                        ? TarifText(static_cast<std::uint8_t>(tarifzeit), static_cast<std::uint32_t>(k))
                        : std::string_view(vorher.tarifZeilen[k]);
                ASSERT_EQ(std::string_view(texte.tarifZeilen[k]), erwartet)
                    << "pair (" << tagart << ", " << tarifzeit << ") line " << k;
            }
        }
    }
}

// The period's name and hours as the window shows them, for every listed pair: the days after
// Christmas take blocks 2000 to 2300 on working days, but the holiday blocks at the weekend.
TEST(TexteWaehlen, NameUndStundenDerPeriode) {
    struct Fall {
        int tagart, tarifzeit;
        const char* name;
        const char* stunden;
    };
    const Fall faelle[] = {
        {1, 1, "Freizeittarif", "(05:00:00 bis 08:59:59 sowie 18:00:00 bis 20:59:59)"},
        {1, 2, "Vormittagstarif", "(09:00:00 bis 11:59:59)"},
        {1, 3, "Nachmittagstarif", "(12:00:00 bis 17:59:59)"},
        {1, 4, "Mondscheintarif", "(21:00:00 bis 01:59:59)"},
        {1, 5, "Nachttarif", "(02:00:00 bis 04:59:59)"},
        {2, 6, "Wochenend-Freizeittarif", "(05:00:00 bis 20:59:59)"},
        {2, 7, "Wochenend-Mondscheintarif", "(21:00:00 bis 04:59:59)"},
        {3, 8, "Feiertags-Freizeittarif", "(05:00:00 bis 20:59:59)"},
        {3, 9, "Feiertags-Mondscheintarif", "(21:00:00 bis 04:59:59)"},
        {5, 8, "Feiertags-Freizeittarif", "(05:00:00 bis 20:59:59)"},
        {5, 9, "Feiertags-Mondscheintarif", "(21:00:00 bis 04:59:59)"},
        {4, 10, "Feiertags-Freizeittarif", "(05:00:00 bis 08:59:59) sowie 18:00:00 bis 20:59:59)"},
        {4, 11, "27.12. bis 30.12. \xC4\xC4> Vor- und Nachmittagstarif", "(09:00:00 bis 17:59:59)"},
        {4, 12, "Feiertags-Mondscheintarif", "(21:00:00 bis 01:59:59)"},
        {4, 13, "27.12. bis 30.12. \xC4\xC4> Nachttarif", "(02:00:00 bis 04:59:59)"},
    };
    for (const Fall& f : faelle) {
        Anzeigetexte texte = Vorher();
        const ZeitStatus s = Satz(28, 12, 1996, f.tagart, f.tarifzeit);
        TexteWaehlen(s, s, texte);
        EXPECT_STREQ(texte.tarifZeilen[0], f.name) << f.tagart << ", " << f.tarifzeit;
        EXPECT_STREQ(texte.tarifZeilen[1], f.stunden) << f.tagart << ", " << f.tarifzeit;
    }
}

} // namespace
