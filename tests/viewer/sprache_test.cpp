// Tests of the viewer's language: the locale variables' rule, and the English book's name.
#include "viewer/sprache.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(Sprache, DieErsteGesetzteVariableEntscheidet) {
    constexpr auto De = Sprache::Deutsch;
    constexpr auto En = Sprache::Englisch;
    struct Fall {
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        Sprache erwartet;
    };
    const std::vector<Fall> faelle = {
        {nullptr, nullptr, nullptr, De}, // nothing set: the book's own language
        {"", "", "", De},
        {nullptr, nullptr, "de_DE.UTF-8", De},
        {nullptr, nullptr, "en_GB.UTF-8", En},
        {nullptr, nullptr, "C.UTF-8", En},
        {nullptr, nullptr, "C", En},
        {nullptr, nullptr, "POSIX", En},
        {nullptr, nullptr, "fr_FR", En},
        {nullptr, nullptr, "de", De},
        {nullptr, nullptr, "de_AT@euro", De},
        {nullptr, nullptr, "de_CH.ISO-8859-1", De},
        {nullptr, nullptr, "DE_de", De},
        {nullptr, nullptr, "german", De},
        {nullptr, nullptr, "deutsch", De},
        {nullptr, nullptr, "dev", En},               // no language "de" in it
        {nullptr, nullptr, "nds_DE", En},            // Low German is not German
        {nullptr, "en_US.UTF-8", "de_DE.UTF-8", En}, // LC_MESSAGES before LANG
        {nullptr, "de_DE.UTF-8", "en_US.UTF-8", De},
        {"en_US.UTF-8", "de_DE.UTF-8", "de_DE.UTF-8", En}, // LC_ALL before both
        {"de_DE.UTF-8", "en_US.UTF-8", "en_US.UTF-8", De},
        {"", "", "en_US.UTF-8", En}, // empty is not set
        {"", "de_DE", "en_US.UTF-8", De},
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(SpracheWaehlen(f.lcAll, f.lcMessages, f.lang), f.erwartet)
            << (f.lcAll ? f.lcAll : "-") << " / " << (f.lcMessages ? f.lcMessages : "-") << " / "
            << (f.lang ? f.lang : "-");
}

TEST(Sprache, EnglischerName) {
    EXPECT_EQ(SprachName("Zonaklok.INF", Sprache::Englisch), "Zonaklok.en.INF");
    EXPECT_EQ(SprachName("a.b.INF", Sprache::Englisch), "a.b.en.INF");
    EXPECT_EQ(SprachName("Buch", Sprache::Englisch), "Buch.en");
    EXPECT_EQ(SprachName(".INF", Sprache::Englisch), ".INF.en");
    EXPECT_EQ(SprachName("Zonaklok.INF", Sprache::Deutsch), "");
    EXPECT_EQ(SprachName("./Zonaklok.INF", Sprache::Englisch), "") << "a path is taken as given";
    EXPECT_EQ(SprachName("", Sprache::Englisch), "");
}

TEST(Sprache, TexteInBeidenSprachen) {
    EXPECT_STREQ(TexteFuer(Sprache::Deutsch).schliessen, "Schlie\xE1"
                                                         "en");
    EXPECT_STREQ(TexteFuer(Sprache::Englisch).schliessen, "Close");
}

} // namespace
