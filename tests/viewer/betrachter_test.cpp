// Tests of the viewer's window on the headless host: its parts, scrolling, painting, closing.
#include "basis/cp437.h"
#include "common/deutsch.h"
#include "common/zugangszeilen.h"
#include "platform/headless.h"
#include "platform/host.h"
#include "platform/textmass.h"
#include "viewer/betrachter.h"
#include "viewer/buchsuche.h"
#include "viewer/leiste.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

// A heading, 120 numbered paragraphs and a bullet of one 300-letter word. The length gives the
// scrolling tests several pages to move through; the unbroken word shows what happens to text that
// has no place to wrap.
Buch LangesBuch() {
    // The title is UTF-8 here and comes out in code page 437 in the window. The literal is cut
    // after \x9C because a hex escape takes as many hex digits as follow it, and the b and e of
    // "ber" are hex digits.
    Buch buch{"\xC3\x9C"
              "ber das Buch",
              {{Blockart::Ueberschrift, "Anfang"}}};
    for (int i = 0; i < 120; ++i)
        buch.bloecke.push_back({Blockart::Absatz, "Absatz " + std::to_string(i) + " mit etwas Text"});
    buch.bloecke.push_back({Blockart::Punkt, std::string(300, 'W')}); // one word, wider than the window
    return buch;
}

class Betrachter : public ::testing::Test {
protected:
    std::optional<Deutsch> deutsch{std::in_place}; // the viewer's words as the tests expect them
    void Oeffnen(const Buch& buch) {
        PlattformHostWaehlen(PlattformHost::Headless);
        HeadlessBildschirm(1280, 1024, 1);
        rahmen = BetrachterOeffnen(buch);
        ASSERT_NE(rahmen, 0u) << PlattformFehler();
        for (HWND h : HeadlessKinder(rahmen))
            if (HeadlessInfo(h).id == FID_CLIENT) anwendung = h;
        for (HWND h : HeadlessKinder(anwendung))
            if (HeadlessInfo(h).klasse == WC_BUTTON) knopf = h;
        ASSERT_TRUE(HeadlessPumpen());
    }
    void TearDown() override { BetrachterSchliessen(rahmen); }

    // The colours of one row of the client, from x0 to x1 exclusive.
    std::vector<std::uint32_t> Reihe(LONG y, LONG x0, LONG x1) const {
        std::vector<std::uint32_t> farben;
        for (LONG x = x0; x < x1; ++x) farben.push_back(HeadlessPixel(anwendung, x, y));
        return farben;
    }
    // The share of the pixels of a rectangle (client coordinates, right and top excluded) in the
    // colour.
    double Anteil(LONG farbe, LONG x0, LONG y0, LONG x1, LONG y1) const {
        // alle is counted up in the inner loop's step, so it is the number of pixels looked at,
        // whatever the corners are.
        int treffer = 0, alle = 0;
        for (LONG y = y0; y < y1; ++y)
            for (LONG x = x0; x < x1; ++x, ++alle)
                treffer += HeadlessPixel(anwendung, x, y) == HeadlessFarbe(farbe);
        // An empty rectangle has no pixels; it gives 0 instead of dividing by zero.
        return alle ? static_cast<double>(treffer) / alle : 0;
    }
    // Press and release at the same point, in client coordinates. Nothing is pumped here, so
    // several clicks can be queued and handled together.
    static void Klicken(POINTL p) {
        HeadlessMausEreignis(HeadlessMaus::Druecken, p.x, p.y);
        HeadlessMausEreignis(HeadlessMaus::Loslassen, p.x, p.y);
    }
    // Presentation Manager counts y upwards from the lower left corner: yTop is the larger value,
    // and moving down on the screen means subtracting from y.
    static POINTL Mitte(const RECTL& r) { return {(r.xLeft + r.xRight) / 2, (r.yBottom + r.yTop) / 2}; }
    // How far the text is scrolled: 0 at the start of the book, growing towards the end up to
    // hoechstens.
    static int Versatz() { return BetrachterBildlauf().versatz; }

    // Looks for a single pixel of the colour across the full client width, in rows y0 up to but
    // not including y1. The width takes in the scroll bar too, so the caller picks rows where the
    // colour can only come from what is meant.
    bool Vorhanden(LONG farbe, LONG y0, LONG y1) const {
        for (LONG y = y0; y < y1; ++y)
            for (std::uint32_t f : Reihe(y, 0, HeadlessInfo(anwendung).cx))
                if (f == HeadlessFarbe(farbe)) return true;
        return false;
    }

    // Frame, client and button, filled in by Oeffnen and 0 before it.
    HWND rahmen = 0, anwendung = 0, knopf = 0;
};

TEST_F(Betrachter, TitelKnopfUndFokus) {
    Oeffnen(LangesBuch());
    EXPECT_EQ(HeadlessInfo(rahmen).text, "\x9A"
                                         "ber das Buch");
    EXPECT_TRUE(HeadlessInfo(rahmen).sichtbar);
    EXPECT_EQ(HeadlessInfo(anwendung).cx, 640);
    EXPECT_EQ(HeadlessInfo(anwendung).cy, 720);
    ASSERT_NE(knopf, 0u);
    // \xE1 is the sharp s of code page 437. The literal is cut after it because the e that follows
    // would be read as another hex digit.
    EXPECT_EQ(HeadlessInfo(knopf).text, "Schlie\xE1"
                                        "en");
    EXPECT_EQ(HeadlessInfo(knopf).id, ID_BUCH_SCHLIESSEN);
    EXPECT_EQ(HeadlessFokus(), anwendung);
    EXPECT_EQ(HeadlessInfo(rahmen).iconId, ID_BETRACHTER_ICON) << "the viewer's own icon, when one is given";
}

TEST_F(Betrachter, EnglischeWorte) {
    // Dropped before Oeffnen, so the window is built without the German words and the button gets
    // its text in English.
    deutsch.reset(); // gettext's untranslated texts
    Oeffnen(LangesBuch());
    EXPECT_EQ(HeadlessInfo(knopf).text, "Close");
    EXPECT_EQ(HeadlessInfo(rahmen).text, "\x9A"
                                         "ber das Buch")
        << "the book's title as it is";
    // The slash opens the search field and q is the text searched for. LangesBuch has no q in any
    // block, so the search must come back with its message for no hit.
    HeadlessTasteTippen(0, '/');
    HeadlessTasteTippen(0, 'q');
    ASSERT_TRUE(HeadlessPumpen());
    EXPECT_EQ(BetrachterSuchstand().meldung, "not found");
}

