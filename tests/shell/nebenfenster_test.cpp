// The windows beside the clock on the headless host: the clock's context menu and function keys,
// the call meter counting as the cost model, the week overview stepping through weeks, and how
// often each of them wakes the program.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstring>
#include <string>

#include "aufrufe.h"
#include "common/deutsch.h"
#include "common/zugangszeilen.h"
#include "platform/kern.h"
#include "shell/befehlszeile.h"
#include "shell/fenster.h"
#include "shell/woche.h"
#include "shell/wochentext.h"
#include "shell/zaehler.h"
#include "tarif/wochenplan.h"
#include "uhrfenster.h"

namespace {

// The titles as the windows hold them, in code page 437 and in German. A test that looks for them
// must have a Deutsch object alive when the window is opened.
constexpr const char* kZaehlerTitel = "Zonaklok - Geb\x81hrenz\x84hler";
// The literal is split because a hexadecimal escape takes in every hexadecimal digit that follows:
// the "b" of the next syllable would otherwise become part of the character.
constexpr const char* kWocheTitel = "Zonaklok - Wochen\x81"
                                    "bersicht";

// The program's frames are the children of the desktop, so the clock, the meters and the week
// overviews all appear here side by side.
std::vector<HWND> Rahmen() { return HeadlessKinder(HWND_DESKTOP); }

// Gives the first frame with the title, or 0 if there is none. Where several meters may be open,
// AnzahlMitTitel tells how many there are.
HWND RahmenMitTitel(const char* titel) {
    for (HWND r : Rahmen())
        if (HeadlessInfo(r).text == titel) return r;
    return 0;
}

int AnzahlMitTitel(const char* titel) {
    int n = 0;
    for (HWND r : Rahmen()) n += HeadlessInfo(r).text == titel;
    return n;
}

// The open menu is a child of the clock's client window, recognised by its class; 0 means that no
// menu is open. It needs a live Uhrfenster, whose client hwndAnwendung refers to.
HWND Menue() {
    for (HWND kind : HeadlessKinder(hwndAnwendung))
        if (HeadlessInfo(kind).klasse == WC_MENU) return kind;
    return 0;
}

// Handles the event completely before it returns, so a test can look at the windows at once. The
// pump's result, which tells whether the program still runs, is dropped here; a test that needs it
// has to pump by itself.
void Maus(HWND rahmen, Mausart art, LONG x, LONG y) {
    EingabeMaus(*SystemFallsGestartet(), rahmen, art, x, y);
    HeadlessPumpen();
}

// The centre of the k-th line of an open menu: the highlight under the pointer tells the lines.
LONG MenueZeile(HWND menue, int k) {
    // The coordinates found inside the menu are turned into those of its parent by adding m.x and
    // m.y, since the mouse is given in the latter.
    const HeadlessFenster m = HeadlessInfo(menue);
    int gefunden = -1;
    bool vorher = false;
    // Goes from the top of the menu to the bottom, as y counts upwards, and moves the pointer one
    // pixel at a time. The start leaves room for the look at y + 1 below.
    for (LONG y = m.cy - 3; y >= 2; --y) {
        Maus(hwndRahmen, Mausart::Bewegen, m.x + m.cx / 2, m.y + y);
        // True where the highlight's upper edge lies exactly under the pointer: blue here and not
        // blue one pixel higher. Each line is therefore counted once, k from 0, and the result
        // lies 8 pixels below that edge, inside the line. A menu with fewer lines gives -1.
        const bool hell = HeadlessPixel(menue, 4, y) == HeadlessFarbe(CLR_DARKBLUE) &&
                          HeadlessPixel(menue, 4, y + 1) != HeadlessFarbe(CLR_DARKBLUE);
        if (hell && !vorher && ++gefunden == k) return m.y + y - 8;
        vorher = hell;
    }
    return -1;
}

// Sleeps through virtual time from one due timer to the next, as an idle program would, and
// counts the wake-ups.
int WeckrufeIn(std::int64_t ms) {
    Fenstersystem& system = *SystemFallsGestartet();
    const std::int64_t ende = HeadlessZeitMs() + ms;
    int weckrufe = 0;
    // A negative time means that no timer is set and ends the loop. A timer due exactly at the end
    // still counts.
    for (std::int64_t t; (t = NaechsterTermin(system)) >= 0 && t <= ende; ++weckrufe)
        EXPECT_TRUE(HeadlessZeitVorruecken(t - HeadlessZeitMs()));
    // Passes the time left after the last timer, so that the clock stands exactly ms later whether
    // or not there was a wake-up, and several calls can follow each other.
    EXPECT_TRUE(HeadlessZeitVorruecken(ende - HeadlessZeitMs()));
    return weckrufe;
}

TEST(Kontextmenue, RechtsklickOeffnetEsAmZeiger) {
    ZeitzoneWaechter tz("Europe/Berlin");
    Uhrfenster f(1024, Lokal(1996, 7, 1, 12, 0));
    Maus(hwndRahmen, Mausart::RechtsDruecken, 300, 180);
    const HWND menue = Menue();
    ASSERT_NE(menue, 0u);
    const HeadlessFenster m = HeadlessInfo(menue);
    EXPECT_EQ(m.x, 300);
    // The menu hangs down from the pointer: y is its lower edge, so the topmost row is y + cy - 1.
    EXPECT_EQ(m.y + m.cy - 1, 180);
    EXPECT_EQ(HeadlessFokus(), menue);
    Maus(hwndRahmen, Mausart::RechtsLoslassen, 300, 180);
    EXPECT_EQ(Menue(), menue) << "releasing where it opened chooses nothing";

    // The clock's refresh goes on underneath and leaves the menu whole.
    const std::uint32_t mitte = HeadlessPixel(menue, 10, m.cy / 2);
    ASSERT_TRUE(HeadlessZeitVorruecken(3000));
    EXPECT_EQ(HeadlessPixel(menue, 10, m.cy / 2), mitte);

    HeadlessTasteTippen(VK_ESC);
    ASSERT_TRUE(HeadlessPumpen());
    EXPECT_EQ(Menue(), 0u);
    EXPECT_EQ(Rahmen().size(), 1u);
    EXPECT_EQ(HeadlessInfo(HeadlessFokus()).id, ID_SCHLIESSEN) << "the focus goes back to the button";

    // Opened near the right edge it stays inside the window.
    Maus(hwndRahmen, Mausart::RechtsDruecken, 580, 20);
    const HeadlessFenster n = HeadlessInfo(Menue());
    SWP swp;
    // The menu's position is relative to the client window, so that window's width is the limit,
    // not the frame's or the screen's.
    WinQueryWindowPos(hwndAnwendung, &swp);
    EXPECT_LE(n.x + n.cx, swp.cx);
    EXPECT_GE(n.y, 0);
    Maus(hwndRahmen, Mausart::Druecken, 5, 5); // outside: closes, and reaches nothing else
    Maus(hwndRahmen, Mausart::Loslassen, 5, 5);
    EXPECT_EQ(Menue(), 0u);
    EXPECT_TRUE(HeadlessPumpen());
}

// The menu's lines in the user's language, as a screen reader reads them (in UTF-8): the words of
// the windows they open, in code page 437 with three full stops for the ellipsis.
TEST(Kontextmenue, SprichtDieSpracheDesBenutzers) {
    ZeitzoneWaechter tz("Europe/Berlin");
    // Opens a new clock and a new menu on each call, so that the texts are taken in the language
    // that holds at that moment.
    const auto zeilen = [] {
        Uhrfenster f(1024, Lokal(1996, 7, 1, 12, 0));
        Maus(hwndRahmen, Mausart::RechtsDruecken, 100, 300);
        std::vector<std::string> punkte;
        // The marker "menu item | " is 12 characters long, so the name begins at p + 12 and ends
        // before the next " |". Lines of the tree without the marker are passed over.
        for (const std::string& z : ZugangsZeilen(ZugangsbaumAbgeglichen()))
            if (const auto p = z.find("menu item | "); p != std::string::npos)
                punkte.push_back(z.substr(p + 12, z.find(" |", p + 12) - p - 12));
        return punkte;
    };
    EXPECT_EQ(zeilen(), (std::vector<std::string>{"Call meter ...", "Week overview ...", "About Zonaklok",
                                                  "Close window"}));
    // From here to the end of the test the language is German; the first call of the lambda came
    // before it and saw English.
    const Deutsch deutsch;
    EXPECT_EQ(zeilen(), (std::vector<std::string>{"Gebührenzähler ...", "Wochenübersicht ...",
                                                  "Über Zonaklok", "Fenster schließen"}));
}

TEST(Kontextmenue, JedeZeileTutWasSieSagt) {
    const Deutsch deutsch; // the windows' German titles
    ZeitzoneWaechter tz("Europe/Berlin");
    UmgebungsWaechter pfad("PATH", "/nonexistent"); // the help finds no viewer
    // How a line is chosen and what must follow. Without a new title the line opens no frame of
    // its own, and schliesst tells whether the program ends with it.
    struct Fall {
        const char* was;
        std::vector<USHORT> tasten; // empty: clicked
        int zeile;
        const char* neuerTitel;
        bool schliesst;
    };
    const Fall faelle[] = {
        {"Gebuehrenzaehler by keys", {VK_DOWN, VK_NEWLINE}, 0, kZaehlerTitel, false},
        {"Wochenuebersicht by keys", {VK_DOWN, VK_DOWN, VK_NEWLINE}, 1, kWocheTitel, false},
        {"Gebuehrenzaehler by a click", {}, 0, kZaehlerTitel, false},
        {"Wochenuebersicht by a click", {}, 1, kWocheTitel, false},
        {"Ueber Zonaklok", {}, 2, nullptr, false},
        {"Fenster schliessen", {VK_UP, VK_NEWLINE}, 3, nullptr, true},
        {"Fenster schliessen by a click", {}, 3, nullptr, true},
    };
    for (const Fall& fall : faelle) {
        // A new clock for each row, because some rows close it and others leave further windows
        // open.
        Uhrfenster f(1024, Lokal(1996, 7, 1, 12, 0));
        Maus(hwndRahmen, Mausart::RechtsDruecken, 100, 300);
        const HWND menue = Menue();
        ASSERT_NE(menue, 0u) << fall.was;
        if (fall.tasten.empty()) {
            const LONG y = MenueZeile(menue, fall.zeile);
            ASSERT_GE(y, 0) << fall.was;
            Maus(hwndRahmen, Mausart::Druecken, HeadlessInfo(menue).x + 20, y);
            EXPECT_EQ(HeadlessPumpen(), true);
            // The release is sent without the helper Maus, which would pump and drop the result.
            // The pump after this branch has to be the one that sees the program end.
            EingabeMaus(*SystemFallsGestartet(), hwndRahmen, Mausart::Loslassen, HeadlessInfo(menue).x + 20,
                        y);
        } else {
            for (USHORT vk : fall.tasten) HeadlessTasteTippen(vk);
        }
        const bool laeuft = HeadlessPumpen();
        EXPECT_EQ(!laeuft, fall.schliesst) << fall.was;
        // After the end there are no windows left to ask, so the remaining checks are for the rows
        // that keep the clock.
        if (!laeuft) continue;
        EXPECT_EQ(Menue(), 0u) << fall.was;
        if (fall.neuerTitel) {
            EXPECT_NE(RahmenMitTitel(fall.neuerTitel), 0u) << fall.was;
        } else {
            EXPECT_EQ(HeadlessKinder(hwndAnwendung).size(), 4u) << fall.was << ": as the About button";
        }
        EXPECT_TRUE(HeadlessPumpen()) << fall.was << ": the clock runs on";
    }
}

TEST(Funktionstasten, F1HilftWieUeberF2OeffnetDenZaehlerF3DieWoche) {
    const Deutsch deutsch; // the windows' German titles
    ZeitzoneWaechter tz("Europe/Berlin");
    // With no viewer to be found in PATH, the help cannot start another program and shows itself
    // inside the clock's window, where the next lines count the children.
    UmgebungsWaechter pfad("PATH", "/nonexistent");
    Uhrfenster f(1024, Lokal(1996, 7, 1, 12, 0));
    HeadlessTasteTippen(VK_F1);
    ASSERT_TRUE(HeadlessPumpen());
    const std::vector<HWND> knoepfe = HeadlessKinder(hwndAnwendung);
    ASSERT_EQ(knoepfe.size(), 4u);
    EXPECT_EQ(HeadlessFokus(), knoepfe[2]) << "the newest close button, as after About";

    HeadlessTasteTippen(VK_F2);
    ASSERT_TRUE(HeadlessPumpen());
    EXPECT_EQ(AnzahlMitTitel(kZaehlerTitel), 1) << "one meter per press, not one per press and release";
    const HWND zaehler = RahmenMitTitel(kZaehlerTitel);
    ASSERT_NE(zaehler, 0u);
    EXPECT_TRUE(HeadlessInfo(zaehler).sichtbar);
    EXPECT_EQ(HeadlessInfo(zaehler).iconId, 1000u);

    HeadlessTastaturGeben(hwndRahmen); // the desktop gives the clock the keyboard back
    HeadlessTasteTippen(VK_F3);
    ASSERT_TRUE(HeadlessPumpen());
    EXPECT_EQ(AnzahlMitTitel(kWocheTitel), 1);
    HeadlessTastaturGeben(hwndRahmen);
    // The overview took the keyboard when it opened, hence the line above; without it this F2
    // would go to that window and not to the clock.
    HeadlessTasteTippen(VK_F2);
    ASSERT_TRUE(HeadlessPumpen());
    EXPECT_EQ(AnzahlMitTitel(kZaehlerTitel), 2) << "several meters may be open";
}

// Gives each test a clock and helpers for the meters beside it. The order of the members matters,
// as they are constructed in the order they are declared: language and time zone have to hold
// before uhr works out its local start time and opens its window.
class ZaehlerTest : public ::testing::Test {
protected:
    Deutsch deutsch; // the meter's German title and words
    ZeitzoneWaechter tz{"Europe/Berlin"};
    // Monday 1.7.1996, 17:59:30, half a minute before the Freizeittarif.
    Uhrfenster uhr{1024, Lokal(1996, 7, 1, 17, 59, 30)};

