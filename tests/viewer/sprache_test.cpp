// Tests of the viewer's language, gettext's: the name of the book looked for first and the
// viewer's own words, untranslated (English) and in German.
#include "viewer/sprache.h"

#include <gtest/gtest.h>

#include "common/deutsch.h"

namespace {

TEST(Sprache, BuchnameInDerSprache) {
    EXPECT_EQ(SprachName("Zonaklok.INF"), "Zonaklok.en.INF");
    EXPECT_EQ(SprachName("a.b.INF"), "a.b.en.INF");
    EXPECT_EQ(SprachName("Buch"), "Buch.en");
    EXPECT_EQ(SprachName(".INF"), ".INF.en");
    EXPECT_EQ(SprachName("100%s.INF"), "100%s.en.INF") << "a name is no format";
    EXPECT_EQ(SprachName("./Zonaklok.INF"), "") << "a path is taken as given";
    EXPECT_EQ(SprachName(""), "");
    const Deutsch deutsch;
    EXPECT_EQ(SprachName("Zonaklok.INF"), "") << "the German book is the one named";
    EXPECT_EQ(SprachName("Buch"), "");
}

TEST(Sprache, TexteInBeidenSprachen) {
    EXPECT_EQ(TexteMachen().schliessen, "Close");
    EXPECT_EQ(TexteMachen().trefferVon, "%d of %d");
    const Deutsch deutsch;
    EXPECT_EQ(TexteMachen().schliessen, "Schlie\xE1"
                                        "en")
        << "code page 437 for the window";
    EXPECT_EQ(TexteMachen().trefferVon, "%d von %d");
    EXPECT_EQ(TexteMachen().nichtGefunden, "Das Buch %s steht an keinem dieser Orte:")
        << "UTF-8 for the page";
}

} // namespace