TEST_F(Betrachter, RollenMitTastenUndRad) {
    Oeffnen(LangesBuch());
    // Read once at the top: line height, page height and largest offset depend on the font and the
    // window, so the expected offsets below are written in these units and not in pixels.
    const Bildlauf lauf = BetrachterBildlauf();
    // These bounds keep the table's middle steps away from the end. The furthest of them is 9
    // lines down; with a page of more than 5 lines and more than 3 pages to scroll, the end lies
    // beyond 15 lines.
    ASSERT_GT(lauf.zeile, 0);
    ASSERT_GT(lauf.seite, 5 * lauf.zeile);
    ASSERT_GT(lauf.hoechstens, 3 * lauf.seite);
    const int z = lauf.zeile, s = lauf.seite, ende = lauf.hoechstens;
    // Both helpers return a function to be run later, so the inner one captures its argument by
    // value; the parameter is gone by the time the step runs.
    const auto taste = [](USHORT vk) { return [vk] { HeadlessTasteTippen(vk); }; };
    const auto rad = [](int n) { return [n] { HeadlessRad(n); }; };
    struct Schritt {
        const char* was;
        std::function<void()> tun;
        int versatz;
    };
    // Each step starts where the one before it ended, so the order matters. One notch of the wheel
    // is three lines: -1 leads from 0 to 3z, -2 adds six to make 9z, and 5 would go back fifteen
    // but stops at 0.
    const std::vector<Schritt> schritte = {
        {"down", taste(VK_DOWN), z},
        {"down", taste(VK_DOWN), 2 * z},
        {"up", taste(VK_UP), z},
        {"page down", taste(VK_PAGEDOWN), z + s},
        {"page up", taste(VK_PAGEUP), z},
        {"up", taste(VK_UP), 0},
        {"up at the top", taste(VK_UP), 0},
        {"end", taste(VK_END), ende},
        {"down at the end", taste(VK_DOWN), ende},
        {"page down at the end", taste(VK_PAGEDOWN), ende},
        {"page up", taste(VK_PAGEUP), ende - s},
        {"home", taste(VK_HOME), 0},
        {"wheel down", rad(-1), 3 * z},
        {"wheel down 2", rad(-2), 9 * z},
        {"wheel up 5", rad(5), 0},
        {"a letter", [] { HeadlessTasteTippen(0, 'j'); }, 0},
        {"keypad enter", taste(VK_ENTER), 0},
    };
    // Pumped after each step, so a wrong offset is reported with the step that caused it.
    for (const Schritt& schritt : schritte) {
        schritt.tun();
        ASSERT_TRUE(HeadlessPumpen()) << schritt.was;
        EXPECT_EQ(BetrachterBildlauf().versatz, schritt.versatz) << schritt.was;
    }
}

TEST_F(Betrachter, SeiteMitUeberschriftTextUndLeiste) {
    Oeffnen(LangesBuch());
    // Rows count from the bottom, so cy - 40 to cy are the top 40 rows of the client and row 2
    // lies in the strip at its foot.
    const LONG cy = HeadlessInfo(anwendung).cy;
    EXPECT_TRUE(Vorhanden(CLR_DARKBLUE, cy - 40, cy)) << "the heading and its rule";
    EXPECT_TRUE(Vorhanden(CLR_BLACK, cy - 100, cy - 40)) << "body text";
    EXPECT_EQ(HeadlessPixel(anwendung, 2, cy / 2), HeadlessFarbe(CLR_WHITE)) << "the page";
    EXPECT_EQ(HeadlessPixel(anwendung, 2, 2), HeadlessFarbe(CLR_PALEGRAY)) << "the strip";
    Betrachterteile t = BetrachterTeile();
    EXPECT_EQ(t.griff.yTop, t.spur.yTop) << "the thumb at the top";
    const LONG mitte = (t.griff.xLeft + t.griff.xRight) / 2;
    // Thumb and track are told apart by colour: pale gray in the middle of the thumb, white three
    // rows below its lower edge.
    EXPECT_EQ(HeadlessPixel(anwendung, mitte, (t.griff.yBottom + t.griff.yTop) / 2),
              HeadlessFarbe(CLR_PALEGRAY));
    EXPECT_EQ(HeadlessPixel(anwendung, mitte, t.griff.yBottom - 3), HeadlessFarbe(CLR_WHITE)) << "the track";

    // Scrolled to the end: the over-wide word is cut at the column, the thumb is at the bottom.
    HeadlessTasteTippen(VK_END);
    ASSERT_TRUE(HeadlessPumpen());
    // Asked for again because the thumb has moved. The old mitte still serves, as scrolling shifts
    // the thumb only up and down.
    t = BetrachterTeile();
    EXPECT_EQ(t.griff.yBottom, t.spur.yBottom);
    EXPECT_EQ(HeadlessPixel(anwendung, mitte, (t.griff.yBottom + t.griff.yTop) / 2),
              HeadlessFarbe(CLR_PALEGRAY));
    EXPECT_TRUE(Vorhanden(CLR_BLACK, 50, cy - 10));
    // Between the column's right edge and the track nothing may be drawn. The 300-letter word in
    // the last block would show here if it were not cut.
    for (LONG y = 50; y < cy; ++y)
        for (std::uint32_t f : Reihe(y, t.spalte.xRight, t.spur.xLeft))
            ASSERT_EQ(f, HeadlessFarbe(CLR_WHITE)) << "ink right of the column in row " << y;
}

TEST_F(Betrachter, KurzesBuchRolltNicht) {
    Oeffnen(Buch{"Kurz", {{Blockart::Absatz, "Nur ein Satz."}}});
    // With the whole text in view there is no way to scroll, so the largest offset is 0 and the
    // inputs below must leave the offset there.
    EXPECT_EQ(BetrachterBildlauf().hoechstens, 0);
    HeadlessTasteTippen(VK_PAGEDOWN);
    HeadlessRad(-3);
    ASSERT_TRUE(HeadlessPumpen());
    EXPECT_EQ(BetrachterBildlauf().versatz, 0);
    const Betrachterteile t = BetrachterTeile();
    EXPECT_EQ(t.griff.yTop - t.griff.yBottom, 0) << "no thumb";
    // An empty rectangle alone would not prove that nothing is painted, so the middle of the track
    // is read row by row for the thumb's colour.
    for (LONG y = t.spur.yBottom; y < t.spur.yTop; ++y)
        ASSERT_NE(HeadlessPixel(anwendung, (t.spur.xLeft + t.spur.xRight) / 2, y),
                  HeadlessFarbe(CLR_PALEGRAY))
            << y;
    // A press on the track and one on the lower arrow, which would scroll a longer book by a page
    // and by a line.
    HeadlessMausEreignis(HeadlessMaus::Druecken, t.spur.xLeft + 5, t.spur.yBottom + 5);
    HeadlessMausEreignis(HeadlessMaus::Loslassen, t.spur.xLeft + 5, t.spur.yBottom + 5);
    HeadlessMausEreignis(HeadlessMaus::Druecken, t.pfeilUnten.xLeft + 5, t.pfeilUnten.yBottom + 5);
    HeadlessMausEreignis(HeadlessMaus::Loslassen, t.pfeilUnten.xLeft + 5, t.pfeilUnten.yBottom + 5);
    ASSERT_TRUE(HeadlessPumpen());
    EXPECT_EQ(BetrachterBildlauf().versatz, 0);
}

TEST_F(Betrachter, SchliessenMitEscKnopfUndRahmen) {
    // Each way gets the client and the button and uses what it needs. The close box is played by a
    // WM_CLOSE posted to the client.
    const std::vector<std::pair<const char*, std::function<void(HWND, HWND)>>> wege = {
        {"Escape", [](HWND, HWND) { HeadlessTasteTippen(VK_ESC); }},
        {"the button", [](HWND, HWND k) { HeadlessKlicken(k); }},
        {"the frame's close box", [](HWND a, HWND) { WinPostMsg(a, WM_CLOSE, 0, 0); }},
    };
    for (const auto& [was, tun] : wege) {
        Oeffnen(LangesBuch());
        // A key handled first shows that the message loop is running, so the false from the pump
        // further down can be put down to the closing.
        HeadlessTasteTippen(VK_DOWN);
        ASSERT_TRUE(HeadlessPumpen()) << was;
        tun(anwendung, knopf);
        // HeadlessPumpen returns false once the message loop has ended, and true while the window
        // lives on.
        EXPECT_FALSE(HeadlessPumpen()) << was << " ends the message loop";
        // Closed here because the next round opens a new window; the handle is zeroed so that
        // TearDown does not close the last one again.
        BetrachterSchliessen(rahmen);
        rahmen = 0;
    }
}

// ---- The scroll bar -------------------------------------------------------------------------