    // Opens a meter and pumps once, so that it is ready for clicks and has the focus when the test
    // goes on.
    HWND Oeffnen(Zone zone) {
        const HWND r = ZaehlerOeffnen(zone);
        HeadlessPumpen();
        return r;
    }

    // Inside this fixture the name hides the Lesen that reads command lines. The structure starts
    // out zeroed, so after a failed read the comparisons see empty texts and not leftovers.
    static Zaehleranzeige Lesen(HWND rahmen) {
        Zaehleranzeige a{};
        EXPECT_TRUE(ZaehlerLesen(rahmen, a));
        return a;
    }

    // The buttons are children of the client window, not of the frame, hence the way through
    // AnwendungVon. As used below, 100 is City, 103 Fern, 110 starts and stops, and 111 resets. An
    // unknown id gives 0.
    static HWND Knopf(HWND rahmen, ULONG id) {
        for (HWND k : HeadlessKinder(AnwendungVon(*SystemFallsGestartet(), rahmen)->hwnd))
            if (HeadlessInfo(k).id == id) return k;
        return 0;
    }
};

// Compares the meter with AnrufBerechnen at chosen moments of one call. The model takes whole
// seconds while the meter shows a unit from its first millisecond, so the expected count has to be
// corrected in between.
TEST_F(ZaehlerTest, ZaehltWieDasKostenmodellJedenAugenblickUndAbDerErstenMillisekundeJederEinheit) {
    const HWND z = Oeffnen(Zone::Fern);
    EXPECT_STREQ(Lesen(z).einheiten, "0");
    EXPECT_STREQ(Lesen(z).takt, "13,5 sek/TE");
    HeadlessKlicken(Knopf(z, 110)); // Start
    ASSERT_TRUE(HeadlessPumpen());
    const std::time_t beginn = UhrJetzt();
    // The clock must still show the start time set by the fixture, otherwise the moments below
    // would miss the change at 18:00.
    ASSERT_EQ(beginn, Lokal(1996, 7, 1, 17, 59, 30));
    std::int64_t jetztMs = 0;
    // Looked at these moments after the start, in milliseconds: whole seconds (18:00:05 and
    // 18:01:00 among them), and either side of units that begin on a half-second.
    for (std::int64_t ms : {1000, 13499, 13500, 35000, 40499, 40500, 62000, 90000, 300000, 600000, 900000}) {
        // The moments count from the start of the call, so only the difference from the previous
        // one is passed.
        ASSERT_TRUE(HeadlessZeitVorruecken(ms - jetztMs));
        jetztMs = ms;
        const Anruf a = AnrufBerechnen(beginn, ms / 1000, Zone::Fern);
        const Zaehleranzeige anzeige = Lesen(z);
        std::int64_t einheiten = a.einheiten;
        // A unit that begins within the second counts from its very millisecond.
        const Abschnitt& letzter = a.abschnitte[a.abschnittAnzahl - 1];
        // Half-seconds times 500 are milliseconds. At 13500 ms the model is asked about 13 seconds
        // and gives one unit; the next begins at (0 + 1 * 27) * 500 = 13500, which has been
        // reached, so two are expected. At 13499 ms it is still one.
        if ((letzter.beginnHalbe + letzter.einheiten * letzter.halbeSekundenProTE) * 500 <= ms) ++einheiten;
        EXPECT_EQ(anzeige.einheiten, std::to_string(einheiten)) << ms << " ms";
        char dm[32];
        // Marks and pfennigs are split with integers, 12 pfennigs to the unit: 9 units are 108
        // pfennigs, written 1,08 DM.
        std::snprintf(dm, sizeof dm, "%lld,%02lld DM", static_cast<long long>(einheiten * 12 / 100),
                      static_cast<long long>(einheiten * 12 % 100));
        EXPECT_STREQ(anzeige.betrag, dm) << ms << " ms";
        char dauer[48];
        const std::int64_t s = ms / 1000;
        std::snprintf(dauer, sizeof dauer, "%lld:%02lld:%02lld", static_cast<long long>(s / 3600),
                      static_cast<long long>(s / 60 % 60), static_cast<long long>(s % 60));
        EXPECT_STREQ(anzeige.dauer, dauer) << ms << " ms";
    }
    const Zaehleranzeige a = Lesen(z);
    EXPECT_STREQ(a.beginn, "01.07.1996 17:59:30");
    EXPECT_STREQ(a.name, "Freizeittarif");
    EXPECT_STREQ(a.takt, "21,5 sek/TE");
}

TEST_F(ZaehlerTest, ZoneWechseltNurAngehaltenUndZuruecksetzenBeginntNeu) {
    const HWND z = Oeffnen(Zone::City);
    const HWND fern = Knopf(z, 103);
    HeadlessKlicken(fern);
    ASSERT_TRUE(HeadlessPumpen());
    EXPECT_EQ(Lesen(z).zone, Zone::Fern);
    HeadlessKlicken(Knopf(z, 110));
    ASSERT_TRUE(HeadlessPumpen());
    EXPECT_TRUE(Lesen(z).laeuft);
    // Starting and stopping share one button, so its label tells what the next click does.
    EXPECT_STREQ(HeadlessInfo(Knopf(z, 110)).text.c_str(), "Stopp");
    EXPECT_FALSE(WinIsWindowEnabled(Knopf(z, 100)));
    // The click on the disabled button must have no effect, neither now nor at one of the next
    // sixty refreshes.
    HeadlessKlicken(Knopf(z, 100)); // City, while running
    ASSERT_TRUE(HeadlessZeitVorruecken(60000));
    EXPECT_EQ(Lesen(z).zone, Zone::Fern);
    EXPECT_EQ(WinSendMsg(fern, BM_QUERYCHECK, 0, 0), 1u);

    HeadlessTasteTippen(VK_NEWLINE); // Enter stops
    ASSERT_TRUE(HeadlessPumpen());
    const Zaehleranzeige angehalten = Lesen(z);
    EXPECT_FALSE(angehalten.laeuft);
    EXPECT_STREQ(angehalten.dauer, "0:01:00");
    ASSERT_TRUE(HeadlessZeitVorruecken(30000));
    EXPECT_STREQ(Lesen(z).dauer, "0:01:00") << "a stopped call stands still";
    // A stopped call can be moved to another zone: its minute is calculated again at City's unit
    // length, and one unit is left.
    HeadlessKlicken(Knopf(z, 100)); // City, now allowed: the same call in City
    ASSERT_TRUE(HeadlessPumpen());
    EXPECT_EQ(Lesen(z).zone, Zone::City);
    EXPECT_STREQ(Lesen(z).einheiten, "1");

    HeadlessKlicken(Knopf(z, 111)); // Zuruecksetzen
    ASSERT_TRUE(HeadlessPumpen());
    EXPECT_STREQ(Lesen(z).dauer, "0:00:00");
    EXPECT_STREQ(Lesen(z).einheiten, "0");
    EXPECT_STREQ(Lesen(z).beginn, "-");
}

TEST_F(ZaehlerTest, EscUndSchliessenSchliessenDenZaehlerNieDieUhr) {
    const HWND a = Oeffnen(Zone::City);
    const HWND b = Oeffnen(Zone::Region50);
    EXPECT_EQ(AnzahlMitTitel(kZaehlerTitel), 2);
    HeadlessTasteTippen(VK_ESC); // the focus is in the newest meter
    ASSERT_TRUE(HeadlessPumpen());
    EXPECT_FALSE(HeadlessInfo(b).existiert);
    EXPECT_TRUE(HeadlessInfo(a).existiert);
    // The other way to close, from the desktop and without the keyboard, on the meter that does
    // not have the focus.
    EingabeSchliessen(*SystemFallsGestartet(), a);
    ASSERT_TRUE(HeadlessPumpen());
    EXPECT_FALSE(HeadlessInfo(a).existiert);
    EXPECT_TRUE(HeadlessInfo(hwndRahmen).existiert);
    EXPECT_TRUE(HeadlessZeitVorruecken(5000)) << "the clock runs on";
}

TEST_F(ZaehlerTest, WecktLaufendAufDieSekundeUndAngehaltenNie) {
    const HWND z = Oeffnen(Zone::Region200);
    // WeckrufeIn counts every timer of the program. With the clock's frame gone, the meter's
    // wake-ups are all that is left to count.
    WinDestroyWindow(hwndRahmen); // the clock's own timer aside
    HeadlessKlicken(Knopf(z, 110));
    ASSERT_TRUE(HeadlessPumpen());
    // Ten minutes are 600 seconds: fewer wake-ups would leave out a second, and more than 660
    // would be a tenth too many.
    const int laufend = WeckrufeIn(600000);
    EXPECT_LE(laufend, 660) << "at most 1.1 a second";
    EXPECT_GE(laufend, 600) << "every second";
    HeadlessKlicken(Knopf(z, 110));
    ASSERT_TRUE(HeadlessPumpen());
    // No timer may remain after the stop, so that a forgotten meter costs nothing.
    EXPECT_EQ(WeckrufeIn(600000), 0);
    HeadlessKlicken(Knopf(z, 111));
    ASSERT_TRUE(HeadlessPumpen());
    EXPECT_LE(WeckrufeIn(3600000), 2) << "a meter without a call wakes for period changes alone";
}

TEST(ZaehlerAllein, DasProgrammEndetMitSeinemLetztenFenster) {
    ZeitzoneWaechter tz("Europe/Berlin");
    // This test runs without a clock. The handle is global and could still hold the frame of an
    // earlier test.
    hwndRahmen = 0;
    // No Uhrfenster does this work here: host and screen have to be chosen before the connection
    // is opened, and the connection before the first window.
    PlattformHostWaehlen(PlattformHost::Headless);
    HeadlessBildschirm(1024, 768, 1);
    ASSERT_TRUE(VerbindungOeffnen());
    const HWND z = ZaehlerOeffnen(Zone::City);
    const HWND w = WocheOeffnen(Zone::Fern);
    ASSERT_TRUE(HeadlessPumpen());
    WinPostMsg(AnwendungVon(*SystemFallsGestartet(), w)->hwnd, WM_CLOSE, 0, 0);
    EXPECT_TRUE(HeadlessPumpen()) << "one window is still open";
    // A key press as a message straight to the client window, whatever has the focus: the flag for
    // a virtual key and a repeat count of 1 in the first parameter, the key itself in the upper
    // half of the second.
    WinPostMsg(AnwendungVon(*SystemFallsGestartet(), z)->hwnd, WM_CHAR, MPFROM2SHORT(KC_VIRTUALKEY, 1),
               MPFROM2SHORT(0, VK_ESC));
    EXPECT_FALSE(HeadlessPumpen()) << "the last window closed";
    VerbindungSchliessen();
}

// As with the meters, the time zone is declared first because the clock's start time is worked out
// in it. The week of this Friday begins on Monday the 23rd.
class WocheTest : public ::testing::Test {
protected:
    ZeitzoneWaechter tz{"Europe/Berlin"};
    // Friday 27.12.1996 at 10:30.
    Uhrfenster uhr{1024, Lokal(1996, 12, 27, 10, 30)};
};

TEST_F(WocheTest, ZeigtDieWocheVonHeuteUndBlaettertMitPfeilenUndTasten) {
    const HWND w = WocheOeffnen(Zone::City);
    ASSERT_TRUE(HeadlessPumpen());
    // Both variables start with values other than the expected ones, so a WocheLesen that reports
    // success without writing is noticed.
    std::time_t montag = 0;
    Zone zone = Zone::Fern;
    ASSERT_TRUE(WocheLesen(w, montag, zone));
    EXPECT_EQ(montag, Lokal(1996, 12, 23));
    EXPECT_EQ(zone, Zone::City);
    EXPECT_EQ(HeadlessFokus(), AnwendungVon(*SystemFallsGestartet(), w)->hwnd);

    // The steps build on each other. Right, down and page down go one week on, left, up and page
    // up one week back, so the second step goes from 30.12. by two weeks to 13.1., and the fourth
    // from 23.12. by three weeks to 2.12.
    const struct {
        std::vector<USHORT> tasten;
        const char* knopf; // or a button to click
        std::time_t erwartet;
    } schritte[] = {
        {{VK_RIGHT}, nullptr, Lokal(1996, 12, 30)},
        {{VK_DOWN, VK_PAGEDOWN}, nullptr, Lokal(1997, 1, 13)},
        {{VK_HOME}, nullptr, Lokal(1996, 12, 23)},
        {{VK_LEFT, VK_UP, VK_PAGEUP}, nullptr, Lokal(1996, 12, 2)},
        {{}, ">", Lokal(1996, 12, 9)},
        {{}, "<", Lokal(1996, 12, 2)},
        {{VK_RIGHT}, nullptr, Lokal(1996, 12, 9)}, // the focus on the button: still the week's key
    };
    for (const auto& s : schritte) {
        for (USHORT vk : s.tasten) HeadlessTasteTippen(vk);
        if (s.knopf)
            for (HWND k : HeadlessKinder(AnwendungVon(*SystemFallsGestartet(), w)->hwnd))
                if (HeadlessInfo(k).text == s.knopf) HeadlessKlicken(k);
        ASSERT_TRUE(HeadlessPumpen());
        ASSERT_TRUE(WocheLesen(w, montag, zone));
        EXPECT_EQ(montag, s.erwartet);
    }
    for (HWND k : HeadlessKinder(AnwendungVon(*SystemFallsGestartet(), w)->hwnd))
        if (HeadlessInfo(k).text == "Fern") HeadlessKlicken(k);
    ASSERT_TRUE(HeadlessPumpen());
    ASSERT_TRUE(WocheLesen(w, montag, zone));
    EXPECT_EQ(zone, Zone::Fern);
    // The click above moved the focus. The same key that stepped back a week before now goes from
    // Fern to Region 200, and the Monday must stay.
    HeadlessTasteTippen(VK_UP); // the focus on a zone button: up and down choose the zone
    ASSERT_TRUE(HeadlessPumpen());
    ASSERT_TRUE(WocheLesen(w, montag, zone));
    EXPECT_EQ(zone, Zone::Region200);
    EXPECT_EQ(montag, Lokal(1996, 12, 9));

    HeadlessTasteTippen(VK_ESC);
    ASSERT_TRUE(HeadlessPumpen());
    EXPECT_FALSE(HeadlessInfo(w).existiert);
    EXPECT_TRUE(HeadlessInfo(hwndRahmen).existiert);
}

TEST_F(WocheTest, DieMarkeRuecktJedeMinuteUndDieWocheFolgtDemMontag) {
    const HWND w = WocheOeffnen(Zone::City);
    WinDestroyWindow(hwndRahmen); // the clock's own timer aside
    ASSERT_TRUE(HeadlessPumpen());
    EXPECT_LE(WeckrufeIn(3600000), 61) << "once a minute";
    // Sunday night turns into Monday: the overview of the present week follows.
    std::time_t montag = 0;
    Zone zone;
    // Two minutes from 23:59:30 end at 00:01:30 on Monday, far enough for the wake-up after
    // midnight to have come.
    UhrStellen(Lokal(1996, 12, 29, 23, 59, 30));
    ASSERT_TRUE(HeadlessZeitVorruecken(120000));
    ASSERT_TRUE(WocheLesen(w, montag, zone));
    EXPECT_EQ(montag, Lokal(1996, 12, 30));
}

// The JSON is compared twice: field by field with the plan it is made from, and at some places
// with fixed texts, which would also show a mistake in the plan itself.
TEST(WocheJson, DieWocheDesPlansInUtf8MitDenZiffernDesKatalogs) {
    ZeitzoneWaechter tz("Europe/Berlin");
    const std::time_t moment = Lokal(1996, 12, 27, 10, 30);
    const nlohmann::json j = nlohmann::json::parse(WocheJson(moment, Zone::Region200));
    const Wochenplan plan = WochenplanBerechnen(moment);
    EXPECT_EQ(j["zone"], "Region 200");
    ASSERT_EQ(j["tage"].size(), 7u);
    for (int i = 0; i < 7; ++i) {
        const nlohmann::json& tag = j["tage"][i];
        const Plantag& p = plan.tage[i];
        EXPECT_EQ(tag["datum"], p.status.datum);
        EXPECT_EQ(tag["wotag"], p.status.wotag);
        const nlohmann::json& abschnitte = tag["abschnitte"];
        ASSERT_EQ(abschnitte.size(), static_cast<std::size_t>(p.streckenAnzahl));
        // Together with the check inside the loop this proves that a day has no gap and no
        // overlap: it starts at 00:00, each stretch begins where the one before ended, and the
        // last ends at 24:00.
        EXPECT_EQ(abschnitte.front()["von"], "00:00");
        EXPECT_EQ(abschnitte.back()["bis"], "24:00");
        for (std::size_t k = 0; k < abschnitte.size(); ++k) {
            EXPECT_EQ(abschnitte[k]["tarifzeit"], p.strecken[k].tarifzeit);
            // The model counts in half-seconds to stay with integers: 45 of them are 22.5 seconds.
            EXPECT_DOUBLE_EQ(abschnitte[k]["sekProTE"].get<double>(),
                             ZonenZahlen(p.strecken[k].tarifzeit, Zone::Region200).halbeSekundenProTE / 2.0);
            if (k > 0) {
                EXPECT_EQ(abschnitte[k]["von"], abschnitte[k - 1]["bis"]);
            }
        }
    }
    EXPECT_EQ(j["tage"][0]["datum"], "23.12.1996");
    EXPECT_EQ(j["tage"][1]["tagArtText"], "Heiliger Abend");
    EXPECT_EQ(j["tage"][2]["tagArtText"], "1. Weihnachtstag");
    EXPECT_EQ(j["tage"][4]["tagArtText"], "Zeit vom 27.12. bis 30.12.");
    EXPECT_EQ(j["tage"][4]["abschnitte"][3]["tarifName"],
              "27.12. bis 30.12. \u2500\u2500> Vor- und Nachmittagstarif");
    EXPECT_EQ(j["tage"][0]["abschnitte"][2]["sekProTE"].dump(), "22.5");
}

// The first and the last week of the calendar: a day outside 1583 to 9999 keeps its place and
// weekday, with no day type and no stretches; before 1583 with its date, after 9999 without one.
TEST(WocheJson, TageAusserhalbDesKalenders) {
    ZeitzoneWaechter tz("Europe/Berlin");
    // The bounds are indices from Monday, 0. 1 January 1583 is a Saturday, so only days 5 and 6
    // lie inside; 31 December 9999 is a Friday, so days 0 to 4 do.
    const struct {
        std::time_t moment;
        int innenVon, innenBis; // the days within the calendar
        const char* ersterTag;  // the Monday's datum
    } faelle[] = {
        {Lokal(1583, 1, 1, 10), 5, 6, "27.12.1582"},
        {Lokal(9999, 12, 31, 10), 0, 4, "27.12.9999"},
    };
    constexpr const char* wochentage[] = {"Montag",  "Dienstag", "Mittwoch", "Donnerstag",
                                          "Freitag", "Samstag",  "Sonntag"};
    for (const auto& f : faelle) {
        const nlohmann::json j = nlohmann::json::parse(WocheJson(f.moment, Zone::City));
        ASSERT_EQ(j["tage"].size(), 7u);
        EXPECT_EQ(j["tage"][0]["datum"], f.ersterTag);
        for (int i = 0; i < 7; ++i) {
            const nlohmann::json& tag = j["tage"][i];
            const bool innen = i >= f.innenVon && i <= f.innenBis;
            EXPECT_EQ(tag["wotag"], wochentage[i]) << f.ersterTag << " + " << i;
            EXPECT_EQ(tag["abschnitte"].empty(), !innen) << f.ersterTag << " + " << i;
            EXPECT_EQ(tag["tagArtText"] == "", !innen) << f.ersterTag << " + " << i;
            // Only the days after the last valid one lose their date; those before the first keep
            // it, as the expected Monday in 1582 shows.
            EXPECT_EQ(tag["datum"] == "", !innen && i > f.innenBis) << "a day past 9999 has no date";
        }
    }
}

TEST(Befehlszeile, ZaehlerUndWocheNehmenIhreOptionenUndWeisenDenRestAb) {
    ZeitzoneWaechter tz("Europe/Berlin");
    // One command line with its outcome. In refused rows the fields after the message stay empty,
    // since they are not looked at. A value of -1 in vergangen means that no elapsed time was
    // given, which 0 could not say as clearly because --elapsed refuses it.
    const struct {
        std::vector<std::string> worte;
        const char* fehler; // nullptr: accepted
        Fensterart fenster;
        Zone zone;
        std::int64_t vergangen;
    } faelle[] = {
        {{"--meter"}, nullptr, Fensterart::Zaehler, Zone::City, -1},
        {{"--week", "--zone", "fern"}, nullptr, Fensterart::Woche, Zone::Fern, -1},
        {{"--week", "--json", "--at", "1996-12-27 10:30"}, nullptr, Fensterart::Woche, Zone::City, -1},
        {{"--meter", "--zone", "region50", "--elapsed", "1:05:30", "--screenshot", "z.png"},
         nullptr,
         Fensterart::Zaehler,
         Zone::Region50,
         3930},
        {{"--meter", "--meter", "--elapsed=90s"}, nullptr, Fensterart::Zaehler, Zone::City, 90},
        {{"--week", "--screenshot", "w.png", "--scale", "2"}, nullptr, Fensterart::Woche, Zone::City, -1},
        {{"--meter", "--week"}, "choose only one of --meter and --week", {}, {}, 0},
        {{"--elapsed", "5"}, "--elapsed goes with --meter", {}, {}, 0},
        {{"--week", "--elapsed", "5"}, "--elapsed goes with --meter", {}, {}, 0},
        {{"--meter", "--elapsed", "0"}, "--elapsed: ", {}, {}, 0},
        {{"--meter", "--elapsed", "eight"}, "--elapsed: ", {}, {}, 0},
        {{"--meter", "--elapsed"}, "needs a value", {}, {}, 0},
        {{"--meter", "--json"}, "--meter goes alone or with --screenshot", {}, {}, 0},
        {{"--meter", "--print"}, "--meter goes alone or with --screenshot", {}, {}, 0},
        {{"--week", "--print"}, "--week goes alone, with --screenshot or with --json", {}, {}, 0},
        {{"--week", "--json", "--follow"}, "--follow does not go with --week", {}, {}, 0},
        {{"--meter", "--cost", "60", "--zone", "city"}, "choose only one of --cost and --meter", {}, {}, 0},
        {{"--week", "--layout", "768"}, "--layout goes with the clock", {}, {}, 0},
        {{"--meter", "--zone", "mars"}, "--zone: ", {}, {}, 0},
        {{"--zone", "fern"},
         "--zone goes with --cost DURATION, --cheapest DURATION, --meter or --week",
         {},
         {},
         0},
        {{"--week=1"}, "takes no value", {}, {}, 0},
    };
    for (const auto& f : faelle) {
        Optionen o;
        std::string fehler;
        const bool gelesen = Lesen(f.worte, o, fehler);
        std::string aufruf;
        for (const auto& w : f.worte) aufruf += w + " ";
        // The test ends here if acceptance differs, because the options of a refused line, or the
        // message of an accepted one, would mean nothing in the comparisons below.
        ASSERT_EQ(gelesen, f.fehler == nullptr) << aufruf << ": " << fehler;
        if (!gelesen) {
            EXPECT_NE(fehler.find(f.fehler), std::string::npos) << aufruf << ": " << fehler;
            EXPECT_EQ(fehler.find('\n'), std::string::npos) << "one line";
            continue;
        }
        EXPECT_EQ(o.fenster, f.fenster) << aufruf;
        EXPECT_EQ(o.zone, f.zone) << aufruf;
        EXPECT_EQ(o.vergangen, f.vergangen) << aufruf;
    }
}

} // namespace
