// The font against the clock's layouts: every mask fits its frame at every layout and scale, and
// every text that a mask blanks lies wholly under it, so no pixel of an old text can remain.
#include "schrift.h"
#include "textkatalog.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

struct Rechteck {
    int x, y, cx, cy;
};
struct Punkt {
    int x, y;
};

// The geometry of the four layouts (screens 480, 600, 768 and 1024 pixels high).
struct Layout {
    int hoehe;
    Rechteck rahmenZeit, rahmenTarif, rahmenZonen;
    Punkt tagWert, pfeil, tagArt, datumWert, uhrzeitWert, tarifName, tarifStunden;
    int zonenX;
    int zonenY[4];
};

const Layout kLayouts[] = {
    {480, {9, 260, 408, 66}, {9, 200, 408, 52}, {9, 53, 408, 104}, {86, 310}, {190, 310},
     {220, 310}, {86, 290}, {86, 270}, {17, 235}, {17, 210}, 95, {140, 115, 90, 65}},
    {600, {9, 260, 408, 66}, {9, 200, 408, 52}, {9, 53, 408, 104}, {86, 310}, {190, 310},
     {220, 310}, {86, 290}, {86, 270}, {17, 235}, {17, 211}, 95, {140, 115, 90, 65}},
    {768, {9, 262, 492, 66}, {9, 204, 492, 54}, {9, 55, 492, 105}, {100, 310}, {220, 310},
     {260, 310}, {100, 290}, {100, 270}, {26, 240}, {26, 215}, 128, {140, 115, 90, 65}},
    {1024, {9, 262, 572, 68}, {9, 200, 572, 56}, {9, 54, 572, 106}, {106, 310}, {250, 310},
     {285, 310}, {106, 290}, {106, 270}, {30, 235}, {30, 210}, 143, {140, 115, 90, 65}},
};

const std::string kMaskeTag(10, '\xDB');
const std::string kMaskeUhrzeit(8, '\xDB');
const std::string kMaskeTagArt = "Zeit vom 27.12. bis 30.12.";
const std::string kMaskeTarifName = "27.12. bis 30.12. \xC4\xC4> Vor- und Nachmittagstarif";
const std::string kMaskeTarifStunden = "(05:00:00 bis 08:59:59  sowie  18:00:00 bis 20:59:59)";
const std::string kMaskeZone = ":  22,5 sek/TE;  0,96 DM/(3 min); 14,40 DM/h";
constexpr int kTiefe = 3; // the frames' bevel

// Physical pixels, x to the right and y upward: columns [x0, x1), rows [y0, y1).
struct Bereich {
    int x0, y0, x1, y1;
};

// Everything a text at p touches: its cells and its ink.
Bereich Belegt(const Schrift& schrift, int skala, Punkt p, const std::string& text) {
    Textmass m = TextMessen(schrift, text);
    const int x = p.x * skala, y = p.y * skala;
    return {x + std::min(0, m.tinteLinks), y - std::max(schrift.abstieg, m.unten),
            x + std::max(m.zellen, m.tinteRechts), y + std::max(schrift.aufstieg, m.oben)};
}

// The face of a frame, inside its bevel (boxes include their far corner).
Bereich Flaeche(const Rechteck& r, int skala) {
    return {(r.x + kTiefe) * skala, (r.y + kTiefe) * skala, (r.x + r.cx - kTiefe + 1) * skala,
            (r.y + r.cy - kTiefe + 1) * skala};
}

std::string Beschreibung(const Bereich& b) {
    return "[" + std::to_string(b.x0) + ".." + std::to_string(b.x1) + ") x [" +
           std::to_string(b.y0) + ".." + std::to_string(b.y1) + ")";
}

class SchriftTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override { ASSERT_EQ(SchriftLaden(schrift, GetParam()), ""); }
    Schrift schrift;
};

