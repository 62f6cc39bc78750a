// The font: found through fontconfig, scaled so text keeps its logical width, a missing family reported.
#include "basis/textkatalog.h"
#include "platform/schrift.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

class SchriftTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override { ASSERT_EQ(SchriftLaden(schrift, GetParam()), ""); }
    Schrift schrift;
};

const std::string kMaskeZone = ":  22,5 sek/TE;  0,96 DM/(3 min); 14,40 DM/h"; // the widest line

TEST_P(SchriftTest, TextBehaeltInJederSkalaSeineLogischeBreite) {
    Schrift einfach;
    ASSERT_EQ(SchriftLaden(einfach, 1), "");
    EXPECT_EQ(schrift.datei, einfach.datei);
    EXPECT_LE(TextMessen(schrift, kMaskeZone).zellen, GetParam() * TextMessen(einfach, kMaskeZone).zellen);
    EXPECT_GE(schrift.pixel, GetParam() * kSchriftPixel * 9 / 10) << "not much smaller either";
}

INSTANTIATE_TEST_SUITE_P(Skalen, SchriftTest, ::testing::Values(1, 2, 3, 4));

TEST(Schrift, FehlendeFamilieWirdGemeldet) {
    Schrift schrift;
    EXPECT_NE(SchriftLaden(schrift, 1, "Keine Solche Schrift"), "");
}

} // namespace