TEST_F(Betrachter, PfeileSpurUndGriffBewegenUmIhrenSchritt) {
    Oeffnen(LangesBuch());
    const Bildlauf lauf = BetrachterBildlauf();
    const int z = lauf.zeile, s = lauf.seite;
    // A snapshot of the rectangles. It goes stale for the thumb with every scroll, which is why it
    // is fetched again before each click aimed relative to the thumb.
    Betrachterteile t = BetrachterTeile();
    const LONG x = Mitte(t.spur).x;

    Klicken(Mitte(t.pfeilUnten));
    Klicken(Mitte(t.pfeilUnten));
    ASSERT_TRUE(HeadlessPumpen());
    EXPECT_EQ(Versatz(), 2 * z) << "each arrow click one line";
    Klicken(Mitte(t.pfeilOben));
    ASSERT_TRUE(HeadlessPumpen());
    EXPECT_EQ(Versatz(), z);

    // The track below the thumb: a page on; above it: a page back.
    t = BetrachterTeile();
    // Four rows under the thumb's lower edge is still track, and since y grows upwards, "under" is
    // a subtraction.
    Klicken({x, t.griff.yBottom - 4});
    ASSERT_TRUE(HeadlessPumpen());
    EXPECT_EQ(Versatz(), z + s);
    t = BetrachterTeile();
    Klicken({x, t.griff.yTop + 2});
    ASSERT_TRUE(HeadlessPumpen());
    EXPECT_EQ(Versatz(), z);

    // The thumb's length is the visible share of the track.
    t = BetrachterTeile();
    // The whole book is as high as the visible column plus the largest offset. With a track of 600
    // rows, a column of 600 and a largest offset of 2400, the thumb is 600 * 600 / 3000 = 120
    // rows. Half a row is allowed for rounding.
    const double spur = t.spur.yTop - t.spur.yBottom, sicht = t.spalte.yTop - t.spalte.yBottom;
    EXPECT_NEAR(t.griff.yTop - t.griff.yBottom, spur * sicht / (sicht + lauf.hoechstens), 0.5);

    // Dragged 40 rows down, the text moves by 40 rows of the free way in the whole book.
    const double frei = spur - (t.griff.yTop - t.griff.yBottom);
    // The drag is measured from the point pressed, not from the thumb's edge. The 30 pixels
    // sideways in the move must make no difference.
    const POINTL griff = Mitte(t.griff);
    HeadlessMausEreignis(HeadlessMaus::Druecken, griff.x, griff.y);
    HeadlessMausEreignis(HeadlessMaus::Bewegen, griff.x + 30, griff.y - 40);
    ASSERT_TRUE(HeadlessPumpen());
    // The starting offset z plus the share of the way dragged. With 480 free rows and a largest
    // offset of 2400, 40 rows would add 40 * 2400 / 480 = 200.
    EXPECT_EQ(Versatz(), z + std::lround(40 * lauf.hoechstens / frei));
    EXPECT_NEAR(BetrachterTeile().griff.yTop, t.griff.yTop - 40, 1) << "the thumb stays under the pointer";
    // Beyond the track's ends, even outside the window, it stops at the ends.
    HeadlessMausEreignis(HeadlessMaus::Bewegen, griff.x + 300, -500);
    ASSERT_TRUE(HeadlessPumpen());
    EXPECT_EQ(Versatz(), lauf.hoechstens);
    // y = 5000 is far above the window, so the thumb goes to the top; the -500 before it was far
    // below.
    HeadlessMausEreignis(HeadlessMaus::Bewegen, griff.x, 5000);
    ASSERT_TRUE(HeadlessPumpen());
    EXPECT_EQ(Versatz(), 0);
    // Having been at both ends changes nothing: the offset again follows from the distance to the
    // point first pressed, here 10 rows. After the release, the move to 200 rows down has no
    // button held and must be ignored.
    HeadlessMausEreignis(HeadlessMaus::Bewegen, griff.x, griff.y - 10);
    HeadlessMausEreignis(HeadlessMaus::Loslassen, griff.x, griff.y - 10);
    HeadlessMausEreignis(HeadlessMaus::Bewegen, griff.x, griff.y - 200);
    ASSERT_TRUE(HeadlessPumpen());
    EXPECT_EQ(Versatz(), z + std::lround(10 * lauf.hoechstens / frei)) << "let go, the thumb stays";
}

// Held down, an arrow repeats after a pause; the track repeats until the thumb reaches the pointer.
TEST_F(Betrachter, GehaltenWiederholtSich) {
    Oeffnen(LangesBuch());
    const int z = BetrachterBildlauf().zeile;
    Betrachterteile t = BetrachterTeile();
    const POINTL pfeil = Mitte(t.pfeilUnten);
    HeadlessMausEreignis(HeadlessMaus::Druecken, pfeil.x, pfeil.y);
    // The press itself moves one line at once. The clock is then taken to the last millisecond
    // before the first repeat, which comes at 400 ms.
    ASSERT_TRUE(HeadlessZeitVorruecken(399));
    EXPECT_EQ(Versatz(), z);
    ASSERT_TRUE(HeadlessZeitVorruecken(1));
    EXPECT_EQ(Versatz(), 2 * z);
    // Three more lines in 150 ms, from 2z to 5z: after the first pause the repeats come every 50
    // ms.
    ASSERT_TRUE(HeadlessZeitVorruecken(150));
    EXPECT_EQ(Versatz(), 5 * z);
    HeadlessMausEreignis(HeadlessMaus::Loslassen, pfeil.x, pfeil.y);
    // A second of time with the button up; a timer left running would show as further lines.
    ASSERT_TRUE(HeadlessZeitVorruecken(1000));
    EXPECT_EQ(Versatz(), 5 * z);

    // A third of the way up the track, well below the thumb, which is still near the top. Five
    // seconds are far more than the thumb needs to get there, so stopping is due to the pointer
    // and not to the time.
    const LONG ziel = t.spur.yBottom + (t.spur.yTop - t.spur.yBottom) / 3;
    HeadlessMausEreignis(HeadlessMaus::Druecken, pfeil.x, ziel);
    ASSERT_TRUE(HeadlessZeitVorruecken(5000));
    HeadlessMausEreignis(HeadlessMaus::Loslassen, pfeil.x, ziel);
    ASSERT_TRUE(HeadlessPumpen());
    t = BetrachterTeile();
    // Paging stops as soon as the thumb is no longer wholly above the pointer. Its lower edge must
    // have come down to the pointer, but the book must not have run on to its end.
    EXPECT_LE(t.griff.yBottom, ziel) << "the thumb came down to the pointer";
    EXPECT_LT(Versatz(), BetrachterBildlauf().hoechstens) << "and stopped there";
}

