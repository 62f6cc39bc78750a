// The popup menu and the radio button on the headless host: where the menu opens, how keys and
// clicks choose and close it, that it stays on top of what its parent draws; radio buttons
// exclusive within their group, their notification, keys and the disabled state; and RGB colours,
// which the week overview paints with.
#include "headless_umgebung.h"
#include "platform/kern.h"

namespace {

// Drives the controls with simulated mouse and key input and judges them by the message log
// protokoll, by the windows' own state and by single pixels. Input is followed by HeadlessPumpen
// before the result is read, while WinSendMsg acts at once and may be checked directly. The log
// gathers everything since it was last cleared, so Oeffnen and the set-up of RadioTest empty it,
// and tests empty it again between steps. RadioTest builds on MenueTest to share its frame and its
// mouse helper. Coordinates have their origin at the lower left, so y grows upward.
constexpr USHORT ID_EINS = 11, ID_ZWEI = 12, ID_HILFE = 13, ID_ENDE = 14;
// The entry without text is the separator, and MIA_HELP makes a line send WM_HELP instead of
// WM_COMMAND. The tests rely on this order: the third line that can be chosen is Hilfe, although
// it is the fourth entry. The escape \x84 ends before the h, which is no hexadecimal digit.
const MENUITEM kPunkte[] = {
    {"Eins", ID_EINS, 0}, {"Zwei \x84hnlich lang", ID_ZWEI, 0},
    {nullptr, 0, 0},      {"Hilfe", ID_HILFE, MIA_HELP},
    {"Ende", ID_ENDE, 0},
};
// Counts the separator as well: five entries, of which four can be chosen.
constexpr ULONG kAnzahl = sizeof kPunkte / sizeof kPunkte[0];

class MenueTest : public HeadlessTest {
protected:
    // Gives the focus to an ordinary button before a menu opens, so that the tests can see it
    // return there when the menu closes. The button lies at 10 to 109 across and 10 to 39 up,
    // where a menu opened low in the client covers it.
    void SetUp() override {
        HeadlessTest::SetUp();
        RahmenZeigen();
        knopf = WinCreateWindow(anwendung, WC_BUTTON, "Knopf", WS_VISIBLE | WS_SYNCPAINT, 10, 10, 100, 30,
                                anwendung, HWND_TOP, 1, nullptr, nullptr);
        WinSetFocus(HWND_DESKTOP, knopf);
        HeadlessPumpen();
    }

    // Mouse input over the test frame, in client coordinates.
    void Maus(Mausart art, LONG x, LONG y, HWND ueber = 0) {
        // Without a window in ueber the input goes to the test's own frame. Pumping here lets a
        // caller check the effect right after the call.
        EingabeMaus(*SystemFallsGestartet(), ueber ? ueber : rahmen, art, x, y);
        HeadlessPumpen();
    }

    // Opens the menu with its upper left corner at the point, unless it has to be moved to fit.
    // The log is emptied after the pumping, so messages caused by the opening itself do not count
    // in the checks that follow.
    HWND Oeffnen(LONG x, LONG y) {
        HWND menue = WinPopupMenu(anwendung, anwendung, x, y, kPunkte, kAnzahl);
        HeadlessPumpen();
        protokoll.clear();
        return menue;
    }

