// The clock's windows by keyboard alone on the headless host: the Tab order of each window as a
// table, the radio group as one stop whose arrows choose, Space on the focused button, the context
// menu from Shift+F10 and the menu key, and the focus mark once a key has moved the focus.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "basis/cp437.h"
#include "common/deutsch.h"
#include "platform/kern.h"
#include "shell/fenster.h"
#include "shell/woche.h"
#include "shell/zaehler.h"
#include "uhrfenster.h"

namespace {

// The focus window as the user sees it: a control by its text (in UTF-8), a client as "Seite".
std::string Fokus() {
    const HeadlessFenster f = HeadlessInfo(HeadlessFokus());
    if (!f.existiert) return "-";
    return f.klasse == WC_BUTTON ? Cp437ZuUtf8(f.text) : "Seite";
}

std::vector<std::string> Tippen(int anzahl, USHORT umschalter) {
    std::vector<std::string> folge;
    for (int i = 0; i < anzahl; ++i) {
        HeadlessTasteMit(umschalter, VK_TAB);
        EXPECT_TRUE(HeadlessPumpen());
        folge.push_back(Fokus());
    }
    return folge;
}

HWND Knopf(HWND rahmen, const char* text) {
    for (HWND k : HeadlessKinder(AnwendungVon(*SystemFallsGestartet(), rahmen)->hwnd))
        if (Cp437ZuUtf8(HeadlessInfo(k).text) == text) return k;
    return 0;
}

class Tastatur : public ::testing::Test {
protected:
    Deutsch deutsch; // the windows' German words
    ZeitzoneWaechter tz{"Europe/Berlin"};
    // Friday 27.12.1996 at 10:30.
    Uhrfenster uhr{1024, Lokal(1996, 12, 27, 10, 30)};
};

TEST_F(Tastatur, TabGehtInLesefolgeUndEineRadiogruppeIstEinHalt) {
    const struct {
        const char* fenster;
        std::function<void()> oeffnen; // nothing: the clock itself
        std::string erster;            // where the focus is when the window opens
        std::vector<std::string> tab;  // after each Tab, round to the start
    } faelle[] = {
        {"the clock", nullptr, "Fenster schließen", {"Über Zonaklok", "Fenster schließen"}},
        // The zones' row on top, the buttons below it: the checked zone stands for its group.
        {"the meter",
         [] { ZaehlerOeffnen(Zone::Region50); },
         "Start",
         {"Zurücksetzen", "Region 50", "Start"}},
        // The arrows at the top, the zones at the bottom; the focus starts on the page.
        {"the week overview", [] { WocheOeffnen(Zone::Fern); }, "Seite", {"<", ">", "Fern", "<"}},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.fenster);
        if (f.oeffnen) f.oeffnen();
        ASSERT_TRUE(HeadlessPumpen());
        EXPECT_EQ(Fokus(), f.erster);
        const std::vector<std::string> vor = Tippen(static_cast<int>(f.tab.size()), 0);
        EXPECT_EQ(vor, f.tab);
        // Shift+Tab goes the same way back.
        std::vector<std::string> zurueck = Tippen(static_cast<int>(f.tab.size()) - 1, KC_SHIFT);
        std::vector<std::string> erwartet(f.tab.rbegin() + 1, f.tab.rend());
        EXPECT_EQ(zurueck, erwartet);
        // The focus shown where the keys left it: a picture to look at, and its dotted mark.
        Tippen(1, 0);
        const HWND fokus = HeadlessFokus();
        const HeadlessFenster k = HeadlessInfo(fokus);
        int schwarz = 0;
        for (LONG x = 0; x < k.cx; ++x)
            for (LONG y = 0; y < k.cy; ++y) schwarz += HeadlessPixel(fokus, x, y) == HeadlessFarbe(CLR_BLACK);
        HeadlessTasteTippen(VK_TAB); // and away: the mark goes with the focus
        ASSERT_TRUE(HeadlessPumpen());
        int ohne = 0;
        for (LONG x = 0; x < k.cx; ++x)
            for (LONG y = 0; y < k.cy; ++y) ohne += HeadlessPixel(fokus, x, y) == HeadlessFarbe(CLR_BLACK);
        EXPECT_GT(schwarz, ohne + 10) << Fokus() << ": the dotted mark around the text";
        HeadlessTasteMit(KC_SHIFT, VK_TAB);
        ASSERT_TRUE(HeadlessPumpen());
        const std::string bild = ::testing::TempDir() + "fokus_" + std::to_string(&f - faelle) + ".png";
        EXPECT_TRUE(HeadlessPngSchreiben(HeadlessKinder(HWND_DESKTOP).back(), bild.c_str())) << bild;
    }
}