// About 190 000 lines, under the size limit: offsets in the millions, thumb arithmetic in 64 bits.
TEST_F(Betrachter, LangesBuchBisZumEnde) {
    // One fixed line for each number, holding just its last digit. That is three bytes a line,
    // about 570 000 bytes in all, which the check below holds against the limit.
    std::string text = "@titel Lang\n";
    for (int i = 0; i < 190000; ++i) text += "|" + std::to_string(i % 10) + "\n";
    ASSERT_LT(text.size(), kBuchHoechstgroesse);
    Buch buch;
    std::string fehler;
    ASSERT_TRUE(BuchLesen(text, buch, fehler)) << fehler;
    Oeffnen(buch);
    const Bildlauf lauf = BetrachterBildlauf();
    ASSERT_GT(lauf.hoechstens, 3000000);
    HeadlessTasteTippen(VK_END);
    ASSERT_TRUE(HeadlessPumpen());
    EXPECT_EQ(Versatz(), lauf.hoechstens);
    Betrachterteile t = BetrachterTeile();
    EXPECT_EQ(t.griff.yBottom, t.spur.yBottom);
    // In proportion the thumb would shrink to less than a row: a track of 600 rows and a view of
    // 600 in a book of 3 000 000 give 0.12. The minimum length keeps it there to be grabbed.
    EXPECT_EQ(t.griff.yTop - t.griff.yBottom, kGriffMindestens);
    EXPECT_TRUE(Vorhanden(CLR_BLACK, t.spalte.yBottom, t.spalte.yTop)) << "the last lines are drawn";
    // The thumb dragged half way up: the middle of the book.
    const POINTL griff = Mitte(t.griff);
    // Half of the free way, which is the track less the thumb, not half of the track.
    const LONG halb = (t.spur.yTop - t.spur.yBottom - kGriffMindestens) / 2;
    HeadlessMausEreignis(HeadlessMaus::Druecken, griff.x, griff.y);
    HeadlessMausEreignis(HeadlessMaus::Bewegen, griff.x, griff.y + halb);
    HeadlessMausEreignis(HeadlessMaus::Loslassen, griff.x, griff.y + halb);
    ASSERT_TRUE(HeadlessPumpen());
    // One pointer row stands for thousands of offset units here: with 500 free rows and 3 000 000
    // to scroll it is 6000. The whole-number half way can be off by half a row, hence the wide
    // tolerance.
    EXPECT_NEAR(Versatz(), lauf.hoechstens / 2.0, lauf.hoechstens / 500.0);
    // Searching it: every line with a 7.
    HeadlessTasteMit(KC_CTRL, 0, 'f');
    HeadlessTasteTippen(0, '7');
    ASSERT_TRUE(HeadlessPumpen());
    // The lines hold i % 10, so one in ten of the 190 000 is a 7.
    EXPECT_EQ(BetrachterSuchstand().treffer, 19000u);
}

// ---- Links and going back -------------------------------------------------------------------

Buch BuchMitVerweisen() {
    // The contents block yields a heading "Inhalt" and an entry for each chapter. Sixty paragraphs
    // push the second chapter out of the first view, and sixty more follow it, so a jump there and
    // back is a real movement.
    std::string text = "@titel V\n@inhalt Inhalt {#inhalt}\n= Eins {#eins}\n";
    for (int i = 0; i < 60; ++i) text += "Absatz " + std::to_string(i) + "\n\n";
    text += "= Zwei {#zwei}\nZur\xC3\xBC"
            "ck zum [Inhalt](#inhalt) oder zu [Eins](#eins).\n";
    for (int i = 0; i < 60; ++i) text += "Mehr " + std::to_string(i) + "\n\n";
    Buch buch;
    std::string fehler;
    // EXPECT and not ASSERT, since a function that returns a value cannot use ASSERT's plain
    // return.
    EXPECT_TRUE(BuchLesen(text, buch, fehler)) << fehler;
    EXPECT_TRUE(buch.warnungen.empty());
    return buch;
}

// The index of the first block of that kind whose text begins so. The kind matters: "Zwei" is both
// an entry in the contents and a chapter heading. If there is none, the test is marked failed and
// goes on with block 0.
std::size_t BlockMit(const Buch& buch, Blockart art, const std::string& text) {
    for (std::size_t i = 0; i < buch.bloecke.size(); ++i)
        if (buch.bloecke[i].art == art && buch.bloecke[i].text.starts_with(text)) return i;
    ADD_FAILURE() << text;
    return 0;
}

TEST_F(Betrachter, VerweiseSpringenUndZurueck) {
    const Buch buch = BuchMitVerweisen();
    Oeffnen(buch);
    const Satz& satz = BetrachterSatz();
    const std::size_t zwei = BlockMit(buch, Blockart::Ueberschrift, "Zwei");
    const std::size_t eintrag = BlockMit(buch, Blockart::Punkt, "Zwei");
    // Position 13 in this paragraph, used below, falls within the linked word "Inhalt", whether
    // the umlaut in front of it counts as one or as two.
    const std::size_t absatz = BlockMit(buch, Blockart::Absatz, "Zur");
    const int hoechstens = BetrachterBildlauf().hoechstens;
    POINTL p;
    ASSERT_TRUE(BetrachterZeichenOrt(eintrag, 1, p));
    EXPECT_NE(HeadlessPixel(anwendung, p.x, p.y), HeadlessFarbe(CLR_BLACK)) << "a link is not drawn black";
    Klicken(p);
    ASSERT_TRUE(HeadlessPumpen());
    // A heading close to the end cannot be brought to the top of the column; the offset then stops
    // at the largest one, hence the minimum.
    EXPECT_EQ(Versatz(), std::min(hoechstens, satz.bloecke[zwei].oben))
        << "the contents' entry leads to its chapter";

    // A link in the text, followed from where the jump landed.
    ASSERT_TRUE(BetrachterZeichenOrt(absatz, 13, p)) << "the paragraph below the heading is in view";
    Klicken(p);
    ASSERT_TRUE(HeadlessPumpen());
    const std::size_t inhalt = BlockMit(buch, Blockart::Ueberschrift, "Inhalt");
    EXPECT_EQ(Versatz(), satz.bloecke[inhalt].oben);
    // BetrachterZeichenOrt answers false for a character that is not in view, so this also shows
    // that the text has moved.
    EXPECT_FALSE(BetrachterZeichenOrt(absatz, 13, p)) << "the link's paragraph is out of view";

    // Back, and back again; nothing more to go back to.
    HeadlessTasteTippen(VK_BACKSPACE);
    ASSERT_TRUE(HeadlessPumpen());
    // Going back returns to the offset a jump started from, the latest first: the second jump
    // began at "Zwei", the first at 0.
    EXPECT_EQ(Versatz(), std::min(hoechstens, satz.bloecke[zwei].oben));
    HeadlessTasteMit(KC_ALT, VK_LEFT);
    ASSERT_TRUE(HeadlessPumpen());
    EXPECT_EQ(Versatz(), 0);
    // With both jumps taken back, a further Backspace must leave the offset alone.
    HeadlessTasteTippen(VK_BACKSPACE);
    ASSERT_TRUE(HeadlessPumpen());
    EXPECT_EQ(Versatz(), 0);

    // Pressed on a link and let go elsewhere: no jump. Plain text is no link.
    ASSERT_TRUE(BetrachterZeichenOrt(eintrag, 1, p));
    HeadlessMausEreignis(HeadlessMaus::Druecken, p.x, p.y);
    HeadlessMausEreignis(HeadlessMaus::Loslassen, p.x, p.y - 100);
    const std::size_t text = BlockMit(buch, Blockart::Absatz, "Absatz 0");
    POINTL q;
    // The window is at the top again, so the first paragraph is in view and gives a place with
    // plain text to click on.
    ASSERT_TRUE(BetrachterZeichenOrt(text, 2, q));
    Klicken(q);
    ASSERT_TRUE(HeadlessPumpen());
    EXPECT_EQ(Versatz(), 0);
}