    // The client y of the middle of each line, found by moving the pointer from the menu's top
    // to its bottom and watching which band lights up dark under it.
    std::vector<LONG> Zeilen(HWND menue) {
        // Returns the middles from top to bottom in the parent's coordinates, so they can be
        // passed to Maus as they are. The real pointer is moved over the menu, which changes the
        // highlight and counts as a drag for a held right button.
        const HeadlessFenster m = HeadlessInfo(menue);
        std::vector<LONG> mitten;
        LONG bandOben = -1, erstes = 0, letztes = 0;
        // Looks in column 4 of the menu, in the menu's own coordinates, while Maus takes those of
        // the parent; hence m.y is added in one place and not in the other.
        const auto dunkel = [&](LONG y) { return HeadlessPixel(menue, 4, y) == HeadlessFarbe(CLR_DARKBLUE); };
        // Starts at the top row and ends at -1, one row below the menu. That last step has no band
        // under the pointer, and so closes the bottom line even if its band reaches down to row 0.
        for (LONG y = m.cy - 1; y >= -1; --y) {
            Maus(Mausart::Bewegen, m.x + m.cx / 2, m.y + y);
            LONG oben = -1;
            // A band is known by its topmost dark row, which stays the same while the pointer
            // moves within one line. If the row under the pointer is not dark, as on the
            // separator, oben stays -1.
            if (y >= 0 && dunkel(y))
                for (oben = y; oben + 1 < m.cy && dunkel(oben + 1);) ++oben;
            // Another top row means the pointer has left a line. If rows 40 down to 21 lit the
            // same band, erstes is 40 and letztes 21, and the middle is 30 by integer division,
            // plus m.y. This must come before erstes is set for the next band.
            if (oben != bandOben && bandOben >= 0) mitten.push_back(m.y + (erstes + letztes) / 2);
            if (oben != bandOben) erstes = y;
            letztes = y;
            bandOben = oben;
        }
        return mitten;
    }

    // Lists the log's WM_COMMAND and WM_HELP messages in order of arrival, each with the id from
    // the low half of mp1. It also checks that each names a menu as its source, so a command from
    // a button fails the test even when its id would fit.
    static std::vector<std::pair<ULONG, USHORT>> Befehle() {
        std::vector<std::pair<ULONG, USHORT>> befehle;
        for (const Eintrag& e : protokoll)
            if (e.msg == WM_COMMAND || e.msg == WM_HELP) {
                EXPECT_EQ(SHORT1FROMMP(e.mp2), CMDSRC_MENU);
                befehle.emplace_back(e.msg, SHORT1FROMMP(e.mp1));
            }
        return befehle;
    }

