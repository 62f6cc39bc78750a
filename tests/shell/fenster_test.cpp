// The clock's window on the headless host: layout, labels and live values on pixels, the refresh
// timer, the keys and buttons that close it, and the help request.
#include <gtest/gtest.h>

#include <cstring>

#include "shell/fenster.h"
#include "uhrfenster.h"

namespace {

struct Geometrie {
    int layout;
    LONG x, y, cx, cy;
    const char* titel;
};

void PrintTo(const Geometrie& g, std::ostream* os) { *os << "layout " << g.layout; }

class LayoutTest : public ::testing::TestWithParam<Geometrie> {};

TEST_P(LayoutTest, RahmenTitelUndKnoepfe) {
    ZeitzoneWaechter tz("Europe/Berlin");
    const Geometrie& g = GetParam();
    Uhrfenster f(g.layout, Lokal(1996, 12, 27, 10, 30));
    const HeadlessFenster rahmen = HeadlessInfo(hwndRahmen);
    EXPECT_EQ(rahmen.x, g.x);
    EXPECT_EQ(rahmen.y, g.y);
    EXPECT_EQ(rahmen.cx, g.cx);
    EXPECT_EQ(rahmen.cy, g.cy);
    EXPECT_EQ(rahmen.text, g.titel);
    EXPECT_TRUE(rahmen.sichtbar);
    EXPECT_EQ(rahmen.iconId, 1000u);

    SWP swp;
    WinQueryWindowPos(hwndAnwendung, &swp);
    EXPECT_EQ(swp.cx, AnwendungBreite(g.cx));
    EXPECT_EQ(swp.cy, AnwendungHoehe(g.cy));

    const std::vector<HWND> knoepfe = HeadlessKinder(hwndAnwendung);
    ASSERT_EQ(knoepfe.size(), 2u);
    const HeadlessFenster schliessen = HeadlessInfo(knoepfe[0]), ueber = HeadlessInfo(knoepfe[1]);
    EXPECT_EQ(schliessen.id, ID_SCHLIESSEN);
    EXPECT_EQ(schliessen.text, "Fenster schlie\xE1"
                               "en");
    EXPECT_EQ(schliessen.stil, WS_VISIBLE | WS_SYNCPAINT | BS_PUSHBUTTON);
    EXPECT_EQ(ueber.id, ID_UEBER);
    EXPECT_EQ(ueber.text, "\x9A"
                          "ber Zonaklok");
    EXPECT_EQ(ueber.stil, WS_VISIBLE | WS_SYNCPAINT | BS_PUSHBUTTON | BS_HELP);
    const Rechteck& s = Innenlayout.knopfSchliessen;
    const Rechteck& u = Innenlayout.knopfUeber;
    EXPECT_EQ((std::vector<LONG>{schliessen.x, schliessen.y, schliessen.cx, schliessen.cy}),
              (std::vector<LONG>{s.x, s.y, s.cx, s.cy}));
    EXPECT_EQ((std::vector<LONG>{ueber.x, ueber.y, ueber.cx, ueber.cy}),
              (std::vector<LONG>{u.x, u.y, u.cx, u.cy}));
    EXPECT_EQ(HeadlessFokus(), knoepfe[0]);
}

const char* mitBlanks = "  Tarifstruktur (Inland) der Deutschen TELEKOM ab Juli 1996";
INSTANTIATE_TEST_SUITE_P(VierBildschirme, LayoutTest,
                         ::testing::Values(Geometrie{480, 103, 60, 434, 360, mitBlanks},
                                           Geometrie{600, 183, 120, 434, 360, mitBlanks},
                                           Geometrie{
                                               768, 253, 201, 518, 366,
                                               "Tarifstruktur (Inland) der Deutschen TELEKOM ab Juli 1996"},
                                           Geometrie{1024, 340, 325, 600, 374, mitBlanks}),
                         [](const auto& fall) { return std::to_string(fall.param.layout); });

int Abstand(std::uint32_t a, std::uint32_t b) {
    int summe = 0;
    for (int verschiebung : {0, 8, 16}) {
        const int d =
            static_cast<int>((a >> verschiebung) & 0xFF) - static_cast<int>((b >> verschiebung) & 0xFF);
        summe += d * d;
    }
    return summe;
}

// Whether the box right of and above a base-line start, where the first character of a text
// drawn there leaves ink, has a pixel nearer the colour than the background (glyph edges are
// smoothed, so thin strokes may nowhere reach the pure colour).
bool TintenAn(const POINTL& p, LONG farbe) {
    const std::uint32_t tinte = HeadlessFarbe(farbe), grund = HeadlessFarbe(CLR_PALEGRAY);
    for (LONG y = p.y - 2; y < p.y + 10; ++y)
        for (LONG x = p.x; x < p.x + 8; ++x) {
            const std::uint32_t pixel = HeadlessPixel(hwndAnwendung, x, y);
            if (pixel != grund && Abstand(pixel, tinte) < Abstand(pixel, grund)) return true;
        }
    return false;
}

TEST(Uhrfenster, BeschriftungenUndWerteAnIhrenPunkten) {
    ZeitzoneWaechter tz("Europe/Berlin");
    for (int layout : {480, 600, 768, 1024}) {
        SCOPED_TRACE(layout);
        Uhrfenster f(layout, Lokal(1996, 12, 27, 10, 30));
        const LayoutTabelle& l = Layout;
        for (const POINTL& p :
             {l.ptTagWert, l.ptTagArt, l.ptDatumWert, l.ptUhrzeitWert, l.ptTarifName, l.ptTarifStunden,
              l.ptCityWert, l.ptRegion50Wert, l.ptRegion200Wert, l.ptFernWert})
            EXPECT_TRUE(TintenAn(p, CLR_DARKBLUE)) << p.x << "," << p.y;
        for (const POINTL& p :
             {l.ptTagText, l.ptTagDp, l.ptPfeil, l.ptDatumText, l.ptDatumDp, l.ptUhrzeitText, l.ptUhrzeitDp,
              l.ptCityText, l.ptRegion50Text, l.ptRegion200Text, l.ptFernText})
            EXPECT_TRUE(TintenAn(p, CLR_BLACK)) << p.x << "," << p.y;
        EXPECT_TRUE(TintenAn(l.ptLegende, CLR_BLUE));
    }
}

// The masks are drawn after the labels: a mask reaching into a label or over a frame's edge
// would wipe it. The arrow stands right of the weekday; the bevels right of every line.
TEST(Uhrfenster, MaskenBleibenInIhrenGrenzen) {
    ZeitzoneWaechter tz("Europe/Berlin");
    for (int layout : {480, 600, 768, 1024}) {
        SCOPED_TRACE(layout);
        Uhrfenster f(layout, Lokal(1996, 12, 26, 10, 30));
        ASSERT_TRUE(HeadlessZeitVorruecken(1000)); // a timer refresh over the painted window
        EXPECT_TRUE(TintenAn(Layout.ptPfeil, CLR_BLACK));
        for (const Rechteck* r :
             {&Innenlayout.rahmenZeit, &Innenlayout.rahmenTarif, &Innenlayout.rahmenZonen}) {
            const LONG rechts = r->x + r->cx;
            for (LONG y = r->y + 3; y <= r->y + r->cy - 3; ++y)
                EXPECT_EQ(HeadlessPixel(hwndAnwendung, rechts, y),
                          HeadlessFarbe(r == &Innenlayout.rahmenZeit ? CLR_DARKGRAY : CLR_WHITE))
                    << "frame edge at " << rechts << "," << y;
        }
    }
}

// What a window shows after its timer has carried it to a moment must equal what a freshly
// painted window shows at that moment: no trace of longer earlier texts, nothing half-drawn.
void WieFrischGemalt(int layout, std::time_t vorher, std::time_t nachher) {
    std::vector<std::uint32_t> getickt, frisch;
    {
        Uhrfenster f(layout, vorher);
        // A tick as each second begins: step until the clock shows the later moment.
        while (UhrJetzt() < nachher) ASSERT_TRUE(HeadlessZeitVorruecken(1000));
        ASSERT_EQ(UhrJetzt(), nachher);
        getickt = Uhrfenster::Pixel();
    }
    {
        Uhrfenster f(layout, nachher);
        frisch = Uhrfenster::Pixel();
    }
    EXPECT_TRUE(getickt == frisch);
}

TEST(Uhrfenster, MalenUndZeitgeberZeichnenDasGleiche) {
    ZeitzoneWaechter tz("Europe/Berlin");
    for (int layout : {480, 1024}) {
        Uhrfenster f(layout, Lokal(1996, 12, 24, 21, 0)); // virtual time stands still: one moment
        const std::vector<std::uint32_t> gemalt = Uhrfenster::Pixel();
        WinPostMsg(hwndAnwendung, WM_TIMER, MPFROMSHORT(ID_ZEITGEBER), 0);
        ASSERT_TRUE(HeadlessPumpen());
        EXPECT_TRUE(Uhrfenster::Pixel() == gemalt) << layout;
    }
}

// A refresh is one value: u and v are both set to its classification, which is that of the
// program clock's moment, and the window shows its time text.
TEST(Uhrfenster, AuffrischungSetztUUndVAufIhreEinordnung) {
    ZeitzoneWaechter tz("Europe/Berlin");
    Uhrfenster f(1024, Lokal(1996, 12, 27, 10, 30, 5));
    ASSERT_TRUE(HeadlessZeitVorruecken(1000)); // the tick as the next second begins
    const Anzeigestand& stand = LetzteAnzeige();
    const ZeitStatus erwartet = ZeitWoTag(UhrJetzt());
    EXPECT_EQ(std::memcmp(&u, &stand.status, sizeof u), 0);
    EXPECT_EQ(std::memcmp(&v, &stand.status, sizeof v), 0);
    EXPECT_EQ(std::memcmp(&v, &erwartet, sizeof v), 0);
    EXPECT_STREQ(stand.uhrzeitText, "10:30:06");
    EXPECT_STREQ(stand.texte.tagArtText, "Zeit vom 27.12. bis 30.12.");

    AnzeigeZuruecksetzen();
    const ZeitStatus leer{};
    EXPECT_EQ(std::memcmp(&v, &leer, sizeof v), 0);
    EXPECT_EQ(LetzteAnzeige().texte.tagArtText[0], '\0');
}

TEST(Uhrfenster, KuerzererTextLaesstKeineSpur) {
    ZeitzoneWaechter tz("Europe/Berlin");
    // "Donnerstag" becomes "Freitag", the first day of "Zeit vom 27.12. bis 30.12." follows a
    // holiday, and "Sylvester" follows it.
    WieFrischGemalt(480, Lokal(1996, 12, 26, 23, 59, 57), Lokal(1996, 12, 27, 0, 0, 1));
    WieFrischGemalt(1024, Lokal(1996, 12, 30, 23, 59, 58), Lokal(1996, 12, 31, 0, 0, 1));
    WieFrischGemalt(768, Lokal(1996, 7, 4, 23, 59, 59), Lokal(1996, 7, 5, 0, 0, 0));
    WieFrischGemalt(600, Lokal(1996, 12, 27, 8, 59, 58), Lokal(1996, 12, 27, 9, 0, 0));
}

TEST(Uhrfenster, DieUhrLaeuftAuchWennDieMausSichBewegt) {
    ZeitzoneWaechter tz("UTC");
    const std::time_t start = Lokal(1996, 7, 1, 12, 0, 0);
    Uhrfenster f(1024, start);
    const std::vector<std::uint32_t> vorher = Uhrfenster::Pixel();
    for (int i = 0; i < 50; ++i) {
        HeadlessMausEreignis(HeadlessMaus::Bewegen, 100 + i, 100);
        ASSERT_TRUE(HeadlessZeitVorruecken(100));
    }
    // Ticks come as each second begins whatever the mouse does: the fifth at 5000 ms.
    ASSERT_TRUE(HeadlessZeitVorruecken(999));
    EXPECT_EQ(UhrJetzt(), start + 5);
    EXPECT_TRUE(Uhrfenster::Pixel() != vorher);
    std::vector<std::uint32_t> jetzt = Uhrfenster::Pixel();
    {
        Uhrfenster frisch(1024, start + 5);
        EXPECT_TRUE(Uhrfenster::Pixel() == jetzt) << "the display must show the current second";
    }
}

TEST(Uhrfenster, SchliesstAufJedesKommandoUndDieEingabetaste) {
    ZeitzoneWaechter tz("UTC");
    struct Fall {
        const char* was;
        void (*eingabe)();
        bool schliesst;
    };
    const Fall faelle[] = {
        {"WM_COMMAND 3001", [] { WinPostMsg(hwndAnwendung, WM_COMMAND, MPFROMSHORT(3001), 0); }, true},
        {"WM_COMMAND of any value", [] { WinPostMsg(hwndAnwendung, WM_COMMAND, 0xBEEF, 7); }, true},
        {"Enter pressed", [] { HeadlessTaste(VK_NEWLINE); }, true},
        {"Enter released", [] { HeadlessTaste(VK_NEWLINE, 0, true); }, true},
        {"keypad Enter", [] { HeadlessTasteTippen(VK_ENTER); }, false},
        {"Escape", [] { HeadlessTasteTippen(VK_ESC); }, false},
        {"a character", [] { HeadlessTasteTippen(0, 'x'); }, false},
        {"Enter without KC_VIRTUALKEY",
         [] { WinPostMsg(hwndAnwendung, WM_CHAR, KC_CHAR, MPFROM2SHORT(13, VK_NEWLINE)); }, false},
        {"click on Fenster schliessen", [] { HeadlessKlicken(HeadlessKinder(hwndAnwendung)[0]); }, true},
        {"window manager's close", [] { WinPostMsg(hwndAnwendung, WM_CLOSE, 0, 0); }, true},
    };
    for (const Fall& fall : faelle) {
        Uhrfenster f(768, Lokal(1996, 7, 1, 12, 0));
        fall.eingabe();
        EXPECT_EQ(!HeadlessPumpen(), fall.schliesst) << fall.was;
    }
}

TEST(Uhrfenster, HilfeFuegtZweiKnoepfeHinzuUndSetztDenFokus) {
    ZeitzoneWaechter tz("UTC");
    // The help threads must find no viewer: none lies beside the test, and PATH leads nowhere.
    UmgebungsWaechter pfad("PATH", "/nonexistent");
    Uhrfenster f(1024, Lokal(1996, 7, 1, 12, 0));
    for (int druecke = 1; druecke <= 2; ++druecke) {
        HeadlessKlicken(HeadlessKinder(hwndAnwendung).back()); // the newest "Über Zonaklok"
        ASSERT_TRUE(HeadlessPumpen());
        const std::vector<HWND> knoepfe = HeadlessKinder(hwndAnwendung);
        ASSERT_EQ(knoepfe.size(), 2u + 2u * druecke);
        const HWND neuerSchliessen = knoepfe[knoepfe.size() - 2];
        EXPECT_EQ(HeadlessInfo(neuerSchliessen).id, ID_SCHLIESSEN);
        EXPECT_EQ(HeadlessInfo(knoepfe.back()).id, ID_UEBER);
        EXPECT_EQ(HeadlessFokus(), neuerSchliessen);
    }
    EXPECT_TRUE(HeadlessZeitVorruecken(2000)); // the clock goes on
}

TEST(Uhrfenster, FremderZeitgeberZeichnetNichts) {
    ZeitzoneWaechter tz("UTC");
    Uhrfenster f(1024, Lokal(1996, 7, 1, 12, 0));
    const std::vector<std::uint32_t> vorher = Uhrfenster::Pixel();
    // Set back, so that the clock's own timer waits for the next second of the new time.
    UhrStellen(Lokal(1996, 7, 1, 9, 0));
    WinPostMsg(hwndAnwendung, WM_TIMER, MPFROM2SHORT(7, 0), 0);
    WinPostMsg(hwndAnwendung, WM_TIMER, MPFROM2SHORT(ID_ZEITGEBER + 1, 0), 0);
    ASSERT_TRUE(HeadlessPumpen());
    EXPECT_TRUE(Uhrfenster::Pixel() == vorher);
    // the id sits in the low word alone
    WinPostMsg(hwndAnwendung, WM_TIMER, MPFROM2SHORT(ID_ZEITGEBER, 0x1234), 0);
    ASSERT_TRUE(HeadlessPumpen());
    EXPECT_TRUE(Uhrfenster::Pixel() != vorher);
}

} // namespace
