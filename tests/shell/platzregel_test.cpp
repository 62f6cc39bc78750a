// Where the call meter, the week overview and the help viewer open beside the clock, on the
// screens users have: a table of screens and of what each window may cover there, each window
// checked against the rule's promises (inside the work area, beside the clock where there is
// room, else leaving its upper panels in sight) and against showing every control. And the week
// overview's compact form on the smallest screen, pixel for pixel against the picture kept in
// bildschirmfotos/ (ZK_REFERENZEN_SCHREIBEN=1 writes it anew).
#include <gtest/gtest.h>

#include <png.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/deutsch.h"
#include "common/zeitzone.h"
#include "platform/headless.h"
#include "platform/host.h"
#include "platform/kern.h"
#include "platform/platz.h"
#include "platform/uhr.h"
#include "shell/fenster.h"
#include "shell/hilfeort.h"
#include "shell/layout.h"
#include "shell/programm.h"
#include "shell/woche.h"
#include "shell/zaehler.h"

namespace {

// What a window may cover of the clock on a screen.
enum class Darf {
    Nichts,   // beside the clock: none of it
    Unteres,  // its lower part, never its title and upper panels
    Wenigstes // the least of its upper panels there is (no place leaves them free)
};

struct Bildschirm {
    const char* name;
    LONG cx, cy; // logical pixels
    int skala;
    Darf zaehler, woche, betrachter;
    bool wocheKompakt;
};

// The screens of the table; the scaled ones in logical pixels.
const Bildschirm kBildschirme[] = {
    {"640x480", 640, 480, 1, Darf::Wenigstes, Darf::Unteres, Darf::Unteres, true},
    {"1024x768", 1024, 768, 1, Darf::Unteres, Darf::Unteres, Darf::Nichts, true},
    {"1920x1080", 1920, 1080, 1, Darf::Nichts, Darf::Nichts, Darf::Nichts, true},
    {"1920x1080 scale 2", 960, 540, 2, Darf::Unteres, Darf::Unteres, Darf::Unteres, true},
    {"3840x2160 scale 2", 1920, 1080, 2, Darf::Nichts, Darf::Nichts, Darf::Nichts, true},
};

// A window manager's decoration, as openbox draws it.
constexpr LONG kLinks = 1, kRechts = 1, kOben = 24, kUnten = 5;

// The help viewer's wish and its minimum (its search strip and six lines), as it asks the rule.
constexpr int kBetrachterBreite = 640, kBetrachterHoehe = 720, kBetrachterMinBreite = 419,
              kBetrachterMinHoehe = 166;

std::int64_t Ueberdeckung(const Kasten& a, const Kasten& b) {
    const std::int64_t breite = std::max(0, std::min(a.rechts, b.rechts) - std::max(a.links, b.links));
    const std::int64_t hoehe = std::max(0, std::min(a.oben, b.oben) - std::max(a.unten, b.unten));
    return breite * hoehe;
}

// A frame's client area with the decoration the rule counts around it.
Kasten Aussen(const Kasten& innen, const Raender& r) {
    return {innen.links - r.links, innen.unten - r.unten, innen.rechts + r.rechts, innen.oben + r.oben};
}

Kasten Anwendungskasten(HWND rahmen) {
    SWP swp;
    EXPECT_TRUE(WinQueryWindowPos(rahmen, &swp));
    const int x = static_cast<int>(swp.x + RAHMEN_RAND), y = static_cast<int>(swp.y + RAHMEN_RAND);
    return {x, y, x + static_cast<int>(AnwendungBreite(swp.cx)),
            y + static_cast<int>(AnwendungHoehe(swp.cy))};
}

// The window's outer box lies in the work area and covers no more of the clock than allowed;
// where it may cover the clock's lower part, it covers less than all of the window.
void Pruefen(const char* fenster, const Kasten& aussen, const Kasten& flaeche, const Kasten& uhr,
             const Kasten& oben, Darf darf) {
    SCOPED_TRACE(fenster);
    EXPECT_GE(aussen.links, flaeche.links);
    EXPECT_GE(aussen.unten, flaeche.unten);
    EXPECT_LE(aussen.rechts, flaeche.rechts);
    EXPECT_LE(aussen.oben, flaeche.oben);
    switch (darf) {
    case Darf::Nichts: EXPECT_EQ(Ueberdeckung(aussen, uhr), 0); break;
    case Darf::Unteres:
        EXPECT_EQ(Ueberdeckung(aussen, oben), 0);
        EXPECT_GT(Ueberdeckung(aussen, uhr), 0) << "the table expects no room beside the clock";
        break;
    case Darf::Wenigstes:
        // Laid right under the panels' lower edge, pushed up no further than the screen demands.
        EXPECT_EQ(aussen.unten, flaeche.unten);
        EXPECT_LT(aussen.oben - oben.unten, aussen.Hoehe() / 10);
        break;
    }
}

// Every child of the client (buttons, radio buttons) lies wholly inside it.
void AlleKnoepfeSichtbar(HWND rahmen) {
    const HWND anwendung = AnwendungVon(*SystemFallsGestartet(), rahmen)->hwnd;
    const HeadlessFenster a = HeadlessInfo(anwendung);
    const std::vector<HWND> kinder = HeadlessKinder(anwendung);
    EXPECT_FALSE(kinder.empty());
    for (HWND k : kinder) {
        const HeadlessFenster i = HeadlessInfo(k);
        SCOPED_TRACE(i.text);
        EXPECT_GE(i.x, 0);
        EXPECT_GE(i.y, 0);
        EXPECT_LE(i.x + i.cx, a.cx);
        EXPECT_LE(i.y + i.cy, a.cy);
    }
}

class Platzregel : public ::testing::TestWithParam<Bildschirm> {
protected:
    void SetUp() override {
        const Bildschirm& b = GetParam();
        AnzeigeZuruecksetzen();
        UhrStellen(Lokal(1996, 12, 27, 10, 30));
        PlatformHostWaehlen(PlatformHost::Headless);
        HeadlessBildschirm(b.cx, b.cy, b.skala);
        HeadlessArbeitsplatz({0, 0, b.cx, b.cy}, kLinks, kRechts, kOben, kUnten);
        LayoutFestlegen(0);
        ASSERT_TRUE(FensterOeffnen());
        ASSERT_TRUE(HeadlessPumpen());
        ASSERT_TRUE(UhrOrtLesen(hwndRahmen, uhr, frei));
        oben = {uhr.links, uhr.oben - frei, uhr.rechts, uhr.oben};
        flaeche = {0, 0, static_cast<int>(b.cx), static_cast<int>(b.cy)};
        PlatformArbeitsplatz platz;
        ASSERT_TRUE(PlatformArbeitsplatzLesen(hwndRahmen, platz));
        Platzwunsch w;
        ArbeitsplatzUebernehmen(platz, w);
        raender = w.rahmen;
    }
    void TearDown() override {
        FensterSchliessen();
        HeadlessArbeitsplatzVergessen();
        UhrSystemzeit();
    }