// The keyboard's way: Tab from link to link in reading order, the page scrolling to each, then the
// search field and the button, round again; the focused link marked, Enter following it.
TEST_F(Betrachter, TabGehtVonVerweisZuVerweisZumSuchfeldUndZumKnopf) {
    const Buch buch = BuchMitVerweisen();
    Oeffnen(buch);
    const Satz& satz = BetrachterSatz();
    std::vector<std::pair<std::size_t, std::size_t>> verweise; // block, first character
    for (std::size_t b = 0; b < satz.bloecke.size(); ++b)
        for (const Verweis& v : satz.bloecke[b].verweise) verweise.emplace_back(b, v.anfang);
    ASSERT_GE(verweise.size(), 4u);
    // The dotted mark's upper edge along the cell's top, over the link's first character.
    const int zelle = TextmassZellenhoehe();
    const auto markiert = [&](std::pair<std::size_t, std::size_t> v) {
        POINTL p;
        if (!BetrachterZeichenOrt(v.first, v.second, p)) return false;
        const LONG oben = p.y + zelle / 2;
        int schwarz = 0;
        for (LONG x = p.x - 3; x <= p.x + 3; ++x)
            schwarz += HeadlessPixel(anwendung, x, oben) == HeadlessFarbe(CLR_BLACK);
        return schwarz >= 3;
    };
    EXPECT_FALSE(markiert(verweise[0])) << "no mark until a key moved the focus";
    EXPECT_EQ(HeadlessFokus(), anwendung);
    for (const auto& v : verweise) {
        HeadlessTasteTippen(VK_TAB);
        ASSERT_TRUE(HeadlessPumpen());
        EXPECT_TRUE(markiert(v)) << "the link in block " << v.first << " in view and marked";
        EXPECT_FALSE(BetrachterSuchstand().offen);
    }
    HeadlessTasteTippen(VK_TAB);
    ASSERT_TRUE(HeadlessPumpen());
    EXPECT_TRUE(BetrachterSuchstand().offen) << "the search field is the stop after the last link";
    EXPECT_FALSE(markiert(verweise.back()));
    HeadlessTasteTippen(0, 'x');
    HeadlessTasteTippen(VK_TAB);
    ASSERT_TRUE(HeadlessPumpen());
    EXPECT_EQ(HeadlessFokus(), knopf);
    HeadlessTasteTippen(0, 'y');
    ASSERT_TRUE(HeadlessPumpen());
    EXPECT_EQ(BetrachterSuchstand().text, "x") << "the field types only while it has the focus";
    HeadlessTasteTippen(VK_TAB);
    ASSERT_TRUE(HeadlessPumpen());
    EXPECT_EQ(HeadlessFokus(), anwendung);
    EXPECT_TRUE(markiert(verweise[0])) << "round to the first link, scrolled back into view";
    HeadlessTasteMit(KC_SHIFT, VK_TAB);
    ASSERT_TRUE(HeadlessPumpen());
    EXPECT_EQ(HeadlessFokus(), knopf);
    HeadlessTasteMit(KC_SHIFT, VK_TAB);
    HeadlessTasteMit(KC_SHIFT, VK_TAB);
    ASSERT_TRUE(HeadlessPumpen());
    EXPECT_TRUE(markiert(verweise.back())) << "Shift+Tab back past the search field to the last link";
    const std::string bild = ::testing::TempDir() + "betrachter_fokus.png";
    EXPECT_TRUE(HeadlessPngSchreiben(rahmen, bild.c_str())) << bild; // to look at

    // Enter follows the link with the focus (the text's "Eins"), and the mark is gone with it.
    HeadlessTasteTippen(VK_NEWLINE);
    ASSERT_TRUE(HeadlessPumpen());
    const std::size_t eins = BlockMit(buch, Blockart::Ueberschrift, "Eins");
    EXPECT_EQ(Versatz(), satz.bloecke[eins].oben);
    HeadlessTasteTippen(VK_BACKSPACE);
    ASSERT_TRUE(HeadlessPumpen());
    EXPECT_FALSE(markiert(verweise.back())) << "back where it was followed, unmarked";
}

// ---- Screen readers -------------------------------------------------------------------------

TEST_F(Betrachter, DieSeiteAlsDokumentFuerBildschirmleser) {
    std::string text = "@titel Kleines Buch\n= Eins {#eins}\nSiehe [Zwei](#zwei) weiter unten.\n";
    for (int i = 0; i < 60; ++i) text += "Absatz " + std::to_string(i) + "\n\n";
    text += "= Zwei {#zwei}\nEnde.\n";
    Buch buch;
    std::string fehler;
    ASSERT_TRUE(BuchLesen(text, buch, fehler)) << fehler;
    Oeffnen(buch);
    std::vector<std::string> zeilen = ZugangsZeilen(ZugangsbaumAbgeglichen());
    const std::vector<std::string> anfang = {
        "frame | Kleines Buch |  | active,enabled,showing",
        "  document frame | Kleines Buch |  | enabled,focusable,focused,showing",
        "    heading | Eins | Eins | enabled,showing",
        "    paragraph |  | Siehe Zwei weiter unten. Absatz 0 | enabled,showing",
        "      link | Zwei | Zwei | enabled,focusable,showing",
        "    paragraph |  | Absatz 1 | enabled,showing",
    };
    ASSERT_EQ(zeilen.size(), 68u);
    EXPECT_EQ(std::vector<std::string>(zeilen.begin(), zeilen.begin() + 6), anfang);
    const std::vector<std::string> ende = {
        "    heading | Zwei | Zwei | enabled",
        "    paragraph |  | Ende. | enabled",
        "  label | Strg+F oder /: suchen    R\xC3\xBC"
        "cktaste: zur\xC3\xBC"
        "ck | Strg+F oder /: suchen    R\xC3\xBC"
        "cktaste: zur\xC3\xBC"
        "ck | enabled,showing",
        "  push button | Schlie\xC3\x9F"
        "en |  | enabled,focusable,showing",
    };
    EXPECT_EQ(std::vector<std::string>(zeilen.end() - 4, zeilen.end()), ende)
        << "the last chapter out of view";

    // Tab: the link has the focus; the reader follows it, and the chapter comes into view.
    HeadlessTasteTippen(VK_TAB);
    ASSERT_TRUE(HeadlessPumpen());
    Zugangsbaum& baum = ZugangsbaumAbgeglichen();
    const Zugangsknoten* verweis = baum.Suchen(baum.Fokus());
    ASSERT_NE(verweis, nullptr);
    EXPECT_EQ(verweis->rolle, Rolle::Verweis);
    EXPECT_EQ(std::make_pair(verweis->von, verweis->bis), std::make_pair(6, 10)) << "in its paragraph's text";
    EXPECT_TRUE(baum.Handlung()->Ausloesen(verweis->id, Aktion::Springen));
    ASSERT_TRUE(HeadlessPumpen());
    zeilen = ZugangsZeilen(ZugangsbaumAbgeglichen());
    EXPECT_EQ(zeilen[zeilen.size() - 4], "    heading | Zwei | Zwei | enabled,showing");
    EXPECT_EQ(zeilen[2], "    heading | Eins | Eins | enabled") << "scrolled out of view";
    EXPECT_EQ(zeilen[1], "  document frame | Kleines Buch |  | enabled,focusable,focused,showing");

    // The search field while it is open, with the focus and what is typed; the strip says the hits
    // (the first from where the search began: "Ende.", the eighth "E" of ten).
    HeadlessTasteTippen(0, '/');
    HeadlessTasteTippen(0, 'E');
    ASSERT_TRUE(HeadlessPumpen());
    zeilen = ZugangsZeilen(ZugangsbaumAbgeglichen());
    EXPECT_EQ(zeilen[zeilen.size() - 3],
              "  entry | Suchen: | E | editable,enabled,focusable,focused,showing");
    EXPECT_EQ(zeilen[zeilen.size() - 2], "  label | 8 von 10 | 8 von 10 | enabled,showing");
}

// ---- Search ---------------------------------------------------------------------------------

