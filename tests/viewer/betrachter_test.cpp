// Tests of the viewer's window on the headless host: its parts, scrolling, painting, closing.
#include "betrachter.h"
#include "headless.h"
#include "host.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

Buch LangesBuch() {
    Buch buch{"\xC3\x9C" "ber das Buch", {{Blockart::Ueberschrift, "Anfang"}}};
    for (int i = 0; i < 120; ++i)
        buch.bloecke.push_back({Blockart::Absatz, "Absatz " + std::to_string(i) + " mit etwas Text"});
    buch.bloecke.push_back({Blockart::Punkt, std::string(300, 'W')}); // one word, wider than the window
    return buch;
}

class Betrachter : public ::testing::Test {
protected:
    void Oeffnen(const Buch& buch) {
        PlatformHostWaehlen(PlatformHost::Headless);
        HeadlessBildschirm(1280, 1024, 1);
        rahmen = BetrachterOeffnen(buch);
        ASSERT_NE(rahmen, 0u) << PlatformFehler();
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
    bool Vorhanden(LONG farbe, LONG y0, LONG y1) const {
        for (LONG y = y0; y < y1; ++y)
            for (std::uint32_t f : Reihe(y, 0, HeadlessInfo(anwendung).cx))
                if (f == HeadlessFarbe(farbe)) return true;
        return false;
    }

    HWND rahmen = 0, anwendung = 0, knopf = 0;
};

TEST_F(Betrachter, TitelKnopfUndFokus) {
    Oeffnen(LangesBuch());
    EXPECT_EQ(HeadlessInfo(rahmen).text, "\x9A" "ber das Buch");
    EXPECT_TRUE(HeadlessInfo(rahmen).sichtbar);
    EXPECT_EQ(HeadlessInfo(anwendung).cx, 640);
    EXPECT_EQ(HeadlessInfo(anwendung).cy, 720);
    ASSERT_NE(knopf, 0u);
    EXPECT_EQ(HeadlessInfo(knopf).text, "Schlie\xE1" "en");
    EXPECT_EQ(HeadlessInfo(knopf).id, ID_BUCH_SCHLIESSEN);
    EXPECT_EQ(HeadlessFokus(), anwendung);
}

TEST_F(Betrachter, RollenMitTastenUndRad) {
    Oeffnen(LangesBuch());
    const Bildlauf lauf = BetrachterBildlauf();
    ASSERT_GT(lauf.zeile, 0);
    ASSERT_GT(lauf.seite, 5 * lauf.zeile);
    ASSERT_GT(lauf.hoechstens, 3 * lauf.seite);
    const int z = lauf.zeile, s = lauf.seite, ende = lauf.hoechstens;
    const auto taste = [](USHORT vk) { return [vk] { HeadlessTasteTippen(vk); }; };
    const auto rad = [](int n) { return [n] { HeadlessRad(n); }; };
    struct Schritt {
        const char* was;
        std::function<void()> tun;
        int versatz;
    };
    const std::vector<Schritt> schritte = {
        {"down", taste(VK_DOWN), z},        {"down", taste(VK_DOWN), 2 * z},
        {"up", taste(VK_UP), z},            {"page down", taste(VK_PAGEDOWN), z + s},
        {"page up", taste(VK_PAGEUP), z},   {"up", taste(VK_UP), 0},
        {"up at the top", taste(VK_UP), 0},
        {"end", taste(VK_END), ende},       {"down at the end", taste(VK_DOWN), ende},
        {"page down at the end", taste(VK_PAGEDOWN), ende},
        {"page up", taste(VK_PAGEUP), ende - s}, {"home", taste(VK_HOME), 0},
        {"wheel down", rad(-1), 3 * z},     {"wheel down 2", rad(-2), 9 * z},
        {"wheel up 5", rad(5), 0},          {"a letter", [] { HeadlessTasteTippen(0, 'j'); }, 0},
        {"keypad enter", taste(VK_ENTER), 0},
    };
    for (const Schritt& schritt : schritte) {
        schritt.tun();
        ASSERT_TRUE(HeadlessPumpen()) << schritt.was;
        EXPECT_EQ(BetrachterBildlauf().versatz, schritt.versatz) << schritt.was;
    }
}

TEST_F(Betrachter, SeiteMitUeberschriftTextUndLeiste) {
    Oeffnen(LangesBuch());
    const LONG cx = HeadlessInfo(anwendung).cx, cy = HeadlessInfo(anwendung).cy;
    EXPECT_TRUE(Vorhanden(CLR_DARKBLUE, cy - 40, cy)) << "the heading and its rule";
    EXPECT_TRUE(Vorhanden(CLR_BLACK, cy - 100, cy - 40)) << "body text";
    EXPECT_EQ(HeadlessPixel(anwendung, 2, cy / 2), HeadlessFarbe(CLR_WHITE)) << "the page";
    EXPECT_EQ(HeadlessPixel(anwendung, 2, 2), HeadlessFarbe(CLR_PALEGRAY)) << "the strip";
    EXPECT_EQ(HeadlessPixel(anwendung, cx - 10, cy - 20), HeadlessFarbe(CLR_DARKGRAY))
        << "the scroll bar's handle at the top";

    // Scrolled to the end: the over-wide word is cut at the column, the handle is at the bottom.
    HeadlessTasteTippen(VK_END);
    ASSERT_TRUE(HeadlessPumpen());
    EXPECT_EQ(HeadlessPixel(anwendung, cx - 10, 60), HeadlessFarbe(CLR_DARKGRAY));
    EXPECT_TRUE(Vorhanden(CLR_BLACK, 50, cy - 10));
    for (LONG y = 50; y < cy; ++y)
        for (std::uint32_t f : Reihe(y, cx - 16, cx - 12))
            ASSERT_EQ(f, HeadlessFarbe(CLR_WHITE)) << "ink right of the column in row " << y;
}

TEST_F(Betrachter, KurzesBuchRolltNicht) {
    Oeffnen(Buch{"Kurz", {{Blockart::Absatz, "Nur ein Satz."}}});
    EXPECT_EQ(BetrachterBildlauf().hoechstens, 0);
    HeadlessTasteTippen(VK_PAGEDOWN);
    HeadlessRad(-3);
    ASSERT_TRUE(HeadlessPumpen());
    EXPECT_EQ(BetrachterBildlauf().versatz, 0);
    const LONG cx = HeadlessInfo(anwendung).cx, cy = HeadlessInfo(anwendung).cy;
    EXPECT_EQ(HeadlessPixel(anwendung, cx - 10, cy - 20), HeadlessFarbe(CLR_WHITE)) << "no scroll bar";
}

TEST_F(Betrachter, SchliessenMitEscKnopfUndRahmen) {
    const std::vector<std::pair<const char*, std::function<void(HWND, HWND)>>> wege = {
        {"Escape", [](HWND, HWND) { HeadlessTasteTippen(VK_ESC); }},
        {"the button", [](HWND, HWND k) { HeadlessKlicken(k); }},
        {"the frame's close box", [](HWND a, HWND) { WinPostMsg(a, WM_CLOSE, 0, 0); }},
    };
    for (const auto& [was, tun] : wege) {
        Oeffnen(LangesBuch());
        HeadlessTasteTippen(VK_DOWN);
        ASSERT_TRUE(HeadlessPumpen()) << was;
        tun(anwendung, knopf);
        EXPECT_FALSE(HeadlessPumpen()) << was << " ends the message loop";
        BetrachterSchliessen(rahmen);
        rahmen = 0;
    }
}

} // namespace
