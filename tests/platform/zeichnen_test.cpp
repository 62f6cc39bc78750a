// Drawing on the headless host, checked on pixels: boxes, lines, text with overpaint, the three
// characters outside ASCII, bevels, buttons, scale and PNG output.
#include "headless_umgebung.h"
#include "platform/zeichnen.h"

#include <cstdio>
#include <fstream>
#include <string>

namespace {

// Expected values go through HeadlessFarbe so that they compare directly with what HeadlessPixel
// returns. They are set at namespace scope, before a fixture's SetUp has run.
const std::uint32_t kWeiss = HeadlessFarbe(CLR_WHITE);
const std::uint32_t kBlau = HeadlessFarbe(CLR_BLUE);
const std::uint32_t kGrau = HeadlessFarbe(CLR_PALEGRAY);
const std::uint32_t kDunkelblau = HeadlessFarbe(CLR_DARKBLUE);

// A shown client and a presentation space on it, filled pale grey like the clock's face.
struct Zeichnen : HeadlessTest {
    // The window has to be shown before WinGetPS can be asked for a space on it. If the assertion
    // fails, the test body is skipped but TearDown still runs, with hps at 0.
    void SetUp() override {
        HeadlessTest::SetUp();
        RahmenZeigen();
        hps = WinGetPS(anwendung);
        ASSERT_NE(hps, 0u);
        Fuellen(CLR_PALEGRAY, {0, 0}, {1000, 1000});
    }
    // Undoes SetUp in reverse: the space goes back while its window still belongs to a running
    // fixture.
    void TearDown() override {
        WinReleasePS(hps);
        HeadlessTest::TearDown();
    }
    // GpiMove sets one corner as the current position and GpiBox takes the opposite one. The
    // colour stays set in hps afterwards.
    void Fuellen(LONG farbe, POINTL a, POINTL b) {
        GpiSetColor(hps, farbe);
        GpiMove(hps, &a);
        GpiBox(hps, DRO_FILL, &b, 0, 0);
    }
    // Overpaint fills each character cell with pale grey before the glyph, so text drawn here
    // replaces what lay under it. Mix and colours stay set, so a test that wants others must set
    // them itself.
    void Text(LONG farbe, POINTL p, std::string_view text) {
        GpiSetBackMix(hps, BM_OVERPAINT);
        GpiSetBackColor(hps, CLR_PALEGRAY);
        GpiSetColor(hps, farbe);
        GpiCharStringAt(hps, &p, static_cast<LONG>(text.size()), text.data());
    }
    std::uint32_t Pixel(LONG x, LONG y) const { return HeadlessPixel(anwendung, x, y); }
    // Counts the pixels of a rectangle (both corners included) that are not the colour.
    int Anders(POINTL a, POINTL b, std::uint32_t farbe) const {
        // Zero means the whole rectangle has the colour. The corners must be lower left, then
        // upper right: swapped, the loops never run and the count is 0 whatever the picture shows.
        int anzahl = 0;
        for (LONG y = a.y; y <= b.y; ++y)
            for (LONG x = a.x; x <= b.x; ++x) anzahl += Pixel(x, y) != farbe;
        return anzahl;
    }
    HPS hps = 0;
};

TEST_F(Zeichnen, GefuellterKastenSchliesstBeideEckenInJederReihenfolgeEin) {
    struct Fall {
        POINTL von, nach;
    } faelle[] = {{{10, 10}, {20, 15}}, {{20, 15}, {10, 10}}, {{10, 15}, {20, 10}}};
    for (const Fall& f : faelle) {
        // Wipes the previous case, whose blue pixels would otherwise hide a box drawn too small.
        Fuellen(CLR_PALEGRAY, {0, 0}, {100, 100});
        Fuellen(CLR_BLUE, f.von, f.nach);
        EXPECT_EQ(Anders({10, 10}, {20, 15}, kBlau), 0);
        // The ring around the box is checked too: 13 * 8 = 104 pixels are looked at, 11 * 6 = 66
        // of them blue, so one stray pixel gives 67.
        EXPECT_EQ(Anders({9, 9}, {21, 16}, kGrau), 6 * 11) << "nothing outside the box";
    }
}

TEST_F(Zeichnen, LinieLaeuftVonDerAktuellenStelleMitBeidenEnden) {
    POINTL a{5, 5}, b{5, 30}, c{25, 40};
    GpiSetColor(hps, CLR_DARKBLUE);
    GpiMove(hps, &a);
    GpiLine(hps, &b);
    GpiLine(hps, &c); // from where the first line ended
    EXPECT_EQ(Anders({5, 5}, {5, 30}, kDunkelblau), 0);
    EXPECT_EQ(Pixel(5, 4), kGrau);
    EXPECT_EQ(Pixel(5, 31), kGrau);
    EXPECT_EQ(Pixel(25, 40), kDunkelblau);
    EXPECT_EQ(Pixel(15, 35), kDunkelblau) << "the diagonal's middle";
    // Right of the upright and below the diagonal nothing may be drawn, so the upright is one
    // pixel wide.
    EXPECT_EQ(Anders({6, 5}, {30, 29}, kGrau), 0);
}

TEST_F(Zeichnen, LoeschenFuelltDasFensterWeiss) {
    GpiErase(hps);
    SWP swp{};
    WinQueryWindowPos(anwendung, &swp);
    EXPECT_EQ(Anders({0, 0}, {swp.cx - 1, swp.cy - 1}, kWeiss), 0);
    EXPECT_EQ(Pixel(swp.cx, 0), 0xFF000000u) << "outside the window";
}

TEST_F(Zeichnen, UebermalteMaskeLaesstNichtsVonEinemLaengerenText) {
    // Blanked and redrawn like a live value: the result equals the new text drawn alone.
    const std::string alt = "27.12. bis 30.12. \xC4\xC4> Nachttarif";
    // The mask has to be at least as long as the old text: 47 characters against 32. Drawn in the
    // background colour, it blanks every cell it covers.
    const std::string maske = "27.12. bis 30.12. \xC4\xC4> Vor- und Nachmittagstarif";
    Text(CLR_DARKBLUE, {17, 235}, alt);
    Text(CLR_PALEGRAY, {17, 235}, maske);
    Text(CLR_DARKBLUE, {17, 235}, "Nachttarif");
    Text(CLR_DARKBLUE, {17, 135}, "Nachttarif");
    int unterschiede = 0, tinte = 0;
    // The rows reach below and above the baseline, and 360 columns hold the mask's 47 cells of 7
    // pixels, 329 in all.
    for (LONG y = -5; y < 16; ++y)
        for (LONG x = 0; x < 360; ++x) {
            unterschiede += Pixel(17 + x, 235 + y) != Pixel(17 + x, 135 + y);
            tinte += Pixel(17 + x, 235 + y) != kGrau;
        }
    EXPECT_EQ(unterschiede, 0);
    // Without this, two empty strips would count as equal.
    EXPECT_GT(tinte, 20) << "the new text is there";
}

TEST_F(Zeichnen, OhneUebermalenWerdenNurDieGlyphenGezeichnet) {
    Fuellen(CLR_WHITE, {0, 0}, {100, 30});
    GpiSetBackMix(hps, BM_LEAVEALONE);
    // A background unlike the white field, so that a cell filled by mistake would show.
    GpiSetBackColor(hps, CLR_PALEGRAY);
    GpiSetColor(hps, CLR_BLACK);
    POINTL p{10, 10};
    GpiCharStringAt(hps, &p, 1, "-");
    EXPECT_EQ(Anders({10, 0}, {20, 9}, kWeiss), 0) << "no cell fill below the minus";
}

TEST_F(Zeichnen, VollblockLinieUndUmlautWerdenGezeichnet) {
    Text(CLR_DARKBLUE, {20, 50}, "\xDB");
    Text(CLR_DARKBLUE, {40, 50}, "\xC4\xC4\xC4");
    Text(CLR_DARKBLUE, {80, 50}, "\x81");
    Text(CLR_DARKBLUE, {100, 50}, "u");
    // The block fills its cell; the box-drawing line runs through all three cells unbroken.
    EXPECT_EQ(Anders({21, 48}, {25, 58}, kDunkelblau), 0);
    int durchgehend = 0;
    // A row counts when all 21 pixels of the three cells are ink and all of it is dark blue; a gap
    // between cells would leave no such row.
    for (LONG y = 45; y < 62; ++y)
        durchgehend += Anders({40, y}, {60, y}, kGrau) == 21 && Anders({40, y}, {60, y}, kDunkelblau) == 0;
    EXPECT_GE(durchgehend, 1);
    // The umlaut is the u with dots over it.
    int unterschied = 0, punkte = 0;
    for (LONG y = 45; y < 62; ++y)
        for (LONG x = 0; x < 8; ++x) {
            unterschied += Pixel(80 + x, y) != Pixel(100 + x, y);
            // Only ink eight or more rows above the baseline at 50 counts as dots.
            punkte += y > 57 && Pixel(80 + x, y) != kGrau;
        }
    EXPECT_GT(unterschied, 0);
    EXPECT_GT(punkte, 0);
}

TEST_F(Zeichnen, AktuelleStelleRuecktAnsEndeDesTextes) {
    POINTL p{10, 100};
    GpiSetColor(hps, CLR_BLUE);
    GpiCharStringAt(hps, &p, 3, "abc");
    POINTL ende{10, 100};
    // The text moves the position to x = 31, so the line back covers 10 to 30. Had it stayed at
    // 10, the line would be a single point.
    GpiLine(hps, &ende); // from the text's end back to its start
    EXPECT_EQ(Anders({10, 100}, {30, 100}, kBlau), 0) << "three cells of 7 pixels";
}

TEST_F(Zeichnen, ZeichnenWirdAufDasFensterBeschnitten) {
    SWP swp{};
    WinQueryWindowPos(anwendung, &swp);
    Fuellen(CLR_BLUE, {-50, -50}, {swp.cx + 50, swp.cy + 50});
    EXPECT_EQ(Anders({0, 0}, {swp.cx - 1, swp.cy - 1}, kBlau), 0);
    // Starts three pixels from the upper right corner, so nearly all of the text falls outside;
    // drawing it just has to return.
    POINTL p{swp.cx - 3, swp.cy - 3};
    Text(CLR_DARKBLUE, p, "lang genug, um hinauszuragen");
}

// A bevel's pixels as letters, top row first: B black, W white, D dark grey, . pale grey.
std::vector<std::string> Buchstaben(HWND hwnd, POINTL a, POINTL b) {
    std::vector<std::string> zeilen;
    for (LONG y = b.y; y >= a.y; --y) {
        std::string zeile;
        for (LONG x = a.x; x <= b.x; ++x) {
            const std::uint32_t p = HeadlessPixel(hwnd, x, y);
            zeile += p == HeadlessFarbe(CLR_BLACK)      ? 'B'
                     : p == kWeiss                      ? 'W'
                     : p == HeadlessFarbe(CLR_DARKGRAY) ? 'D'
                     : p == kGrau                       ? '.'
                                                        : '?';
        }
        zeilen.push_back(zeile);
    }
    return zeilen;
}

// The bands from the outside in, a side without a colour showing the face, the sides swapped when
// sunken, the shadow taking the two corners where the sides meet; of a bevel wider than its
// rectangle, the rings that fit. Drawn in the palette's colours in RGB mode too, leaving the
// presentation space's colour and position alone.
TEST_F(Zeichnen, FaseVonAussenNachInnenDerSchattenNimmtDieEcken) {
    const struct {
        Fase fase;
        POINTL b; // the upper right corner, from (10, 10)
        std::vector<std::string> bild;
    } faelle[] = {
        {kKnopfFase, {17, 15}, {"BBBBBBBB", "BWWWWWDB", "BW...DDB", "BWDDDDDB", "BDDDDDDB", "BBBBBBBB"}},
        {kKnopfGedruecktFase,
         {17, 15},
         {"BBBBBBBB", "BDDDDDDB", "BD.....B", "BD.....B", "BD.....B", "BBBBBBBB"}},
        {Tafel(Relief::Erhaben, 2), {15, 15}, {"WWWWWD", "WWWWDD", "WW..DD", "WW..DD", "WDDDDD", "DDDDDD"}},
        {Tafel(Relief::Vertieft, 2), {15, 15}, {"DDDDDD", "DDDDDW", "DD..WW", "DD..WW", "DDWWWW", "DWWWWW"}},
        {Tafel(Relief::Erhaben, 3), {13, 13}, {"WWWD", "WWDD", "WDDD", "DDDD"}},
    };
    GpiCreateLogColorTable(hps, 0, LCOLF_RGB, 0, 0, nullptr);
    for (const auto& f : faelle) {
        Fuellen(static_cast<LONG>(kGrau), {0, 0}, {40, 40});
        GpiSetColor(hps, static_cast<LONG>(kBlau));
        POINTL stelle{30, 30};
        GpiMove(hps, &stelle);
        FaseMalen(hps, {10, 10}, f.b, f.fase);
        EXPECT_EQ(Buchstaben(anwendung, {10, 10}, f.b), f.bild);
        EXPECT_EQ(Anders({9, 9}, {f.b.x + 1, f.b.y + 1}, kGrau) - Anders({10, 10}, f.b, kGrau), 0)
            << "nothing outside";
        POINTL ende{32, 30};
        GpiLine(hps, &ende);
        EXPECT_EQ(Anders({30, 30}, {32, 30}, kBlau), 0) << "colour and position as they were";
    }
    GpiCreateLogColorTable(hps, 0, LCOLF_DEFAULT, 0, 0, nullptr);
}

struct KnopfBild : HeadlessTest {};

TEST_F(KnopfBild, KnopfIstErhabenDannGedruecktUndZeigtDenFokus) {
    RahmenZeigen();
    HWND knopf = WinCreateWindow(anwendung, WC_BUTTON, "OK", WS_VISIBLE | WS_SYNCPAINT, 50, 12, 140, 30,
                                 anwendung, HWND_TOP, 1, nullptr, nullptr);
    // Lets the button paint before its pixels are read. Rows count from the bottom, so (1, 28) is
    // near the upper left corner and (138, 2) near the lower right.
    HeadlessPumpen();
    EXPECT_EQ(HeadlessPixel(knopf, 1, 28), kWeiss) << "light from the upper left";
    EXPECT_EQ(HeadlessPixel(knopf, 138, 2), HeadlessFarbe(CLR_DARKGRAY));
    EXPECT_EQ(HeadlessPixel(knopf, 70, 5), kGrau);
    // Stays three pixels inside the button, which keeps its edges out of the count.
    auto schwarz = [&] {
        int anzahl = 0;
        for (LONG y = 3; y < 27; ++y)
            for (LONG x = 3; x < 137; ++x) anzahl += HeadlessPixel(knopf, x, y) == 0;
        return anzahl;
    };
    const int ohneFokus = schwarz();
    WinSetFocus(HWND_DESKTOP, knopf);
    // Counted without pumping first: the mark must be in the picture once WinSetFocus has
    // returned.
    EXPECT_GT(schwarz(), ohneFokus + 10) << "the dotted focus mark";
    HeadlessMausEreignis(HeadlessMaus::Druecken, 60, 20);
    HeadlessPumpen();
    // No release is sent, so the button is still down here and the pixel that was white has turned
    // dark.
    EXPECT_EQ(HeadlessPixel(knopf, 1, 28), HeadlessFarbe(CLR_DARKGRAY)) << "pressed in";
}

struct SkaliertZeichnen : Zeichnen {
    int Skala() const override { return 3; }
};

TEST_F(SkaliertZeichnen, LogischePixelWerdenBloeckeUndDasPngIstPhysisch) {
    // Equal corners make a box of one logical pixel, and its neighbours must stay grey.
    Fuellen(CLR_BLUE, {1, 1}, {1, 1});
    EXPECT_EQ(Pixel(1, 1), kBlau);
    EXPECT_EQ(Pixel(0, 1), kGrau);
    EXPECT_EQ(Pixel(2, 1), kGrau);
    EXPECT_EQ(Pixel(1, 2), kGrau);

    const std::string pfad = ::testing::TempDir() + "zk_skaliert.png";
    ASSERT_TRUE(HeadlessPngSchreiben(rahmen, pfad.c_str()));
    std::ifstream datei(pfad, std::ios::binary);
    // A PNG opens with 8 signature bytes, then the length and type of the IHDR chunk, 4 bytes
    // each, then width at 16 and height at 20. Zeroed, so a short file fails the checks below.
    unsigned char kopf[24] = {};
    datei.read(reinterpret_cast<char*>(kopf), sizeof kopf);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(kopf) + 1, 3), "PNG");
    // PNG numbers are big-endian: the bytes 0, 0, 5, 22 give 5 * 256 + 22 = 1302.
    auto wert = [&](int i) { return kopf[i] << 24 | kopf[i + 1] << 16 | kopf[i + 2] << 8 | kopf[i + 3]; };
    EXPECT_EQ(wert(16), AnwendungBreite(434) * 3);
    EXPECT_EQ(wert(20), AnwendungHoehe(360) * 3);
    std::remove(pfad.c_str());
    // A file that cannot be created must be reported as false.
    EXPECT_FALSE(HeadlessPngSchreiben(rahmen, "/nonexistent-dir/x.png"));
}

} // namespace