TEST_F(Tastatur, ImZaehlerWaehlenPfeileDieZoneUndDieLeertasteStartet) {
    const HWND z = ZaehlerOeffnen(Zone::City);
    ASSERT_TRUE(HeadlessPumpen());
    Tippen(2, 0); // past Zurücksetzen to the zones
    EXPECT_EQ(Fokus(), "City");
    for (const auto& [taste, zone] :
         {std::pair{VK_RIGHT, Zone::Region50}, std::pair{VK_DOWN, Zone::Region200},
          std::pair{VK_LEFT, Zone::Region50}, std::pair{VK_UP, Zone::City}, std::pair{VK_UP, Zone::Fern}}) {
        HeadlessTasteTippen(taste);
        ASSERT_TRUE(HeadlessPumpen());
        Zaehleranzeige a{};
        ASSERT_TRUE(ZaehlerLesen(z, a));
        EXPECT_EQ(a.zone, zone);
    }
    EXPECT_EQ(Fokus(), "Fern");
    // A group is one stop whichever button of it is checked.
    EXPECT_EQ(Tippen(1, 0), std::vector<std::string>{"Start"});
    HeadlessTasteTippen(VK_SPACE);
    ASSERT_TRUE(HeadlessPumpen());
    Zaehleranzeige a{};
    ASSERT_TRUE(ZaehlerLesen(z, a));
    EXPECT_TRUE(a.laeuft) << "Space pressed the focused Start";
    EXPECT_EQ(Fokus(), "Stopp");
    EXPECT_EQ(Tippen(2, 0), (std::vector<std::string>{"Zurücksetzen", "Stopp"}))
        << "the zones take no input while the call runs: no stop";
}

TEST_F(Tastatur, UmschaltF10UndDieMenuetasteOeffnenDasMenueAmFokus) {
    for (const auto& [umschalter, taste] :
         {std::pair<USHORT, USHORT>{KC_SHIFT, VK_F10}, {0, VK_KONTEXTMENUE}}) {
        WinSetFocus(HWND_DESKTOP, Knopf(hwndRahmen, "Über Zonaklok"));
        HeadlessTasteMit(umschalter, taste);
        ASSERT_TRUE(HeadlessPumpen());
        const HeadlessFenster menue = HeadlessInfo(HeadlessFokus());
        ASSERT_EQ(menue.klasse, WC_MENU);
        // Its upper left corner at the middle of the button, moved inside the window.
        const HeadlessFenster ueber = HeadlessInfo(Knopf(hwndRahmen, "Über Zonaklok"));
        const HeadlessFenster anwendung = HeadlessInfo(hwndAnwendung);
        EXPECT_EQ(menue.x, std::min(ueber.x + ueber.cx / 2, anwendung.cx - menue.cx));
        EXPECT_EQ(menue.y, std::max(0, ueber.y + ueber.cy / 2 - menue.cy + 1));
        // The first line is lit; Down, Enter choose the second, the week overview.
        HeadlessTasteTippen(VK_DOWN);
        HeadlessTasteTippen(VK_NEWLINE);
        ASSERT_TRUE(HeadlessPumpen());
        const HeadlessFenster woche = HeadlessInfo(HeadlessKinder(HWND_DESKTOP).back());
        EXPECT_EQ(Cp437ZuUtf8(woche.text), "Zonaklok - Wochenübersicht");
        HeadlessTasteTippen(VK_ESC);
        ASSERT_TRUE(HeadlessPumpen());
        EXPECT_EQ(Fokus(), "Über Zonaklok") << "back in the clock, where the menu was asked for";
    }
    // Shift+F10 alone asks; F10 without Shift is nobody's key here.
    HeadlessTasteTippen(VK_F10);
    ASSERT_TRUE(HeadlessPumpen());
    EXPECT_EQ(Fokus(), "Über Zonaklok");
}

} // namespace
