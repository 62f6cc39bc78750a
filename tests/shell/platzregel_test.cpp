// Where the call meter, the week overview and the help viewer open beside the clock, one after
// the other, on the screens users have: a table of screens and of what each window may cover
// there, each window checked against the rule's promises (inside the work area, beside the clock
// where there is room, else leaving its upper panels in sight, off the windows opened before it
// where there is room) and against showing every control. And the week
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
    Nichts, // beside the clock: none of it
    Unteres // its lower part, never its title and upper panels
};

struct Bildschirm {
    const char* name;
    LONG cx, cy; // logical pixels
    int skala;
    Darf zaehler, woche, betrachter;
    bool wocheKompakt;
    // Whether the week and the viewer keep off the windows opened before them (else there is no
    // room for that).
    bool wocheFrei, betrachterFrei;
    LONG leiste = 0; // a panel this high along the bottom
};

// The screens of the table; the scaled ones in logical pixels.
const Bildschirm kBildschirme[] = {
    {"640x480", 640, 480, 1, Darf::Unteres, Darf::Unteres, Darf::Unteres, true, false, false},
    // The meter at its lowest under the clock's upper panels.
    {"640x480 panel 17", 640, 480, 1, Darf::Unteres, Darf::Unteres, Darf::Unteres, true, false, false, 17},
    {"1024x768", 1024, 768, 1, Darf::Unteres, Darf::Unteres, Darf::Nichts, true, false, true},
    {"1366x768", 1366, 768, 1, Darf::Nichts, Darf::Unteres, Darf::Nichts, true, true, true},
    {"1920x1080", 1920, 1080, 1, Darf::Nichts, Darf::Nichts, Darf::Nichts, true, true, true},
    {"1920x1080 scale 2", 960, 540, 2, Darf::Unteres, Darf::Unteres, Darf::Unteres, true, false, false},
    {"3840x2160 scale 2", 1920, 1080, 2, Darf::Nichts, Darf::Nichts, Darf::Nichts, true, true, true},
};

// A window manager's decoration, as openbox draws it; the rule counts at least the frame's own
// border around a window it places, the decoration alone around one on the screen.
constexpr LONG kLinks = 1, kRechts = 1, kOben = 24, kUnten = 5;
constexpr Raender kDeko{kLinks, kRechts, kOben, kUnten};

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
    }
}

// Every child of the client (buttons, radio buttons) lies wholly inside it, none over another.
void AlleKnoepfeSichtbar(HWND rahmen) {
    const HWND anwendung = AnwendungVon(*SystemFallsGestartet(), rahmen)->hwnd;
    const HeadlessFenster a = HeadlessInfo(anwendung);
    const std::vector<HWND> kinder = HeadlessKinder(anwendung);
    EXPECT_FALSE(kinder.empty());
    std::vector<Kasten> kaesten;
    for (HWND k : kinder) {
        const HeadlessFenster i = HeadlessInfo(k);
        SCOPED_TRACE(i.text);
        EXPECT_GE(i.x, 0);
        EXPECT_GE(i.y, 0);
        EXPECT_LE(i.x + i.cx, a.cx);
        EXPECT_LE(i.y + i.cy, a.cy);
        const Kasten kasten{static_cast<int>(i.x), static_cast<int>(i.y), static_cast<int>(i.x + i.cx),
                            static_cast<int>(i.y + i.cy)};
        for (const Kasten& vorher : kaesten) EXPECT_EQ(Ueberdeckung(kasten, vorher), 0);
        kaesten.push_back(kasten);
    }
}

