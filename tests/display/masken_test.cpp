// The font against the clock's layouts: every mask fits its frame at every layout and scale, and
// every text that a mask blanks lies wholly under it, so no pixel of an old text can remain.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "basis/textkatalog.h"
#include "display/anzeige.h"
#include "platform/headless.h"
#include "platform/host.h"
#include "platform/schrift.h"
#include "shell/layout.h"

namespace {

using Punkt = POINTL;

// The lists below hold the masks by const reference. Strings of namespace scope outlive those
// lists; a temporary made from a character pointer would be gone once the list is built.
const std::string kMaskeTag = maskeTag;
const std::string kMaskeUhrzeit = maskeUhrzeit;
const std::string kMaskeTagArt = maskeTagArt;
const std::string kMaskeTarifName = maskeTarifName;
const std::string kMaskeTarifStunden = maskeTarifStunden;
const std::string kMaskeZone = maskeZone;
constexpr int kTiefe = 3; // the frames' bevel

// The clock's own tables for a screen of each supported height.
struct Layout {
    int hoehe;
    Rechteck rahmenZeit, rahmenTarif, rahmenZonen;
    Punkt tagWert, pfeil, tagArt, datumWert, uhrzeitWert, tarifName, tarifStunden;
    int zonenX;
    int zonenY[4];
};

// Runs the clock's own choice of layout on a headless screen of this height. The height must be
// set before LayoutWaehlen and InnenlayoutWaehlen, and the result is a copy, because the call for
// the next height chooses into the same global tables.
Layout LayoutFuer(int hoehe) {
    PlattformHostWaehlen(PlattformHost::Headless);
    HeadlessBildschirm(1280, hoehe, 1);
    LayoutFestlegen(hoehe);
    LayoutWaehlen();
    InnenlayoutWaehlen();
    WinTerminate(WinInitialize(0));
    LayoutFestlegen(0);
    // The leading :: is needed: inside this namespace the plain name Layout means the struct
    // above.
    const LayoutTabelle& l = ::Layout;
    const InnenlayoutTabelle& i = Innenlayout;
    // The zone lines share the city's x; their y values run from the top line down, an order the
    // last loop of the frame test relies on.
    return {hoehe,
            i.rahmenZeit,
            i.rahmenTarif,
            i.rahmenZonen,
            l.ptTagWert,
            l.ptPfeil,
            l.ptTagArt,
            l.ptDatumWert,
            l.ptUhrzeitWert,
            l.ptTarifName,
            l.ptTarifStunden,
            l.ptCityWert.x,
            {l.ptCityWert.y, l.ptRegion50Wert.y, l.ptRegion200Wert.y, l.ptFernWert.y}};
}

const std::vector<Layout>& Layouts() {
    // Static, so the layouts are worked out once, on the first call, and shared by the tests of
    // all four scales.
    static const std::vector<Layout> layouts = {LayoutFuer(480), LayoutFuer(600), LayoutFuer(768),
                                                LayoutFuer(1024)};
    return layouts;
}

// Physical pixels, x to the right and y upward: columns [x0, x1), rows [y0, y1).
struct Bereich {
    int x0, y0, x1, y1;
};

// Everything a text at p touches: its cells and its ink.
Bereich Belegt(const Schrift& schrift, int skala, Punkt p, const std::string& text) {
    // The font is loaded for the scale, so its measures are physical pixels already and the point
    // alone is multiplied. At scale 2, x 86 becomes 172, and ink starting 1 pixel further left
    // gives x0 = 171.
    Textmass m = TextMessen(schrift, text);
    const int x = p.x * skala, y = p.y * skala;
    return {x + std::min(0, m.tinteLinks), y - std::max(schrift.abstieg, m.unten),
            x + std::max(m.zellen, m.tinteRechts), y + std::max(schrift.aufstieg, m.oben)};
}

// The face of a frame, inside its bevel (boxes include their far corner).
Bereich Flaeche(const Rechteck& r, int skala) {
    // The far corner at x + cx belongs to the box, hence the + 1 for an exclusive end. With x 10
    // and cx 100 the face is columns 13 to 107, at scale 2 the range [26, 216).
    return {(r.x + kTiefe) * skala, (r.y + kTiefe) * skala, (r.x + r.cx - kTiefe + 1) * skala,
            (r.y + r.cy - kTiefe + 1) * skala};
}

std::string Beschreibung(const Bereich& b) {
    return "[" + std::to_string(b.x0) + ".." + std::to_string(b.x1) + ") x [" + std::to_string(b.y0) + ".." +
           std::to_string(b.y1) + ")";
}

class MaskenTest : public ::testing::TestWithParam<int> {
protected:
    // SchriftLaden returns an error text, empty on success. A failed ASSERT here keeps the test
    // body from running without a font.
    void SetUp() override { ASSERT_EQ(SchriftLaden(schrift, GetParam()), ""); }
    Schrift schrift;
};

TEST_P(MaskenTest, JedeMaskePasstInIhrenRahmenInJedemLayout) {
    const int s = GetParam();
    for (const Layout& l : Layouts()) {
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
                << p.name << " at layout " << l.hoehe << ", scale " << s << ": " << Beschreibung(b)
                << " outside the face " << Beschreibung(f);
        }
        Bereich tag = Belegt(schrift, s, l.tagWert, kMaskeTag);
        Bereich pfeil = Belegt(schrift, s, l.pfeil, "\xC4\xC4>");
        // Ends are exclusive, so "less than" asks for at least one free column on either side of
        // the arrow, while the line checks below let neighbours touch.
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
        // y grows upward: line i + 1 lies below line i, so its upper end must not pass the lower
        // end of line i.
        for (int i = 0; i + 1 < 4; ++i)
            EXPECT_LE(Belegt(schrift, s, {l.zonenX, l.zonenY[i + 1]}, kMaskeZone).y1,
                      Belegt(schrift, s, {l.zonenX, l.zonenY[i]}, kMaskeZone).y0)
                << l.hoehe;
    }
}