    HWND knopf = 0;
};

using Befehl = std::vector<std::pair<ULONG, USHORT>>;

TEST_F(MenueTest, OeffnetAmZeigerZuoberstMitDemFokusUndBleibtInSeinemElternfenster) {
    const HWND menue = Oeffnen(100, 200);
    ASSERT_NE(menue, 0u);
    HeadlessFenster m = HeadlessInfo(menue);
    EXPECT_EQ(m.klasse, WC_MENU);
    EXPECT_TRUE(m.sichtbar);
    EXPECT_EQ(m.x, 100);
    // The top row is m.y + m.cy - 1, since y counts from the bottom: a menu 90 high would have to
    // lie at y 111.
    EXPECT_EQ(m.y + m.cy - 1, 200) << "the upper left corner lies at the pointer";
    // The last child in the list is the topmost one.
    EXPECT_EQ(HeadlessKinder(anwendung).back(), menue);
    EXPECT_EQ(HeadlessFokus(), menue);
    EXPECT_GT(m.cx, TextBreite(SystemFallsGestartet()->schrift, 1, "Zwei \x84hnlich lang"));
    EXPECT_EQ(HeadlessPixel(menue, 0, 0), HeadlessFarbe(CLR_BLACK)) << "outlined";
    EXPECT_EQ(HeadlessPixel(menue, 1, m.cy - 2), HeadlessFarbe(CLR_WHITE)) << "raised: light above";
    EXPECT_EQ(HeadlessPixel(menue, m.cx - 2, 1), HeadlessFarbe(CLR_DARKGRAY)) << "dark below";
    EXPECT_EQ(Zeilen(menue).size(), 4u) << "four lines and a separator that never lights up";
    WinDestroyWindow(menue);

    SWP client;
    WinQueryWindowPos(anwendung, &client);
    // The first point leaves too little room to the right and below, the second lies outside on
    // the left and above, and the third is just past the upper right corner. Each time the whole
    // menu must be moved inside the client.
    for (const POINTL p :
         {POINTL{client.cx - 3, 4}, POINTL{-20, client.cy + 40}, POINTL{client.cx, client.cy}}) {
        const HWND n = Oeffnen(p.x, p.y);
        m = HeadlessInfo(n);
        EXPECT_GE(m.x, 0);
        EXPECT_GE(m.y, 0);
        EXPECT_LE(m.x + m.cx, client.cx);
        EXPECT_LE(m.y + m.cy, client.cy);
        WinDestroyWindow(n);
    }
}

TEST_F(MenueTest, TastenGehenUeberDenTrennerHinwegUndWaehlenBeimLoslassen) {
    // With nothing highlighted, down begins at the first line and up at the last. Both wrap round:
    // home, up, up goes from Eins to Ende and on to Hilfe. Three times down gives Eins, Zwei,
    // Hilfe, because the separator is stepped over.
    const struct {
        std::vector<USHORT> tasten;
        Befehl erwartet;
    } faelle[] = {
        {{VK_DOWN, VK_NEWLINE}, {{WM_COMMAND, ID_EINS}}},
        {{VK_DOWN, VK_DOWN, VK_SPACE}, {{WM_COMMAND, ID_ZWEI}}},
        {{VK_DOWN, VK_DOWN, VK_DOWN, VK_ENTER}, {{WM_HELP, ID_HILFE}}},
        {{VK_UP, VK_NEWLINE}, {{WM_COMMAND, ID_ENDE}}},
        {{VK_END, VK_UP, VK_NEWLINE}, {{WM_HELP, ID_HILFE}}},
        {{VK_END, VK_DOWN, VK_NEWLINE}, {{WM_COMMAND, ID_EINS}}},
        {{VK_HOME, VK_UP, VK_UP, VK_NEWLINE}, {{WM_HELP, ID_HILFE}}},
        {{VK_NEWLINE}, {}}, // nothing highlighted yet: nothing chosen, the menu stays
        {{VK_DOWN, VK_ESC}, {}},
    };
    for (const auto& fall : faelle) {
        const HWND menue = Oeffnen(50, 250);
        for (USHORT vk : fall.tasten) HeadlessTasteTippen(vk);
        HeadlessPumpen();
        EXPECT_EQ(Befehle(), fall.erwartet);
        const bool offen = HeadlessInfo(menue).existiert;
        // Two cases expect no command, but only enter without a highlight leaves the menu open;
        // escape closes it. The last key tells the two apart.
        EXPECT_EQ(offen, fall.tasten.back() == VK_NEWLINE && fall.erwartet.empty());
        if (offen) {
            // A menu still open is removed by hand, so that the next case starts with a single
            // one. The checks below hold only for a menu that closed by itself.
            WinDestroyWindow(menue);
            continue;
        }
        EXPECT_EQ(HeadlessFokus(), knopf) << "the focus goes back";
        EXPECT_TRUE(Nachrichten(WM_CHAR).empty()) << "no key of the menu reaches its owner";
    }
}

TEST_F(MenueTest, EinKlickAufEineZeileWaehltUndEinKlickDanebenSchliesstOhneDasElternfensterZuErreichen) {
    HWND menue = Oeffnen(60, 280);
    const std::vector<LONG> zeilen = Zeilen(menue);
    ASSERT_EQ(zeilen.size(), 4u);
    // The column and the line positions are measured once and used again below, which works
    // because the menu is opened again at the same point with the same entries.
    const LONG x = HeadlessInfo(menue).x + 20;
    protokoll.clear();
    Maus(Mausart::Druecken, x, zeilen[1]);
    EXPECT_TRUE(HeadlessInfo(menue).existiert) << "chosen on the release";
    Maus(Mausart::Loslassen, x, zeilen[1]);
    EXPECT_EQ(Befehle(), (Befehl{{WM_COMMAND, ID_ZWEI}}));
    EXPECT_FALSE(HeadlessInfo(menue).existiert);

    menue = Oeffnen(60, 280);
    // Index 2 is Hilfe, since Zeilen does not count the separator.
    Maus(Mausart::Druecken, x, zeilen[2]);
    Maus(Mausart::Loslassen, x, zeilen[2]);
    EXPECT_EQ(Befehle(), (Befehl{{WM_HELP, ID_HILFE}}));

    for (const Mausart art : {Mausart::Druecken, Mausart::RechtsDruecken}) {
        menue = Oeffnen(60, 280);
        // The press alone must close the menu. The release that follows then finds no menu, and
        // must not make a command either.
        Maus(art, 300, 20);
        EXPECT_FALSE(HeadlessInfo(menue).existiert);
        Maus(art == Mausart::Druecken ? Mausart::Loslassen : Mausart::RechtsLoslassen, 300, 20);
        EXPECT_TRUE(Befehle().empty());
        EXPECT_TRUE(Nachrichten(WM_BUTTON1DOWN).empty() && Nachrichten(WM_BUTTON2DOWN).empty())
            << "the click that closes the menu is the menu's";
        EXPECT_EQ(HeadlessFokus(), knopf);
    }

    // A click on a button under the menu reaches the menu, not the button.
    menue = Oeffnen(20, 60);
    // The point lies within the button at 10 to 109 and 10 to 39, and also within the menu, which
    // hangs down from y 60.
    Maus(Mausart::Druecken, 20, 15);
    Maus(Mausart::Loslassen, 20, 15);
    EXPECT_FALSE(HeadlessInfo(knopf).gedrueckt);
    // Passes without any command too; what it excludes is one that the button sent.
    for (const Eintrag& e : Nachrichten(WM_COMMAND)) EXPECT_EQ(SHORT1FROMMP(e.mp2), CMDSRC_MENU);
}

TEST_F(MenueTest, DieRechteTasteWaehltErstNachDemZiehen) {
    // Opened by a right press at the point where a line then lies: the release there chooses
    // nothing; dragged onto a line, the release chooses it.
    SWP client;
    WinQueryWindowPos(anwendung, &client);
    HWND menue = Oeffnen(client.cx - 2, 100); // pushed left and up, under the pointer
    // No movement has come between the opening and this release, so it belongs to the click that
    // opened the menu and must leave it open.
    Maus(Mausart::RechtsLoslassen, client.cx - 2, 100);
    EXPECT_TRUE(HeadlessInfo(menue).existiert);
    EXPECT_TRUE(Befehle().empty());
    // Measuring the lines moves the pointer across the menu, and this is the drag after which a
    // release may choose.
    const std::vector<LONG> zeilen = Zeilen(menue);
    ASSERT_EQ(zeilen.size(), 4u);
    Maus(Mausart::RechtsLoslassen, HeadlessInfo(menue).x + 10, zeilen[3]);
    EXPECT_EQ(Befehle(), (Befehl{{WM_COMMAND, ID_ENDE}}));
}

TEST_F(MenueTest, BleibtUeberDemWasSeinElternfensterZeichnet) {
    const HWND menue = Oeffnen(30, 300);
    const HeadlessFenster m = HeadlessInfo(menue);
    // Taken before the parent draws, as the value the menu's middle must still have afterwards.
    const std::uint32_t vorher = HeadlessPixel(menue, m.cx / 2, m.cy / 2);
    // The parent draws across its whole area, as a refresh of its live values does.
    HPS hps = WinGetPS(anwendung);
    GpiSetColor(hps, CLR_BLUE);
    POINTL ecke{0, 0};
    GpiMove(hps, &ecke);
    ecke = {400, 330};
    GpiBox(hps, DRO_FILL, &ecke, 0, 0);
    WinReleasePS(hps);
    HeadlessPumpen();
    EXPECT_EQ(HeadlessPixel(menue, m.cx / 2, m.cy / 2), vorher);
    EXPECT_EQ(HeadlessPixel(menue, 0, 0), HeadlessFarbe(CLR_BLACK));
    // Just to the right of the menu the blue must have arrived; otherwise the unchanged menu would
    // prove only that nothing was drawn.
    EXPECT_EQ(HeadlessPixel(anwendung, m.x + m.cx + 2, m.y), HeadlessFarbe(CLR_BLUE));

    // Closed, it leaves its parent to paint the place again.
    HeadlessTasteTippen(VK_ESC);
    HeadlessPumpen();
    EXPECT_FALSE(Nachrichten(WM_PAINT).empty());
}

TEST_F(MenueTest, EinKlickInEinenAnderenRahmenSchliesstEs) {
    HWND anwendung2 = 0;
    const HWND rahmen2 = WinCreateStdWindow(HWND_DESKTOP, 0, 0, "Aufzeichner", "Zwei", 0, 0, 0, &anwendung2);
    WinSetWindowPos(rahmen2, HWND_TOP, 600, 60, 300, 200, SWP_SIZE | SWP_MOVE | SWP_SHOW);
    HeadlessPumpen();
    const HWND menue = Oeffnen(60, 280);
    const HeadlessFenster m = HeadlessInfo(menue);
    // A point that would lie on the menu were it in the menu's frame.
    Maus(Mausart::Druecken, m.x + 5, m.y + 5, rahmen2);
    Maus(Mausart::Loslassen, m.x + 5, m.y + 5, rahmen2);
    EXPECT_FALSE(HeadlessInfo(menue).existiert);
    EXPECT_TRUE(Befehle().empty());
}

// ---- Radio buttons ------------------------------------------------------------------------------

class RadioTest : public MenueTest {
protected:
    // WS_GROUP on buttons 0 and 3 begins a group there, which splits the five into 0 to 2 and 3 to
    // 4. They stand below each other, at y 300 down to 180. One button in each group is checked at
    // the start, and the log is emptied afterwards.
    void SetUp() override {
        MenueTest::SetUp();
        for (int i = 0; i < 5; ++i) {
            // Two groups: 20, 21, 22 and 23, 24.
            const ULONG stil = WS_VISIBLE | BS_AUTORADIOBUTTON | (i == 0 || i == 3 ? WS_GROUP : 0);
            radio[i] = WinCreateWindow(anwendung, WC_BUTTON, i < 3 ? "Zone" : "Art", stil, 150, 300 - 30 * i,
                                       120, 22, anwendung, HWND_TOP, 20 + i, nullptr, nullptr);
        }
        WinSendMsg(radio[0], BM_SETCHECK, 1, 0);
        WinSendMsg(radio[3], BM_SETCHECK, 1, 0);
        HeadlessPumpen();
        protokoll.clear();
    }