// The lower case of a code point of Latin-1, where every letter of code page 437's texts lies.
char32_t KleinLatin1(char32_t c) {
    // In Latin-1 a capital lies 0x20 below its small letter: 0xDC becomes 0xFC. 0xD7 is the
    // multiplication sign in the midst of the capitals and has no lower case; the sharp s at 0xDF
    // lies outside the range.
    if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) return c + 0x20;
    return c;
}

// Lowered by way of Unicode because code page 437 has no fixed distance between its umlauts: the
// capital U umlaut is 0x9A, the small one 0x81. Read as unsigned char, so that bytes above 0x7F do
// not turn negative.
std::u32string KleinUnicode(const std::string& cp437) {
    std::u32string text;
    for (unsigned char c : cp437) text += KleinLatin1(Cp437ZuUnicode(c));
    return text;
}

// How often the text (code page 437) stands in the book's blocks, without overlapping, letters
// compared by their Unicode lower case; blanks made one as the window shows them, but in fixed
// lines.
std::size_t Vorkommen(const Buch& buch, const std::string& suche) {
    // A plain second count to hold against the viewer's own search. The text must not be empty:
    // the search would then step on by 0 and never end.
    const std::u32string muster = KleinUnicode(suche);
    std::size_t anzahl = 0;
    for (const Block& block : buch.bloecke) {
        std::string text = Utf8ZuCp437(block.text);
        // A blank is kept only after a character that is not one, and the last one is taken off: "
        // a  b " becomes "a b". Fixed lines keep their blanks as written.
        if (block.art != Blockart::Fest) {
            std::string dicht;
            for (char c : text)
                if (c != ' ' || (!dicht.empty() && dicht.back() != ' ')) dicht += c;
            while (!dicht.empty() && dicht.back() == ' ') dicht.pop_back();
            text = dicht;
        }
        // The next search begins behind the whole hit, so "aa" is found twice in "aaaa", not three
        // times.
        const std::u32string klein = KleinUnicode(text);
        for (auto i = klein.find(muster); i != std::u32string::npos;
             i = klein.find(muster, i + muster.size()))
            ++anzahl;
    }
    return anzahl;
}

// Takes code page 437, one byte a key. The blank is sent with its own virtual key, the rest as
// characters only. The caller pumps.
void Tippen(const std::string& cp437) {
    for (unsigned char c : cp437) HeadlessTasteTippen(c == ' ' ? VK_SPACE : 0, c);
}

// The real help text, so the tests meet its true mix of blocks. A file that cannot be read or
// parsed marks the test as failed but does not stop it here.
Buch Hilfebuch() {
    std::string inhalt, fehler;
    Buch buch;
    EXPECT_TRUE(DateiLesen(ZK_HILFEBUCH, inhalt, fehler)) << fehler;
    EXPECT_TRUE(BuchLesen(inhalt, buch, fehler)) << fehler;
    return buch;
}

TEST_F(Betrachter, SucheFindetJedenTreffer) {
    const Buch buch = Hilfebuch();
    // Small and capital letters, an umlaut in code page 437, two blanks in a row, which only a
    // fixed line can hold, and a single sign.
    for (const std::string& suche : {std::string("tarif"), std::string("DM/H"),
                                     std::string("\x81"
                                                 "ber"),
                                     std::string("sek/te;  0"), std::string("zonaklok"), std::string("(")}) {
        Oeffnen(buch);
        HeadlessTasteMit(KC_CTRL, 0, 'f');
        Tippen(suche);
        ASSERT_TRUE(HeadlessPumpen());
        const std::size_t n = Vorkommen(buch, suche);
        // Without a hit the loop below would run no round and prove nothing.
        ASSERT_GT(n, 0u) << suche;
        Suchstand stand = BetrachterSuchstand();
        EXPECT_TRUE(stand.offen);
        EXPECT_EQ(stand.text, suche);
        EXPECT_EQ(stand.treffer, n) << suche;
        // The message counts from 1 while aktuell counts from 0.
        EXPECT_EQ(stand.meldung, "1 von " + std::to_string(n));
        // Enter goes from hit to hit, each brought into view and marked; after the last, the first.
        for (std::size_t i = 0; i < n; ++i) {
            stand = BetrachterSuchstand();
            ASSERT_EQ(stand.aktuell, static_cast<int>(i)) << suche;
            POINTL p;
            ASSERT_TRUE(BetrachterZeichenOrt(stand.stelle.block, stand.stelle.anfang, p))
                << suche << " hit " << i;
            // A box 4 wide and 8 high around the place of the hit's first character, 32 pixels. At
            // least 10 must be dark blue; the rest may be the letter itself or lie outside the
            // mark.
            EXPECT_GT(Anteil(CLR_DARKBLUE, p.x - 2, p.y - 4, p.x + 2, p.y + 4), 0.3) << suche << " hit " << i;
            // F3 after the even hits and Enter after the odd ones, so both keys are shown to go on
            // to the next.
            HeadlessTasteTippen(i % 2 ? VK_NEWLINE : VK_F3);
            ASSERT_TRUE(HeadlessPumpen());
        }
        // n steps from hit 0 have gone once round.
        EXPECT_EQ(BetrachterSuchstand().aktuell, 0);
        HeadlessTasteMit(KC_SHIFT, VK_F3);
        ASSERT_TRUE(HeadlessPumpen());
        EXPECT_EQ(BetrachterSuchstand().aktuell, static_cast<int>(n) - 1)
            << "Shift+F3 goes back, round the end";
        BetrachterSchliessen(rahmen);
        rahmen = 0;
    }
}

TEST_F(Betrachter, SuchfeldTippenLoeschenSchliessen) {
    Oeffnen(Hilfebuch());
    HeadlessTasteTippen(0, '/');
    Tippen("Tarifx");
    ASSERT_TRUE(HeadlessPumpen());
    EXPECT_EQ(BetrachterSuchstand().text, "Tarifx") << "the slash opens the field and is not typed";
    EXPECT_EQ(BetrachterSuchstand().meldung, "nicht gefunden");
    // Taking off the x must search again for the shorter text, not only change the field.
    HeadlessTasteTippen(VK_BACKSPACE, 0x08);
    ASSERT_TRUE(HeadlessPumpen());
    // ZK_FOTO=FILE.png keeps a picture of the marked hits, to look at.
    if (const char* foto = std::getenv("ZK_FOTO")) HeadlessPngSchreiben(rahmen, foto);
    Suchstand stand = BetrachterSuchstand();
    EXPECT_EQ(stand.text, "Tarif");
    // More than one hit is needed below, where F3 must move from hit 0 to hit 1, and for a yellow
    // mark beside the dark blue one.
    ASSERT_GT(stand.treffer, 1u);
    // Every hit in view is marked yellow, the current one dark blue.
    const Betrachterteile t = BetrachterTeile();
    // A small share is enough: the marks cover a few words of a whole column.
    EXPECT_GT(Anteil(CLR_YELLOW, t.spalte.xLeft, t.spalte.yBottom, t.spalte.xRight, t.spalte.yTop), 0.0005);
    EXPECT_EQ(HeadlessPixel(anwendung, t.suchfeld.xLeft + 2, t.suchfeld.yBottom + 5),
              HeadlessFarbe(CLR_WHITE))
        << "the field";
    // Escape closes the field and the marks; the text stays for F3; a second Escape closes the window.
    HeadlessTasteTippen(VK_ESC);
    ASSERT_TRUE(HeadlessPumpen());
    EXPECT_FALSE(BetrachterSuchstand().offen);
    EXPECT_EQ(Anteil(CLR_YELLOW, t.spalte.xLeft, t.spalte.yBottom, t.spalte.xRight, t.spalte.yTop), 0);
    HeadlessTasteTippen(VK_F3);
    ASSERT_TRUE(HeadlessPumpen());
    stand = BetrachterSuchstand();
    EXPECT_TRUE(stand.offen);
    EXPECT_EQ(stand.text, "Tarif");
    EXPECT_EQ(stand.aktuell, 1) << "F3 after closing: the next hit";
    HeadlessTasteTippen(VK_ESC);
    ASSERT_TRUE(HeadlessPumpen());
    HeadlessTasteTippen(VK_ESC);
    EXPECT_FALSE(HeadlessPumpen());
}