class Platzregel : public ::testing::TestWithParam<Bildschirm> {
protected:
    void SetUp() override {
        const Bildschirm& b = GetParam();
        AnzeigeZuruecksetzen();
        UhrStellen(Lokal(1996, 12, 27, 10, 30));
        PlattformHostWaehlen(PlattformHost::Headless);
        HeadlessBildschirm(b.cx, b.cy, b.skala);
        HeadlessArbeitsplatz({0, b.leiste, b.cx, b.cy}, kLinks, kRechts, kOben, kUnten);
        LayoutFestlegen(0);
        ASSERT_TRUE(FensterOeffnen());
        ASSERT_TRUE(HeadlessPumpen());
        ASSERT_TRUE(UhrOrtLesen(hwndRahmen, uhr, frei));
        oben = {uhr.links, uhr.oben - frei, uhr.rechts, uhr.oben};
        flaeche = {0, static_cast<int>(b.leiste), static_cast<int>(b.cx), static_cast<int>(b.cy)};
        PlattformArbeitsplatz platz;
        ASSERT_TRUE(PlattformArbeitsplatzLesen(hwndRahmen, platz));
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

    // The meter: its full height where it fits, else lower, down to where it still shows every
    // part (the buttons in their rows, overlapping nothing).
    const HWND zaehler = ZaehlerOeffnen(Zone::City);
    ASSERT_TRUE(HeadlessPumpen());
    const Kasten z = Anwendungskasten(zaehler);
    EXPECT_EQ(z.Breite(), 400);
    if (b.zaehler == Darf::Nichts) {
        EXPECT_EQ(z.Hoehe(), 246);
    }
    EXPECT_LE(z.Hoehe(), 246);
    Pruefen("meter", Aussen(z, raender), flaeche, uhr, oben, b.zaehler);
    AlleKnoepfeSichtbar(zaehler);

    // The week overview beside it, off the meter where there is room.
    const HWND woche = WocheOeffnen(Zone::City);
    ASSERT_TRUE(HeadlessPumpen());
    const Kasten w = Anwendungskasten(woche);
    Pruefen("week", Aussen(w, raender), flaeche, uhr, oben, b.woche);
    AlleKnoepfeSichtbar(woche);
    EXPECT_EQ(w.Breite() < 792 || w.Hoehe() < 561, b.wocheKompakt);
    if (b.wocheFrei) {
        EXPECT_EQ(Ueberdeckung(Aussen(w, kDeko), Aussen(z, kDeko)), 0) << "the week over the meter";
    }

    // The viewer runs as a program of its own: the rule with the places the clock hands it, its
    // own and those of the meter and the week.
    Kasten gereicht;
    int freiGereicht = 0;
    std::vector<Kasten> andere;
    const std::string umgebung = UmgebungMitUhrPlatz(UhrPlatzPacken(hwndRahmen));
    const std::string name = std::string(kUhrPlatzName) + "=";
    const std::size_t stelle = umgebung.find(name);
    ASSERT_NE(stelle, std::string::npos);
    ASSERT_TRUE(UhrPlatzLesen(umgebung.c_str() + stelle + name.size(), gereicht, freiGereicht, &andere));
    const int s = b.skala;
    const auto echt = [s](const Kasten& k) {
        return Kasten{k.links * s, k.unten * s, k.rechts * s, k.oben * s};
    };
    EXPECT_EQ(gereicht, echt(uhr));
    EXPECT_EQ(freiGereicht, frei * s);
    EXPECT_EQ(andere, (std::vector<Kasten>{echt(Aussen(z, kDeko)), echt(Aussen(w, kDeko))}));
    Platzwunsch p{flaeche,
                  true,
                  uhr,
                  raender,
                  kBetrachterBreite,
                  kBetrachterHoehe,
                  kBetrachterMinBreite,
                  kBetrachterMinHoehe,
                  frei,
                  {Aussen(z, kDeko), Aussen(w, kDeko)}};
    const Kasten betrachter = PlatzWaehlen(p);
    Pruefen("viewer", Aussen(betrachter, raender), flaeche, uhr, oben, b.betrachter);
    if (b.betrachterFrei) {
        EXPECT_EQ(Ueberdeckung(Aussen(betrachter, kDeko), Aussen(z, kDeko)), 0)
            << "the viewer over the meter";
        EXPECT_EQ(Ueberdeckung(Aussen(betrachter, kDeko), Aussen(w, kDeko)), 0) << "the viewer over the week";
    }
    WinDestroyWindow(woche);
    WinDestroyWindow(zaehler);
}

INSTANTIATE_TEST_SUITE_P(Bildschirme, Platzregel, ::testing::ValuesIn(kBildschirme),
                         [](const ::testing::TestParamInfo<Bildschirm>& fall) {
                             std::string name = fall.param.name;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

// A tiling desktop gives the week overview less than it asks for, as sway does on 640 x 480
// beside one or two other windows, or a half or a quarter of it: every control stays in the
// window, none over another, in the rows the width needs (the zone buttons in two at a half of
// 640), the days between them; the arrows step the week and the zone buttons choose. The meter,
// of a fixed size, keeps it. In German, the longer words.
TEST(Gekachelt, WocheUndZaehlerInJederKachelGanzZuBedienen) {
    const Deutsch deutsch;
    ZeitzoneWaechter tz{"Europe/Berlin"};
    AnzeigeZuruecksetzen();
    UhrStellen(Lokal(1996, 12, 27, 10, 30));
    PlattformHostWaehlen(PlattformHost::Headless);
    HeadlessBildschirm(640, 480, 1);
    LayoutFestlegen(0);
    ASSERT_TRUE(FensterOeffnen());
    struct Kachel {
        LONG cx, cy;
        int zonenReihen; // the rows the zone buttons take
    };
    for (const Kachel& k :
         {Kachel{316, 453, 2}, Kachel{213, 453, 4}, Kachel{640, 226, 1}, Kachel{316, 226, 2}}) {
        SCOPED_TRACE(testing::Message() << k.cx << "x" << k.cy);
        const HWND woche = WocheOeffnen(Zone::Region200);
        HeadlessKachelGeben(woche, k.cx, k.cy);
        ASSERT_TRUE(HeadlessPumpen());
        const HWND anwendung = AnwendungVon(*SystemFallsGestartet(), woche)->hwnd;
        ASSERT_EQ(HeadlessInfo(anwendung).cx, k.cx);
        ASSERT_EQ(HeadlessInfo(anwendung).cy, k.cy);
        AlleKnoepfeSichtbar(woche);
        std::vector<LONG> zeilen;
        HWND vor = 0, fern = 0;
        for (HWND kind : HeadlessKinder(anwendung)) {
            const HeadlessFenster i = HeadlessInfo(kind);
            if (i.text == ">") vor = kind;
            if (i.text == "Fern") fern = kind;
            if (i.text != "<" && i.text != ">" &&
                std::find(zeilen.begin(), zeilen.end(), i.y) == zeilen.end())
                zeilen.push_back(i.y);
        }
        EXPECT_EQ(static_cast<int>(zeilen.size()), k.zonenReihen);
        // The days with their heads between the zone buttons (and the legend) below and the
        // arrows above, all seven in the window.
        RECTL gitter;
        ASSERT_TRUE(WocheGitter(woche, gitter));
        EXPECT_LE(gitter.xRight, k.cx);
        EXPECT_LE(gitter.yTop, HeadlessInfo(vor).y);
        for (HWND kind : HeadlessKinder(anwendung)) {
            const HeadlessFenster i = HeadlessInfo(kind);
            if (kind != vor && i.text != "<") {
                EXPECT_GE(gitter.yBottom, i.y + i.cy + 16) << "room for the legend";
            }
        }
        if (const char* foto = std::getenv("ZK_FOTO"))
            HeadlessPngSchreiben(woche, (std::string(foto) + "/woche_" + std::to_string(k.cx) + "x" +
                                         std::to_string(k.cy) + ".png")
                                            .c_str());
        Augenblick montag = 0, danach = 0;
        Zone zone = Zone::City;
        ASSERT_TRUE(WocheLesen(woche, montag, zone));
        HeadlessKlicken(vor);
        HeadlessKlicken(fern);
        ASSERT_TRUE(HeadlessPumpen());
        ASSERT_TRUE(WocheLesen(woche, danach, zone));
        EXPECT_EQ(danach - montag, 7 * 86400) << "the arrow steps the week";
        EXPECT_EQ(zone, Zone::Fern);
        WinDestroyWindow(woche);
    }
    const HWND zaehler = ZaehlerOeffnen(Zone::City);
    ASSERT_TRUE(HeadlessPumpen());
    const HWND z = AnwendungVon(*SystemFallsGestartet(), zaehler)->hwnd;
    const HeadlessFenster vorher = HeadlessInfo(z);
    HeadlessKachelGeben(zaehler, 316, 453);
    ASSERT_TRUE(HeadlessPumpen());
    EXPECT_EQ(HeadlessInfo(z).cx, vorher.cx);
    EXPECT_EQ(HeadlessInfo(z).cy, vorher.cy);
    WinDestroyWindow(zaehler);
    FensterSchliessen();
    UhrSystemzeit();
}

// The compact week on 640 x 480 beside the clock, as the picture kept of it shows it.
TEST(WocheKompakt, GleichDemGespeichertenBild) {
    const Deutsch deutsch; // the picture's German words
    ZeitzoneWaechter tz{"Europe/Berlin"};
    AnzeigeZuruecksetzen();
    UhrStellen(Lokal(1996, 12, 27, 10, 30));
    PlattformHostWaehlen(PlattformHost::Headless);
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