    ZeitzoneWaechter tz{"Europe/Berlin"};
    Kasten uhr, oben, flaeche;
    int frei = 0;
    Raender raender;
};

TEST_P(Platzregel, JedesFensterAmPlatzUndGanzZuBedienen) {
    const Bildschirm& b = GetParam();
    // The clock's upper panels (its title, day, date, time and tariff period) are a part of it.
    EXPECT_GT(frei, 0);
    EXPECT_LT(frei, uhr.Hoehe());

    const HWND zaehler = ZaehlerOeffnen(Zone::City);
    ASSERT_TRUE(HeadlessPumpen());
    const Kasten z = Anwendungskasten(zaehler);
    EXPECT_EQ(z.Breite(), 400);
    EXPECT_EQ(z.Hoehe(), 246);
    Pruefen("meter", Aussen(z, raender), flaeche, uhr, oben, b.zaehler);
    AlleKnoepfeSichtbar(zaehler);
    WinDestroyWindow(zaehler);

    const HWND woche = WocheOeffnen(Zone::City);
    ASSERT_TRUE(HeadlessPumpen());
    const Kasten w = Anwendungskasten(woche);
    Pruefen("week", Aussen(w, raender), flaeche, uhr, oben, b.woche);
    AlleKnoepfeSichtbar(woche);
    EXPECT_EQ(w.Breite() < 792 || w.Hoehe() < 561, b.wocheKompakt);
    WinDestroyWindow(woche);

    // The viewer runs as a program of its own: the rule with the place the clock hands it.
    Kasten gereicht;
    int freiGereicht = 0;
    const std::string umgebung = UmgebungMitUhrPlatz(UhrPlatzPacken(hwndRahmen));
    const std::string name = std::string(kUhrPlatzName) + "=";
    const std::size_t stelle = umgebung.find(name);
    ASSERT_NE(stelle, std::string::npos);
    ASSERT_TRUE(UhrPlatzLesen(umgebung.c_str() + stelle + name.size(), gereicht, freiGereicht));
    const int s = b.skala;
    EXPECT_EQ(gereicht, (Kasten{uhr.links * s, uhr.unten * s, uhr.rechts * s, uhr.oben * s}));
    EXPECT_EQ(freiGereicht, frei * s);
    Platzwunsch p{flaeche,
                  true,
                  uhr,
                  raender,
                  kBetrachterBreite,
                  kBetrachterHoehe,
                  kBetrachterMinBreite,
                  kBetrachterMinHoehe,
                  frei};
    Pruefen("viewer", Aussen(PlatzWaehlen(p), raender), flaeche, uhr, oben, b.betrachter);
}

INSTANTIATE_TEST_SUITE_P(Bildschirme, Platzregel, ::testing::ValuesIn(kBildschirme),
                         [](const ::testing::TestParamInfo<Bildschirm>& fall) {
                             std::string name = fall.param.name;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

// The compact week on 640 x 480 beside the clock, as the picture kept of it shows it.
TEST(WocheKompakt, GleichDemGespeichertenBild) {
    const Deutsch deutsch; // the picture's German words
    ZeitzoneWaechter tz{"Europe/Berlin"};
    AnzeigeZuruecksetzen();
    UhrStellen(Lokal(1996, 12, 27, 10, 30));
    PlatformHostWaehlen(PlatformHost::Headless);
    HeadlessBildschirm(640, 480, 1);
    HeadlessArbeitsplatz({0, 0, 640, 480}, kLinks, kRechts, kOben, kUnten);
    LayoutFestlegen(0);
    ASSERT_TRUE(FensterOeffnen());
    const HWND woche = WocheOeffnen(Zone::Region200);
    ASSERT_TRUE(HeadlessPumpen());
    const std::string referenz = std::string(ZK_REFERENZEN) + "/woche_kompakt_480.png";
    const char* schreiben = std::getenv("ZK_REFERENZEN_SCHREIBEN");
    const std::string ziel = schreiben && std::string(schreiben) == "1"
                                 ? referenz
                                 : ::testing::TempDir() + "woche_kompakt_480.png";
    ASSERT_TRUE(HeadlessPngSchreiben(woche, ziel.c_str()));
    const auto lesen = [](const std::string& pfad, std::vector<std::uint8_t>& rgba, png_uint_32& breite,
                          png_uint_32& hoehe) {
        png_image png{};
        png.version = PNG_IMAGE_VERSION;
        if (!png_image_begin_read_from_file(&png, pfad.c_str())) return false;
        png.format = PNG_FORMAT_RGBA;
        breite = png.width, hoehe = png.height;
        rgba.resize(PNG_IMAGE_SIZE(png));
        return png_image_finish_read(&png, nullptr, rgba.data(), 0, nullptr) != 0;
    };
    std::vector<std::uint8_t> ist, soll;
    png_uint_32 b1 = 0, h1 = 0, b2 = 0, h2 = 0;
    ASSERT_TRUE(lesen(ziel, ist, b1, h1));
    ASSERT_TRUE(lesen(referenz, soll, b2, h2)) << referenz;
    EXPECT_EQ(b1, b2);
    EXPECT_EQ(h1, h2);
    EXPECT_TRUE(ist == soll) << "the compact week differs from " << referenz << "; see " << ziel;
    FensterSchliessen();
    HeadlessArbeitsplatzVergessen();
    UhrSystemzeit();
}

} // namespace