// At the window's smallest width, in both languages, what the strip says about the hits stands
// whole between the field and the button: no hit, and more than a thousand; the hint before the
// search ends before the button.
TEST_F(Betrachter, TrefferzahlBeiDerMindestbreiteGanz) {
    const Buch buch = Hilfebuch();
    for (const bool englisch : {false, true}) {
        if (englisch) deutsch.reset();
        for (const std::string& suche : {std::string("qqq"), std::string("e")}) {
            SCOPED_TRACE(testing::Message() << (englisch ? "English " : "German ") << suche);
            Oeffnen(buch);
            HeadlessGroesseAendern(rahmen, 100, 300); // down to the smallest width
            ASSERT_TRUE(HeadlessPumpen());
            const HeadlessFenster k = HeadlessInfo(knopf);
            // The rightmost ink (anything but the strip's grey) in a band of the strip.
            const auto tinte = [&](LONG von, LONG unten, LONG oben) {
                LONG rechts = -1;
                for (LONG y = unten; y < oben; ++y)
                    for (LONG x = von; x < k.x; ++x)
                        if (HeadlessPixel(anwendung, x, y) != HeadlessFarbe(CLR_PALEGRAY))
                            rechts = std::max(rechts, x);
                return rechts;
            };
            EXPECT_LT(tinte(0, 8, 36), k.x - 8) << "the hint";
            HeadlessTasteTippen(0, '/');
            Tippen(suche);
            ASSERT_TRUE(HeadlessPumpen());
            const Suchstand stand = BetrachterSuchstand();
            if (suche == "e") {
                ASSERT_GT(stand.treffer, 1000u);
            }
            const Betrachterteile t = BetrachterTeile();
            EXPECT_EQ(k.x, t.knopf.xLeft);
            EXPECT_LE(t.suchfeld.xRight, t.meldung.xLeft);
            EXPECT_LE(t.meldung.xRight, k.x);
            const LONG breite = TextmassBreite(stand.meldung);
            EXPECT_LE(breite, t.meldung.xRight - t.meldung.xLeft) << stand.meldung;
            // Its ink reaches as far as its last character, and no further.
            const LONG rechts = tinte(t.suchfeld.xRight, t.meldung.yBottom, t.meldung.yTop);
            EXPECT_GT(rechts, t.meldung.xLeft + breite - 8) << stand.meldung;
            EXPECT_LT(rechts, t.meldung.xLeft + breite) << stand.meldung;
            BetrachterSchliessen(rahmen);
            rahmen = 0;
        }
    }
}

// A tiling desktop gives the window less than it asks for: the hits' count and the button go
// into a row of their own, every part lies in the window, none over another, and the search,
// the scrolling and the button work. In both languages, down to the width of a third of 640.
TEST_F(Betrachter, GekacheltSchmalerAlsDasMindesteGanzZuBedienen) {
    const Buch buch = Hilfebuch();
    const auto innen = [](const RECTL& r, LONG cx, LONG cy) {
        return r.xLeft >= 0 && r.yBottom >= 0 && r.xRight <= cx && r.yTop <= cy && r.xLeft < r.xRight &&
               r.yBottom < r.yTop;
    };
    const auto getrennt = [](const RECTL& a, const RECTL& b) {
        return a.xRight <= b.xLeft || b.xRight <= a.xLeft || a.yTop <= b.yBottom || b.yTop <= a.yBottom;
    };
    for (const bool englisch : {false, true}) {
        if (englisch) deutsch.reset();
        for (const auto& [cx, cy] : {std::pair<LONG, LONG>{316, 453}, {250, 300}, {213, 453}}) {
            SCOPED_TRACE(testing::Message() << (englisch ? "English " : "German ") << cx << "x" << cy);
            Oeffnen(buch);
            HeadlessKachelGeben(rahmen, cx, cy);
            HeadlessTasteTippen(0, '/');
            Tippen("e");
            ASSERT_TRUE(HeadlessPumpen());
            ASSERT_EQ(HeadlessInfo(anwendung).cx, cx);
            ASSERT_EQ(HeadlessInfo(anwendung).cy, cy);
            const Betrachterteile t = BetrachterTeile();
            const HeadlessFenster k = HeadlessInfo(knopf);
            const RECTL knopfKasten{k.x, k.y, k.x + k.cx, k.y + k.cy};
            EXPECT_EQ(k.x, t.knopf.xLeft);
            EXPECT_EQ(k.y, t.knopf.yBottom);
            EXPECT_GE(k.cx, TextmassBreite(HeadlessInfo(knopf).text)) << "the button's word";
            const RECTL etikett{16, t.suchfeld.yBottom, t.suchfeld.xLeft, t.suchfeld.yTop};
            for (const RECTL* r : {&t.spalte, &t.spur, &t.pfeilOben, &t.pfeilUnten, &t.suchfeld, &knopfKasten,
                                   &t.meldung, &etikett})
                EXPECT_TRUE(innen(*r, cx, cy))
                    << r->xLeft << "," << r->yBottom << " " << r->xRight << "," << r->yTop;
            for (const RECTL* r : {&t.suchfeld, &t.meldung, &etikett}) EXPECT_TRUE(getrennt(*r, knopfKasten));
            EXPECT_TRUE(getrennt(t.suchfeld, t.meldung));
            EXPECT_TRUE(getrennt(t.spalte, t.leiste));
            EXPECT_GE(t.meldung.xRight - t.meldung.xLeft, TextmassBreite(BetrachterSuchstand().meldung));
            EXPECT_GE(t.spalte.yTop - t.spalte.yBottom, 3 * BetrachterBildlauf().zeile);
            // The text is set for the narrow column, and scrolls.
            Zeichenbreiten breiten{};
            for (int c = 0; c < 256; ++c) breiten[c] = TextmassBreite(std::string(1, static_cast<char>(c)));
            for (const Satzzeile& z : BetrachterSatz().zeilen)
                ASSERT_LE(z.x + ZeilenBreite(z.text, breiten), t.spalte.xRight - t.spalte.xLeft);
            // ZK_FOTO=DIR keeps the pictures, to look at.
            if (const char* foto = std::getenv("ZK_FOTO"))
                HeadlessPngSchreiben(rahmen, (std::string(foto) + "/betrachter_" +
                                              (englisch ? "en_" : "de_") + std::to_string(cx) + ".png")
                                                 .c_str());
            HeadlessTasteTippen(VK_ESC);
            HeadlessTasteTippen(VK_PAGEDOWN);
            ASSERT_TRUE(HeadlessPumpen());
            EXPECT_GT(Versatz(), 0);
            HeadlessKlicken(knopf);
            EXPECT_FALSE(HeadlessPumpen()) << "the button closes the window";
            BetrachterSchliessen(rahmen);
            rahmen = 0;
        }
    }
}

// ---- A window of another size ---------------------------------------------------------------