TEST_P(SchriftTest, EveryMaskFitsItsFrameAtEveryLayout) {
    const int s = GetParam();
    for (const Layout& l : kLayouts) {
        struct Posten {
            const char* name;
            const Rechteck& rahmen;
            Punkt punkt;
            const std::string& maske;
        };
        std::vector<Posten> posten = {
            {"weekday", l.rahmenZeit, l.tagWert, kMaskeTag},
            {"day type", l.rahmenZeit, l.tagArt, kMaskeTagArt},
            {"date", l.rahmenZeit, l.datumWert, kMaskeTag},
            {"time", l.rahmenZeit, l.uhrzeitWert, kMaskeUhrzeit},
            {"tariff name", l.rahmenTarif, l.tarifName, kMaskeTarifName},
            {"tariff hours", l.rahmenTarif, l.tarifStunden, kMaskeTarifStunden},
        };
        for (int y : l.zonenY) posten.push_back({"zone", l.rahmenZonen, {l.zonenX, y}, kMaskeZone});
        for (const Posten& p : posten) {
            Bereich b = Belegt(schrift, s, p.punkt, p.maske);
            Bereich f = Flaeche(p.rahmen, s);
            EXPECT_TRUE(b.x0 >= f.x0 && b.x1 <= f.x1 && b.y0 >= f.y0 && b.y1 <= f.y1)
                << p.name << " at layout " << l.hoehe << ", scale " << s << ": "
                << Beschreibung(b) << " outside the face " << Beschreibung(f);
        }
        Bereich tag = Belegt(schrift, s, l.tagWert, kMaskeTag);
        Bereich pfeil = Belegt(schrift, s, l.pfeil, "\xC4\xC4>");
        EXPECT_LT(tag.x1, pfeil.x0) << "weekday mask runs into the arrow, layout " << l.hoehe;
        EXPECT_LT(pfeil.x1, Belegt(schrift, s, l.tagArt, kMaskeTagArt).x0) << l.hoehe;
        // Lines of one frame do not blank each other.
        EXPECT_LE(Belegt(schrift, s, l.datumWert, kMaskeTag).y1, tag.y0) << l.hoehe;
        EXPECT_LE(Belegt(schrift, s, l.uhrzeitWert, kMaskeUhrzeit).y1,
                  Belegt(schrift, s, l.datumWert, kMaskeTag).y0)
            << l.hoehe;
        EXPECT_LE(Belegt(schrift, s, l.tarifStunden, kMaskeTarifStunden).y1,
                  Belegt(schrift, s, l.tarifName, kMaskeTarifName).y0)
            << l.hoehe;
        for (int i = 0; i + 1 < 4; ++i)
            EXPECT_LE(Belegt(schrift, s, {l.zonenX, l.zonenY[i + 1]}, kMaskeZone).y1,
                      Belegt(schrift, s, {l.zonenX, l.zonenY[i]}, kMaskeZone).y0)
                << l.hoehe;
    }
}

TEST_P(SchriftTest, EveryTextLiesUnderItsMask) {
    const int s = GetParam();
    struct Gruppe {
        const char* name;
        const std::string& maske;
        std::vector<std::string> texte;
    };
    std::vector<Gruppe> gruppen = {
        {"weekday", kMaskeTag,
         {"Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag", "Samstag", "Sonntag"}},
        {"date", kMaskeTag, {"01.01.1970", "31.12.2099", "28.02.2000"}},
        {"time", kMaskeUhrzeit, {"00:00:00", "23:59:59", "18:48:08"}},
        {"day type", kMaskeTagArt, {}},
        {"tariff name", kMaskeTarifName, {}},
        {"tariff hours", kMaskeTarifStunden, {}},
        {"zone", kMaskeZone, {}},
    };
    KatalogDurchlaufen([&](std::uint32_t id, std::string_view text) {
        int gruppe = id >= 800 && id <= 815 ? 3 : -1;
        if (id >= 1100 && id <= 2305) gruppe = id % 100 == 0 ? 4 : id % 100 == 1 ? 5 : 6;
        if (gruppe >= 0) gruppen[static_cast<std::size_t>(gruppe)].texte.emplace_back(text);
    });
    EXPECT_EQ(gruppen[3].texte.size(), 16u);
    EXPECT_EQ(gruppen[6].texte.size(), 52u);
    for (const Gruppe& g : gruppen) {
        // Only the mask's cells are blanked: its ink may blend at the edges.
        Textmass maske = TextMessen(schrift, g.maske);
        Bereich zellen{0, -schrift.abstieg, maske.zellen, schrift.aufstieg};
        for (const std::string& text : g.texte) {
            Bereich b = Belegt(schrift, 1, {0, 0}, text);
            EXPECT_TRUE(b.x0 >= zellen.x0 && b.x1 <= zellen.x1 && b.y0 >= zellen.y0 &&
                        b.y1 <= zellen.y1)
                << g.name << " \"" << text << "\" at scale " << s << ": " << Beschreibung(b)
                << " not under the mask's cells " << Beschreibung(zellen);
        }
    }
}

TEST_P(SchriftTest, TextKeepsItsLogicalWidthAtEveryScale) {
    Schrift einfach;
    ASSERT_EQ(SchriftLaden(einfach, 1), "");
    EXPECT_EQ(schrift.datei, einfach.datei);
    EXPECT_LE(TextMessen(schrift, kMaskeZone).zellen,
              GetParam() * TextMessen(einfach, kMaskeZone).zellen);
    EXPECT_GE(schrift.pixel, GetParam() * kSchriftPixel * 9 / 10) << "not much smaller either";
}

INSTANTIATE_TEST_SUITE_P(Skalen, SchriftTest, ::testing::Values(1, 2, 3, 4));

TEST(Schrift, MissingFamilyIsReported) {
    Schrift schrift;
    EXPECT_NE(SchriftLaden(schrift, 1, "Keine Solche Schrift"), "");
}

} // namespace