TEST_P(MaskenTest, JederTextLiegtUnterSeinerMaske) {
    const int s = GetParam();
    struct Gruppe {
        const char* name;
        const std::string& maske;
        std::vector<std::string> texte;
    };
    // The order matters: the catalogue callback below picks groups 3 to 6 by index and fills their
    // empty lists.
    std::vector<Gruppe> gruppen = {
        {"weekday",
         kMaskeTag,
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
        // The remainder by 100 picks the kind: 1100 is a tariff name, 1101 tariff hours, 2305 a
        // zone text.
        if (id >= 1100 && id <= 2305) gruppe = id % 100 == 0 ? 4 : id % 100 == 1 ? 5 : 6;
        if (gruppe >= 0) gruppen[static_cast<std::size_t>(gruppe)].texte.emplace_back(text);
    });
    // Without these counts the test would pass on a catalogue that delivers nothing. Ids 800 to
    // 815 make 16; 52 is four zone texts for each of the 13 hundreds from 11 to 23.
    EXPECT_EQ(gruppen[3].texte.size(), 16u);
    EXPECT_EQ(gruppen[6].texte.size(), 52u);
    for (const Gruppe& g : gruppen) {
        // Only the mask's cells are blanked: its ink may blend at the edges.
        Textmass maske = TextMessen(schrift, g.maske);
        Bereich zellen{0, -schrift.abstieg, maske.zellen, schrift.aufstieg};
        for (const std::string& text : g.texte) {
            // At the origin there is nothing for the scale to multiply, so 1 does for the font of
            // every scale.
            Bereich b = Belegt(schrift, 1, {0, 0}, text);
            EXPECT_TRUE(b.x0 >= zellen.x0 && b.x1 <= zellen.x1 && b.y0 >= zellen.y0 && b.y1 <= zellen.y1)
                << g.name << " \"" << text << "\" at scale " << s << ": " << Beschreibung(b)
                << " not under the mask's cells " << Beschreibung(zellen);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Skalen, MaskenTest, ::testing::Values(1, 2, 3, 4));

} // namespace