// The text is set again for the new width; the reader stays in the same paragraph.
TEST_F(Betrachter, AndereBreiteBleibtBeimAbsatz) {
    Oeffnen(Hilfebuch());
    for (int i = 0; i < 25; ++i) HeadlessTasteTippen(VK_DOWN);
    ASSERT_TRUE(HeadlessPumpen());
    // Kept as a place in the text, not as an offset: once the lines break differently, the same
    // offset belongs to other text.
    const Lesestelle vorher = StelleBei(BetrachterSatz(), Versatz());
    const int zeilenVorher = static_cast<int>(BetrachterSatz().zeilen.size());
    SWP swp{};
    WinQueryWindowPos(rahmen, &swp);
    // With SWP_SIZE alone only the new width and height count; the position and HWND_TOP are
    // passed but not applied.
    WinSetWindowPos(rahmen, HWND_TOP, swp.x, swp.y, swp.cx - 240, swp.cy, SWP_SIZE);
    ASSERT_TRUE(HeadlessPumpen());
    EXPECT_GT(static_cast<int>(BetrachterSatz().zeilen.size()), zeilenVorher) << "narrower: more lines";
    EXPECT_EQ(StelleBei(BetrachterSatz(), Versatz()).block, vorher.block);
    const LONG cx = HeadlessInfo(anwendung).cx;
    EXPECT_EQ(HeadlessInfo(knopf).x + HeadlessInfo(knopf).cx, cx - 16) << "the button stays at the right";
    EXPECT_EQ(BetrachterTeile().spur.xRight, cx);
}

} // namespace

namespace {

// Forty words make each paragraph run over several lines, so a change of width changes the number
// of lines above the reader's place.
Buch BuchMitLangenAbsaetzen() {
    Buch buch{"Lang", {{Blockart::Ueberschrift, "Anfang"}}};
    for (int i = 0; i < 60; ++i) {
        std::string text = "Absatz " + std::to_string(i) + ":";
        for (int w = 0; w < 40; ++w) text += " Wort" + std::to_string(w);
        buch.bloecke.push_back({Blockart::Absatz, text});
    }
    return buch;
}

// The block whose text is at the top of the column.
std::size_t BlockOben() {
    // The offset leads to a line of the set text, and the line knows the block it came from. Must
    // be asked afresh after a change of size, as the lines are then different ones.
    const Satz& satz = BetrachterSatz();
    return satz.zeilen[ErsteZeileAb(satz, BetrachterBildlauf().versatz)].block;
}

} // namespace

// Dragging the border: the client takes the new size, the book is set again for the width, the
// paragraph at the top stays at the top, the button moves along; never below the minimum.
TEST_F(Betrachter, GroesseAendernBrichtNeuUmUndBleibtBeimAbsatz) {
    Oeffnen(BuchMitLangenAbsaetzen());
    for (int i = 0; i < 3; ++i) HeadlessTasteTippen(VK_PAGEDOWN);
    ASSERT_TRUE(HeadlessPumpen());
    const std::size_t block = BlockOben();
    // Enough paragraphs above that their new heights would shift the view to another block if the
    // offset were simply kept.
    ASSERT_GT(block, 5u);
    const std::size_t zeilenBreit = BetrachterSatz().zeilen.size();
    Zeichenbreiten breiten{};
    // A string built with a length, so that byte 0 is measured too and does not end the text.
    for (int c = 0; c < 256; ++c) breiten[c] = TextmassBreite(std::string(1, static_cast<char>(c)));

    // Narrower, wider, narrower and lower, then the first size again. The block is checked after
    // each, so a drift that adds up over several changes would show.
    const struct { LONG cx, cy; } groessen[] = {{480, 400}, {900, 700}, {560, 300}, {640, 720}};
    for (const auto& g : groessen) {
        SCOPED_TRACE(testing::Message() << g.cx << "x" << g.cy);
        HeadlessGroesseAendern(rahmen, g.cx, g.cy);
        ASSERT_TRUE(HeadlessPumpen());
        EXPECT_EQ(HeadlessInfo(anwendung).cx, g.cx);
        EXPECT_EQ(HeadlessInfo(anwendung).cy, g.cy);
        const RECTL spalte = BetrachterTeile().spalte;
        EXPECT_EQ(spalte.yTop, g.cy - 10);
        // The indent of a line plus its measured width must fit the column. No word in this book
        // is wider than the column, so there is no exception to allow for.
        for (const Satzzeile& z : BetrachterSatz().zeilen)
            ASSERT_LE(z.x + ZeilenBreite(z.text, breiten), spalte.xRight - spalte.xLeft);
        EXPECT_EQ(BlockOben(), block);
        const HeadlessFenster k = HeadlessInfo(knopf);
        EXPECT_EQ(k.x + k.cx, g.cx - 16) << "the button stays at the right edge";
    }
    // zeilenBreit was counted at the first width of 640, so the comparison needs a narrower window
    // again.
    HeadlessGroesseAendern(rahmen, 480, 400);
    ASSERT_TRUE(HeadlessPumpen());
    EXPECT_GT(BetrachterSatz().zeilen.size(), zeilenBreit) << "a narrower column takes more lines";

    // Not smaller than the search field and the button side by side and a few lines.
    HeadlessGroesseAendern(rahmen, 100, 50);
    ASSERT_TRUE(HeadlessPumpen());
    const HeadlessFenster klein = HeadlessInfo(anwendung);
    EXPECT_GT(klein.cx, 100);
    EXPECT_GT(klein.cy, 50);
    // The field ends before the button begins, even at the smallest size.
    EXPECT_LE(BetrachterTeile().suchfeld.xRight, HeadlessInfo(knopf).x);
    EXPECT_GE(BetrachterTeile().spalte.yTop - BetrachterTeile().spalte.yBottom,
              5 * BetrachterBildlauf().zeile);
    EXPECT_EQ(BlockOben(), block);
}

// The place the clock hands over in the environment puts the viewer beside it, inside the work
// area the desktop reports; a malformed one is ignored.
TEST_F(Betrachter, NebenDerUhr) {
    struct Fall {
        const char* platz;
        LONG x, y; // the client's lower left corner expected
        LONG cx = 640;
    };
    // The clock at 100,300, 400 x 400 with its decoration; the work area above a 40 pixel panel.
    const Fall faelle[] = {
        {"100,300,400,400", 504, 45},
        // Room on the right for a narrower window only.
        {"100,300,700,400", 804, 45, 472},
        {"100,300,400", 320, 162},
        {"100,300,-400,400", 320, 162},
        {nullptr, 320, 162},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.platz ? f.platz : "(none)");
        if (f.platz)
            setenv("ZONAKLOK_UHR_PLATZ", f.platz, 1);
        else
            unsetenv("ZONAKLOK_UHR_PLATZ");
        // Set along with the variable before the window opens, because its place is checked right
        // after opening.
        HeadlessArbeitsplatz({0, 40, 1280, 1024}, 1, 1, 24, 5);
        Oeffnen(LangesBuch());
        const HeadlessFenster r = HeadlessInfo(rahmen);
        // The frame's corner plus its border is the corner of the client, which the table gives.
        EXPECT_EQ(r.x + RAHMEN_RAND, f.x);
        EXPECT_EQ(r.y + RAHMEN_RAND, f.y);
        EXPECT_EQ(HeadlessInfo(anwendung).cx, f.cx);
        EXPECT_EQ(HeadlessInfo(anwendung).cy, 720);
        const HeadlessFenster k = HeadlessInfo(knopf);
        EXPECT_EQ(k.x + k.cx, f.cx - 16) << "the button at the right edge";
        BetrachterSchliessen(rahmen);
        rahmen = 0;
    }
    // Environment and work area belong to the whole process; left as they are, they would move and
    // narrow the windows of tests that run later.
    unsetenv("ZONAKLOK_UHR_PLATZ");
    HeadlessArbeitsplatzVergessen();
}