    // Gives indices into radio over both groups together, so {0, 3} means the first button of
    // each.
    std::vector<int> Markiert() const {
        std::vector<int> m;
        for (int i = 0; i < 5; ++i)
            if (WinSendMsg(radio[i], BM_QUERYCHECK, 0, 0)) m.push_back(i);
        return m;
    }

    // Lists the ids from WM_CONTROL in order of arrival. The low half of mp1 is the id, the high
    // half the notification, and mp2 the button's handle. The id minus 20 serves as index into
    // radio, so only controls with ids 20 to 24 may send this message here.
    std::vector<USHORT> Meldungen() const {
        std::vector<USHORT> ids;
        for (const Eintrag& e : Nachrichten(WM_CONTROL)) {
            EXPECT_EQ(SHORT2FROMMP(e.mp1), BN_CLICKED);
            EXPECT_EQ(e.mp2, radio[SHORT1FROMMP(e.mp1) - 20]);
            ids.push_back(SHORT1FROMMP(e.mp1));
        }
        return ids;
    }

    HWND radio[5] = {};
};

TEST_F(RadioTest, EinKlickMarkiertEinenAlleinInSeinerGruppeUndMeldetEsDemBesitzer) {
    EXPECT_EQ(Markiert(), (std::vector<int>{0, 3}));
    HeadlessKlicken(radio[2]);
    HeadlessPumpen();
    EXPECT_EQ(Markiert(), (std::vector<int>{2, 3}));
    EXPECT_EQ(Meldungen(), (std::vector<USHORT>{22}));
    EXPECT_EQ(HeadlessFokus(), radio[2]);
    HeadlessKlicken(radio[4]);
    HeadlessPumpen();
    EXPECT_EQ(Markiert(), (std::vector<int>{2, 4}));

    // Pressed inside and released outside: nothing.
    protokoll.clear();
    const HeadlessFenster r = HeadlessInfo(radio[1]);
    Maus(Mausart::Druecken, r.x + 5, r.y + 5);
    Maus(Mausart::Loslassen, r.x + r.cx + 30, r.y + 5);
    EXPECT_EQ(Markiert(), (std::vector<int>{2, 4}));
    EXPECT_TRUE(Meldungen().empty());

    // Checked by the program: exclusive too, and no notification.
    WinSendMsg(radio[1], BM_SETCHECK, 1, 0);
    HeadlessPumpen();
    EXPECT_EQ(Markiert(), (std::vector<int>{1, 4}));
    EXPECT_TRUE(Meldungen().empty());
    // Unchecking selects no other button in its place, so a group can be left with none checked.
    WinSendMsg(radio[1], BM_SETCHECK, 0, 0);
    EXPECT_EQ(Markiert(), (std::vector<int>{4}));
}

TEST_F(RadioTest, DieMarkeZeigtDieAuswahl) {
    const HeadlessFenster r = HeadlessInfo(radio[0]);
    // The mark is 13 pixels square and centred in the button's height. With a height of 22 it
    // begins at row 4 and its middle is row 10; across, column 6 is the middle and 0 and 12 are
    // the edges.
    const LONG mitteY = (r.cy - 13) / 2 + 6;
    EXPECT_EQ(HeadlessPixel(radio[0], 6, mitteY), HeadlessFarbe(CLR_BLACK));
    EXPECT_EQ(HeadlessPixel(radio[1], 6, mitteY), HeadlessFarbe(CLR_WHITE));
    EXPECT_EQ(HeadlessPixel(radio[1], 0, mitteY + 1), HeadlessFarbe(CLR_DARKGRAY))
        << "sunken: dark on the left";
    EXPECT_EQ(HeadlessPixel(radio[1], 12, mitteY - 1), HeadlessFarbe(CLR_WHITE)) << "light on the right";
    HeadlessKlicken(radio[1]);
    HeadlessPumpen();
    EXPECT_EQ(HeadlessPixel(radio[0], 6, mitteY), HeadlessFarbe(CLR_WHITE));
    EXPECT_EQ(HeadlessPixel(radio[1], 6, mitteY), HeadlessFarbe(CLR_BLACK));
}

TEST_F(RadioTest, LeertasteUndPfeileWaehlenGesperrteWerdenUebersprungenUndUeberhoerenKlicks) {
    WinSetFocus(HWND_DESKTOP, radio[0]);
    // Leaves 0 and 2 as the only buttons of the first group that the arrows can reach, so each
    // arrow below moves between these two.
    WinEnableWindow(radio[1], FALSE);
    EXPECT_FALSE(WinIsWindowEnabled(radio[1]));
    HeadlessPumpen();
    protokoll.clear();

    HeadlessTasteTippen(VK_DOWN);
    HeadlessPumpen();
    EXPECT_EQ(Markiert(), (std::vector<int>{2, 3})) << "skips the disabled one";
    EXPECT_EQ(HeadlessFokus(), radio[2]);
    HeadlessTasteTippen(VK_DOWN);
    HeadlessPumpen();
    EXPECT_EQ(Markiert(), (std::vector<int>{0, 3})) << "wraps round within the group";
    HeadlessTasteTippen(VK_UP);
    HeadlessPumpen();
    EXPECT_EQ(Markiert(), (std::vector<int>{2, 3}));
    EXPECT_EQ(Meldungen(), (std::vector<USHORT>{22, 20, 22}));

    protokoll.clear();
    // Moves the mark to button 0 but leaves the focus on button 2, so that the space bar has
    // something to change. The single message 22 afterwards shows that only the key was reported.
    WinSendMsg(radio[0], BM_SETCHECK, 1, 0);
    HeadlessTasteTippen(VK_SPACE);
    HeadlessPumpen();
    EXPECT_EQ(Markiert(), (std::vector<int>{2, 3}));
    EXPECT_EQ(Meldungen(), (std::vector<USHORT>{22}));

    // Left and right walk the group as up and down do; the owner hears of no arrow.
    protokoll.clear();
    HeadlessTasteTippen(VK_LEFT);
    HeadlessPumpen();
    EXPECT_EQ(Markiert(), (std::vector<int>{0, 3}));
    HeadlessTasteTippen(VK_RIGHT);
    HeadlessPumpen();
    EXPECT_EQ(Markiert(), (std::vector<int>{2, 3}));
    EXPECT_EQ(Meldungen(), (std::vector<USHORT>{20, 22}));
    EXPECT_TRUE(Nachrichten(WM_CHAR).empty());

    // BM_CLICK: a click by the program (a screen reader's), not for a disabled button.
    protokoll.clear();
    // The disabled button comes first, so the mark on button 0 and the single 20 in the log show
    // that its click did nothing.
    WinSendMsg(radio[1], BM_CLICK, 0, 0);
    WinSendMsg(radio[0], BM_CLICK, 0, 0);
    EXPECT_EQ(Markiert(), (std::vector<int>{0, 3}));
    WinSendMsg(radio[2], BM_CLICK, 0, 0);
    HeadlessPumpen();
    EXPECT_EQ(Markiert(), (std::vector<int>{2, 3}));
    EXPECT_EQ(Meldungen(), (std::vector<USHORT>{20, 22}));
    EXPECT_EQ(HeadlessFokus(), radio[2]) << "the program's click leaves the focus where it is";

    protokoll.clear();
    HeadlessKlicken(radio[1]);
    HeadlessPumpen();
    EXPECT_EQ(Markiert(), (std::vector<int>{2, 3}));
    EXPECT_TRUE(Meldungen().empty());
    EXPECT_EQ(HeadlessFokus(), radio[2]) << "a disabled button takes no focus";
    WinEnableWindow(radio[1], TRUE);
    HeadlessKlicken(radio[1]);
    HeadlessPumpen();
    EXPECT_EQ(Markiert(), (std::vector<int>{1, 3}));
}

TEST_F(HeadlessTest, EineRgbFarbtabelleNimmtFarbenAlsWerteBisSieZurueckgesetztWird) {
    RahmenZeigen();
    HPS hps = WinGetPS(anwendung);
    // Fills ten by ten pixels from x at the bottom edge, so the checks at x + 5 and 5 read well
    // inside. It captures hps by reference and therefore draws into the new presentation space
    // once hps is assigned again.
    const auto box = [&](LONG farbe, LONG x) {
        GpiSetColor(hps, farbe);
        POINTL a{x, 0}, b{x + 9, 9};
        GpiMove(hps, &a);
        GpiBox(hps, DRO_FILL, &b, 0, 0);
    };
    box(CLR_BLUE, 0);
    GpiCreateLogColorTable(hps, 0, LCOLF_RGB, 0, 0, nullptr);
    box(0x6FBF6F, 10);
    box(CLR_BLACK, 20); // the negative indices keep their meaning
    box(CLR_BLUE, 30);  // 1 is now the RGB value 0x000001
    GpiCreateLogColorTable(hps, 0, LCOLF_DEFAULT, 0, 0, nullptr);
    box(CLR_BLUE, 40);
    WinReleasePS(hps);
    EXPECT_EQ(HeadlessPixel(anwendung, 5, 5), HeadlessFarbe(CLR_BLUE));
    EXPECT_EQ(HeadlessPixel(anwendung, 15, 5), 0x6FBF6Fu);
    EXPECT_EQ(HeadlessPixel(anwendung, 25, 5), HeadlessFarbe(CLR_BLACK));
    EXPECT_EQ(HeadlessPixel(anwendung, 35, 5), 0x000001u);
    EXPECT_EQ(HeadlessPixel(anwendung, 45, 5), HeadlessFarbe(CLR_BLUE));
    hps = WinGetPS(anwendung);
    // Here the number is taken as a colour index again, so the pixel must not show it as an RGB
    // value.
    box(0x6FBF6F, 50);
    WinReleasePS(hps);
    EXPECT_NE(HeadlessPixel(anwendung, 55, 5), 0x6FBF6Fu)
        << "each presentation space starts with the indices";
}

} // namespace
