// The window system on the headless host: creation, dispatch, the default procedure, the loop,
// timers, focus and keys, buttons, destruction.
#include "headless_umgebung.h"
#include "platform/host.h"
#include "platform/kern.h"
#include "platform/uhr.h"

namespace {

// The tests drive a headless window system whose time is virtual: they post messages, advance the
// time or feed in mouse and keys, let the waiting messages be delivered, and compare the fixture's
// record, protokoll, with what should have arrived. A test that needs its own handling of
// WM_CREATE sets verhalten before RahmenZeigen. Loops that need a fresh system for each case call
// TearDown and SetUp themselves. WM_TEST serves as a marker, since the default procedure answers
// it with 0.
constexpr ULONG WM_TEST = 0x1000;
constexpr ULONG kKnopfStil = WS_VISIBLE | WS_SYNCPAINT | BS_PUSHBUTTON;

// The parent is also the owner, so the button's WM_COMMAND or WM_HELP goes to the window it lies
// in. HWND_TOP puts a new button above its older siblings.
HWND Knopf(HWND eltern, const char* text, ULONG stil, LONG x, ULONG id) {
    return WinCreateWindow(eltern, WC_BUTTON, text, stil, x, 12, 140, 30, eltern, HWND_TOP, id, nullptr,
                           nullptr);
}

TEST_F(HeadlessTest, ClientFensterBekommtCreateBeimErzeugenUndPaintBeimZeigen) {
    HWND client = 0;
    HWND frame = WinCreateStdWindow(HWND_DESKTOP, 0, 0x4101, "Aufzeichner", "Titel", 0, 0, 1000, &client);
    ASSERT_NE(frame, 0u);
    ASSERT_NE(client, 0u);
    ASSERT_EQ(protokoll.size(), 1u);
    EXPECT_EQ(protokoll[0].hwnd, client);
    EXPECT_EQ(protokoll[0].msg, WM_CREATE);

    HeadlessFenster info = HeadlessInfo(frame);
    EXPECT_EQ(info.text, "Titel");
    EXPECT_EQ(info.iconId, 1000u);
    EXPECT_FALSE(info.sichtbar);
    EXPECT_EQ(HeadlessInfo(client).eltern, frame);
    EXPECT_EQ(HeadlessInfo(client).id, FID_CLIENT);

    HeadlessPumpen();
    EXPECT_TRUE(Nachrichten(WM_PAINT).empty()) << "an invisible window is not painted";

    WinSetWindowPos(frame, HWND_TOP, 103, 60, 434, 360, 0x8B);
    HeadlessPumpen();
    EXPECT_EQ(Nachrichten(WM_PAINT).size(), 1u);
    SWP swp{};
    ASSERT_TRUE(WinQueryWindowPos(client, &swp));
    EXPECT_EQ(swp.cx, AnwendungBreite(434));
    EXPECT_EQ(swp.cy, AnwendungHoehe(360));
    EXPECT_EQ(swp.x, RAHMEN_RAND);
    EXPECT_EQ(swp.y, RAHMEN_RAND);
    // Bare numbers after the helpers, so that a changed frame constant is noticed: 434 less two
    // borders of 4 is 426, and 360 less these borders and a title of 20 is 332.
    EXPECT_EQ(swp.cx, 426);
    EXPECT_EQ(swp.cy, 332);
}

// The 42 shows who answered. This procedure writes nothing to protokoll, so a message that wrongly
// reaches the fixture's procedure shows up there.
MRESULT Zweite(HWND, ULONG msg, MPARAM, MPARAM) { return msg == WM_TEST ? 42 : 0; }

TEST_F(HeadlessTest, NachrichtenGehenAnDieProzedurIhresFensters) {
    RahmenZeigen();
    ASSERT_TRUE(WinRegisterClass(hab, "Zweite", Zweite, 0, 0));
    HWND andere = WinCreateWindow(anwendung, "Zweite", "", WS_VISIBLE, 0, 0, 10, 10, anwendung, HWND_TOP, 7,
                                  nullptr, nullptr);
    ASSERT_NE(andere, 0u);
    protokoll.clear();
    EXPECT_EQ(WinSendMsg(andere, WM_TEST, 1, 2), 42u);
    EXPECT_TRUE(protokoll.empty());
    WinPostMsg(anwendung, WM_TEST, 3, 4);
    WinPostMsg(andere, WM_TEST, 5, 6);
    EXPECT_TRUE(protokoll.empty()) << "posted messages wait for the loop";
    HeadlessPumpen();
    ASSERT_EQ(protokoll.size(), 1u);
    EXPECT_EQ(protokoll[0].hwnd, anwendung);
    EXPECT_EQ(protokoll[0].mp1, 3u);
    EXPECT_EQ(WinCreateWindow(anwendung, "Unbekannt", "", 0, 0, 0, 1, 1, 0, HWND_TOP, 1, nullptr, nullptr),
              0u);
}

TEST_F(HeadlessTest, VorgabeprozedurBeantwortetCloseMitQuitUndDieSchleifeEndet) {
    RahmenZeigen();
    WinPostMsg(anwendung, WM_TEST, 1, 0);
    WinPostMsg(anwendung, WM_CLOSE, 0, 0);
    WinPostMsg(anwendung, WM_TEST, 2, 0);
    protokoll.clear();
    QMSG qmsg{};
    // Bounds the loop, so that a quit that does not come fails the test after 100 rounds instead
    // of hanging it.
    int runden = 0;
    while (WinGetMsg(hab, &qmsg, 0, 0, 0) && runden++ < 100) WinDispatchMsg(hab, &qmsg);
    EXPECT_EQ(qmsg.msg, WM_QUIT);
    // The quit itself is not among them: WinGetMsg returns false for it, with qmsg filled, and it
    // is not dispatched.
    ASSERT_EQ(protokoll.size(), 3u) << "quit is queued behind what was posted before it";
    EXPECT_EQ(protokoll[0].mp1, 1u);
    EXPECT_EQ(protokoll[1].msg, WM_CLOSE);
    EXPECT_EQ(protokoll[2].mp1, 2u);
    EXPECT_EQ(WinDefWindowProc(anwendung, WM_TEST, 0, 0), 0u);
}

TEST_F(HeadlessTest, SchleifeEndetWennNichtsMehrGeschehenKann) {
    RahmenZeigen();
    QMSG qmsg{};
    // With an empty queue and no timer a headless wait could not end, so WinGetMsg reports quit
    // instead of blocking.
    EXPECT_FALSE(WinGetMsg(hab, &qmsg, 0, 0, 0));
    EXPECT_EQ(qmsg.msg, WM_QUIT);
}

TEST_F(HeadlessTest, ZeitgeberTickenInIhrerPeriodeMitDerIdImUnterenWort) {
    RahmenZeigen();
    EXPECT_EQ(WinStartTimer(hab, anwendung, 3000, 1499), 3000u);
    HeadlessZeitVorruecken(1498);
    EXPECT_TRUE(Nachrichten(WM_TIMER).empty()) << "no tick before one is due";
    // Brings the total to one hour. 3600000 / 1499 leaves 2401 whole periods, the last tick at
    // 3599099; checking every time shows that no delay adds up.
    HeadlessZeitVorruecken(3600 * 1000 - 1498);
    auto ticks = Nachrichten(WM_TIMER);
    ASSERT_EQ(ticks.size(), 3600u * 1000 / 1499);
    for (std::size_t i = 0; i < ticks.size(); ++i) {
        EXPECT_EQ(SHORT1FROMMP(ticks[i].mp1), 3000);
        ASSERT_EQ(ticks[i].zeitMs, static_cast<std::int64_t>(1499 * (i + 1)));
    }
}

// The program clock's second begins at these virtual moments: the fixture's clock starts at the
// beginning of a second at 0 ms; set to a moment at 300 ms, its seconds begin at 1300, 2300 ...
struct Sekundentakt {
    int stellenBeiMs; // -1: the clock is not set
    std::int64_t ersterTick;
};

TEST_F(HeadlessTest, EinZeitgeberAufDieSekundeTicktKurzNachJedemSekundenbeginn) {
    for (const Sekundentakt fall :
         {Sekundentakt{-1, 1000}, Sekundentakt{300, 1300}, Sekundentakt{999, 1999}}) {
        SCOPED_TRACE(testing::Message() << "set at " << fall.stellenBeiMs);
        // Ends the set time of the case before; SetUp then starts the virtual time at 0 again.
        UhrSystemzeit();
        TearDown();
        SetUp();
        RahmenZeigen();
        if (fall.stellenBeiMs >= 0) {
            HeadlessZeitVorruecken(fall.stellenBeiMs);
            UhrStellen(851682600);
        }
        const std::int64_t start = HeadlessZeitMs();
        // Starting 40 ms into a second tells a tick on the second from one counted from the start:
        // with the clock not set, 1000 is right and 1040 wrong.
        HeadlessZeitVorruecken(40);
        EXPECT_EQ(PlattformSekundentakt(anwendung, 3000), 3000u);
        // Stops 1 ms before the first tick: set at 300, it goes from 340 by 959 to 1299. The next
        // advance, 1 ms and 600 s, takes in the first tick and 600 more.
        HeadlessZeitVorruecken(fall.ersterTick - start - 41);
        EXPECT_TRUE(Nachrichten(WM_TIMER).empty()) << "never before the second begins";
        HeadlessZeitVorruecken(1 + 600 * 1000);
        auto ticks = Nachrichten(WM_TIMER);
        ASSERT_EQ(ticks.size(), 601u);
        for (std::size_t i = 0; i < ticks.size(); ++i)
            ASSERT_EQ(ticks[i].zeitMs, fall.ersterTick + 1000 * static_cast<std::int64_t>(i));
        // What the program clock showed at the last tick: its reading now less the virtual time
        // since then.
        const std::int64_t uhrMs = UhrJetztMs() - (HeadlessZeitMs() - ticks.back().zeitMs);
        EXPECT_EQ(uhrMs % 1000, 0) << "the last tick came when its second began";
    }
    UhrSystemzeit();
}

// A period of about a second is a period like any other (the compatibility rule in pm.h): the 1996
// design's 997 ms does not tick on the second unless the call says so.
TEST_F(HeadlessTest, PeriodenVonEtwaEinerSekundeZaehlenAbDemStart) {
    for (ULONG periode : {900u, 997u, 1000u, 1100u}) {
        SCOPED_TRACE(testing::Message() << "period " << periode);
        TearDown();
        SetUp();
        RahmenZeigen();
        HeadlessZeitVorruecken(40);
        WinStartTimer(hab, anwendung, 3000, periode);
        HeadlessZeitVorruecken(10000);
        auto ticks = Nachrichten(WM_TIMER);
        // Whole periods in 10 s: 11 for 900, 10 for 997 and 1000, 9 for 1100. With 1000 the ticks
        // fall at 1040, 2040 and so on, not on the second.
        ASSERT_EQ(ticks.size(), 10000u / periode);
        for (std::size_t i = 0; i < ticks.size(); ++i)
            ASSERT_EQ(ticks[i].zeitMs, 40 + static_cast<std::int64_t>(periode * (i + 1)));
    }
}

// A tick taken late (the program was busy) does not move the ticks after it: the next one comes
// at its own time, so a clock skips no second. Ticks missed entirely are not made up.
TEST_F(HeadlessTest, EinVerspaeteterTickHaeltDenTakt) {
    struct Fall {
        ULONG periode;             // 0: on the second
        std::int64_t beschaeftigt; // from 990 ms on
        std::int64_t spaeterTick, naechsterTick;
    };
    // In the third case the tick due at 1499 is taken at 1890 and the next keeps to 2998. In the
    // fourth, 2998 has passed as well by 4490, so the period counts anew from there: 4490 + 1499 =
    // 5989, not 4497. A timer on the second returns to the second even then: 3490 is followed by
    // 4000.
    for (const Fall& fall : {Fall{0, 400, 1390, 2000}, Fall{0, 2500, 3490, 4000}, Fall{1499, 900, 1890, 2998},
                             Fall{1499, 3500, 4490, 5989}}) {
        SCOPED_TRACE(testing::Message() << "period " << fall.periode << ", busy " << fall.beschaeftigt);
        TearDown();
        SetUp();
        RahmenZeigen();
        if (fall.periode == 0)
            PlattformSekundentakt(anwendung, 3000);
        else
            WinStartTimer(hab, anwendung, 3000, fall.periode);
        HeadlessZeitVorruecken(990);
        // Time passes here without messages being delivered, unlike in HeadlessZeitVorruecken; the
        // pump after it takes the overdue tick.
        HeadlessZeitVergeht(fall.beschaeftigt);
        HeadlessPumpen();
        HeadlessZeitVorruecken(fall.naechsterTick - HeadlessZeitMs());
        auto ticks = Nachrichten(WM_TIMER);
        // Exactly two: in the second case the ticks due at 1000, 2000 and 3000 become one.
        ASSERT_EQ(ticks.size(), 2u);
        EXPECT_EQ(ticks[0].zeitMs, fall.spaeterTick);
        EXPECT_EQ(ticks[1].zeitMs, fall.naechsterTick);
    }
}

TEST_F(HeadlessTest, EinZeitgeberAufDieSekundeFolgtDerProgrammuhrWennSieSpringt) {
    RahmenZeigen();
    UhrStellen(851682600);
    PlattformSekundentakt(anwendung, 3000);
    HeadlessZeitVorruecken(1500);
    ASSERT_EQ(Nachrichten(WM_TIMER).size(), 1u);
    // Set an hour ahead: the new time is shown at once, and the ticks keep to its seconds.
    HeadlessZeitVorruecken(200); // 1700 ms, 0.7 s into the clock's second
    UhrStellen(851682600 + 3600);
    // Pumps without advancing, so the tick must be due at 1700 itself. The clock's seconds now
    // begin at 700 ms, hence 2700 next and not 2000.
    HeadlessPumpen();
    ASSERT_EQ(Nachrichten(WM_TIMER).size(), 2u);
    EXPECT_EQ(Nachrichten(WM_TIMER).back().zeitMs, 1700);
    HeadlessZeitVorruecken(1000);
    ASSERT_EQ(Nachrichten(WM_TIMER).size(), 3u);
    EXPECT_EQ(Nachrichten(WM_TIMER).back().zeitMs, 2700);
    // Set an hour back: no hour of waiting, the next tick when the new time's next second begins.
    HeadlessZeitVorruecken(300); // 3000 ms
    UhrStellen(851682600 - 3600);
    // Setting the clock at 3000 begins a new second there. Going back gives no tick at once,
    // unlike going ahead; the next is a full second away.
    HeadlessZeitVorruecken(999);
    ASSERT_EQ(Nachrichten(WM_TIMER).size(), 3u);
    HeadlessZeitVorruecken(1);
    ASSERT_EQ(Nachrichten(WM_TIMER).size(), 4u);
    EXPECT_EQ(Nachrichten(WM_TIMER).back().zeitMs, 4000);
    UhrSystemzeit();
}

TEST_F(HeadlessTest, NeustartEinesZeitgebersErsetztSeineRestzeit) {
    RahmenZeigen();
    // A window procedure that restarts its timer at every message (the clock starts its own once).
    verhalten = [this](HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
        WinStartTimer(hab, anwendung, 3000, 700);
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    };
    WinStartTimer(hab, anwendung, 3000, 700);
    for (int i = 0; i < 10; ++i) {
        // A message posted after an advance is handled when the next one begins, so the timer
        // restarts at 500, 1000 and lastly 5000. Its due time moves from 700 to 1200 and in the
        // end to 5700.
        HeadlessZeitVorruecken(500);
        WinPostMsg(anwendung, WM_TEST, 0, 0);
    }
    HeadlessZeitVorruecken(699);
    EXPECT_TRUE(Nachrichten(WM_TIMER).empty()) << "messages 500 ms apart hold the tick back";
    HeadlessZeitVorruecken(1);
    auto ticks = Nachrichten(WM_TIMER);
    ASSERT_EQ(ticks.size(), 1u);
    EXPECT_EQ(ticks[0].zeitMs, 5000 + 700);
}

TEST_F(HeadlessTest, NeustartEinesZeitgebersAufDieSekundeHaeltIhnNichtAuf) {
    RahmenZeigen();
    verhalten = [this](HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
        // A restart must leave the due time alone here, because the beginning of the next second
        // does not depend on when the call comes.
        PlattformSekundentakt(anwendung, 3000);
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    };
    PlattformSekundentakt(anwendung, 3000);
    for (int i = 0; i < 10; ++i) {
        HeadlessZeitVorruecken(500);
        WinPostMsg(anwendung, WM_TEST, 0, 0);
    }
    // Delivers the last message, posted at 5000. Its restart must not bring a second tick for the
    // second that began there.
    HeadlessZeitVorruecken(1);
    auto ticks = Nachrichten(WM_TIMER);
    ASSERT_EQ(ticks.size(), 5u);
    for (std::size_t i = 0; i < ticks.size(); ++i)
        EXPECT_EQ(ticks[i].zeitMs, 1000 * static_cast<std::int64_t>(i + 1));
}

TEST_F(HeadlessTest, WartenAufEinenZeitgeberSchlaeftBisErFaelligIst) {
    // Period 0: on the second.
    for (const auto& [periode, faellig] :
         {std::pair{1234u, 1234}, std::pair{997u, 997}, std::pair{0u, 1000}}) {
        TearDown();
        SetUp();
        RahmenZeigen();
        if (periode == 0)
            PlattformSekundentakt(anwendung, 0x12345);
        else
            WinStartTimer(hab, anwendung, 0x12345, periode);
        QMSG qmsg{};
        // WinGetMsg itself moves the virtual time on to the due tick. The test advances nothing,
        // so the time read below is exactly the wait.
        ASSERT_TRUE(WinGetMsg(hab, &qmsg, 0, 0, 0));
        EXPECT_EQ(qmsg.msg, WM_TIMER);
        EXPECT_EQ(SHORT1FROMMP(qmsg.mp1), 0x2345) << "only the low word is the id's";
        EXPECT_EQ(HeadlessZeitMs(), faellig);
    }
}

// A burst of motion takes one place in the queue, the newest position; a move after other input
// is queued anew, so the order of moves, presses and keys stays as it happened.
TEST_F(HeadlessTest, ZeigerbewegungenWerdenZusammengefasstUndSonstGehtNichtsVerloren) {
    RahmenZeigen();
    protokoll.clear();
    // One position is left of these: i = 999 gives x 199 and y 99.
    for (int i = 0; i < 1000; ++i) HeadlessMausEreignis(HeadlessMaus::Bewegen, i % 400, i % 300);
    HeadlessMausEreignis(HeadlessMaus::Druecken, 5, 6);
    HeadlessMausEreignis(HeadlessMaus::Bewegen, 7, 8);
    HeadlessMausEreignis(HeadlessMaus::Bewegen, 9, 10);
    for (int i = 0; i < 200; ++i) HeadlessTaste(0, 'a');
    HeadlessMausEreignis(HeadlessMaus::Bewegen, 11, 12);
    HeadlessPumpen();
    // The keys are left out of this list but still matter to it: they keep the moves to (9, 10)
    // and (11, 12) apart.
    std::vector<std::pair<ULONG, MPARAM>> gesehen;
    for (const Eintrag& e : protokoll)
        if (e.msg == WM_MOUSEMOVE || e.msg == WM_BUTTON1DOWN) gesehen.emplace_back(e.msg, e.mp1);
    const std::vector<std::pair<ULONG, MPARAM>> erwartet = {
        {WM_MOUSEMOVE, MPFROM2SHORT(999 % 400, 999 % 300)},
        {WM_BUTTON1DOWN, MPFROM2SHORT(5, 6)},
        {WM_MOUSEMOVE, MPFROM2SHORT(9, 10)},
        {WM_MOUSEMOVE, MPFROM2SHORT(11, 12)}};
    EXPECT_EQ(gesehen, erwartet);
    EXPECT_EQ(Nachrichten(WM_CHAR).size(), 200u);
}

// Motion is coalesced only into the move right before it to the same window: a move to another
// window (a child, the client beside it) is queued anew, so each window sees where the pointer
// left it.
TEST_F(HeadlessTest, ZeigerbewegungenWerdenJeZielfensterZusammengefasst) {
    HWND links = 0, rechts = 0;
    bool erzeugt = false;
    verhalten = [&](HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) -> MRESULT {
        // The children are of the same class, so their own WM_CREATE comes through here too.
        // Without the flag, set before they are made, they would create children without end.
        if (msg == WM_CREATE && !erzeugt) { // the client's, first
            erzeugt = true;
            links = WinCreateWindow(hwnd, "Aufzeichner", "", WS_VISIBLE, 0, 0, 100, 100, hwnd, HWND_TOP, 1,
                                    nullptr, nullptr);
            rechts = WinCreateWindow(hwnd, "Aufzeichner", "", WS_VISIBLE, 200, 0, 100, 100, hwnd, HWND_TOP, 2,
                                     nullptr, nullptr);
        }
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    };
    RahmenZeigen();
    ASSERT_NE(links, 0u);
    struct Bewegung {
        LONG x, y;
    };
    struct Erwartet {
        HWND hwnd;
        MPARAM punkt; // in the window's own coordinates
    };
    // Two moves over the left child, two over the right, two above both (they are 100 high), then
    // one back on the left. The right child starts at x 200, so (250, 30) reaches it as (50, 30).
    // The last move must not be merged into the older entry for the left child.
    const Bewegung bewegungen[] = {{10, 10}, {20, 20}, {210, 10}, {250, 30}, {50, 150}, {60, 160}, {30, 30}};
    const std::vector<Erwartet> erwartet = {{links, MPFROM2SHORT(20, 20)},
                                            {rechts, MPFROM2SHORT(50, 30)},
                                            {anwendung, MPFROM2SHORT(60, 160)},
                                            {links, MPFROM2SHORT(30, 30)}};
    protokoll.clear();
    for (const Bewegung& b : bewegungen) HeadlessMausEreignis(HeadlessMaus::Bewegen, b.x, b.y);
    HeadlessPumpen();
    const auto gesehen = Nachrichten(WM_MOUSEMOVE);
    ASSERT_EQ(gesehen.size(), erwartet.size());
    for (std::size_t i = 0; i < erwartet.size(); ++i) {
        EXPECT_EQ(gesehen[i].hwnd, erwartet[i].hwnd) << "move " << i;
        EXPECT_EQ(gesehen[i].mp1, erwartet[i].punkt) << "move " << i;
    }
    verhalten = nullptr; // it holds this test's locals
}

// What the desktop reports of a frame's place and size: a frame of fixed size takes the place and
// keeps its size (no WM_SIZE, nothing repainted for it); a resizable one takes both, no larger than
// the screen and no smaller than its least.
TEST_F(HeadlessTest, DerDesktopVerschiebtJedenRahmenUndAendertDieGroesseNurBeiVeraenderbaren) {
    struct Fall {
        const char* name;
        bool veraenderbar;
        LONG cx, cy;                 // reported client size
        LONG erwartetCx, erwartetCy; // what the frame keeps
    };
    const LONG bx = WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN),
               by = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
    // The starting size lies between the least size and the screen, so both limits can be seen to
    // act: 9000 by 9000 is cut to 1280 by 1024, and 10 by 10 is raised to 120 by 80.
    constexpr LONG kCx = 300, kCy = 200;
    for (const Fall& fall :
         {Fall{"fixed, larger", false, 500, 400, kCx, kCy}, Fall{"fixed, smaller", false, 100, 50, kCx, kCy},
          Fall{"fixed, only wider", false, 400, kCy, kCx, kCy},
          Fall{"fixed, only higher", false, kCx, 300, kCx, kCy},
          Fall{"resizable, larger", true, 500, 400, 500, 400},
          Fall{"resizable, beyond the screen", true, 9000, 9000, bx, by},
          Fall{"resizable, below its least", true, 10, 10, 120, 80}}) {
        SCOPED_TRACE(fall.name);
        TearDown();
        SetUp();
        RahmenZeigen(kCx + 2 * RAHMEN_RAND, kCy + 2 * RAHMEN_RAND + RAHMEN_TITEL);
        // Fetched anew in every round: SetUp starts another window system, and references into the
        // one before must not be used after TearDown.
        Fenstersystem& system = *SystemFallsGestartet();
        Rahmenbild& bild = *FensterSuchen(system, rahmen)->bild;
        ASSERT_EQ(bild.cx, kCx);
        bild.veraenderbar = fall.veraenderbar; // as FCF_SIZEBORDER makes it
        PlattformMindestgroesse(rahmen, 120, 80);
        // Delivers what still waits, so that the record then holds just the effects of the report.
        HeadlessPumpen();
        protokoll.clear();
        // The call by which a host reports a change made on the desktop. Its size is the client's,
        // without border and title, which is why the frame's width is checked with two borders
        // added.
        EingabeUmgestellt(system, rahmen, 40, 30, fall.cx, fall.cy);
        HeadlessPumpen();
        EXPECT_EQ(bild.x, 40);
        EXPECT_EQ(bild.y, 30);
        EXPECT_EQ(bild.cx, fall.erwartetCx);
        EXPECT_EQ(bild.cy, fall.erwartetCy);
        EXPECT_EQ(HeadlessInfo(anwendung).cx, fall.erwartetCx);
        EXPECT_EQ(HeadlessInfo(anwendung).cy, fall.erwartetCy);
        EXPECT_EQ(HeadlessInfo(rahmen).cx, fall.erwartetCx + 2 * RAHMEN_RAND);
        // The buffer counts physical pixels, so it must follow the logical size times the scale.
        EXPECT_EQ(bild.puffer.breite, fall.erwartetCx * system.skala);
        EXPECT_EQ(bild.puffer.hoehe, fall.erwartetCy * system.skala);
        const auto groessen = Nachrichten(WM_SIZE);
        if (fall.erwartetCx == kCx && fall.erwartetCy == kCy) {
            EXPECT_TRUE(groessen.empty()) << "the client's size did not change";
        } else {
            ASSERT_EQ(groessen.size(), 1u);
            // WM_SIZE carries the old size in mp1 and the new one in mp2, width in the low word.
            EXPECT_EQ(groessen[0].mp1, MPFROM2SHORT(kCx, kCy));
            EXPECT_EQ(groessen[0].mp2, MPFROM2SHORT(static_cast<USHORT>(fall.erwartetCx),
                                                    static_cast<USHORT>(fall.erwartetCy)));
        }
    }
}

// A host takes input only while the queue has room for everything one event may post (a flung
// wheel's messages); input then waits in the display connection instead of being dropped.
TEST_F(HeadlessTest, DieSchlangeSagtWennSieKeinenPlatzFuerWeitereEingabeHat) {
    RahmenZeigen();
    Fenstersystem& system = *SystemFallsGestartet();
    // Fills the queue up to the limit: free places for exactly kEingabeHoechstens messages are
    // enough, so EingabePlatz still says yes.
    while (system.schlangeAnzahl < kSchlangeKapazitaet - kEingabeHoechstens)
        ASSERT_TRUE(WinPostMsg(anwendung, WM_TEST, 0, 0));
    EXPECT_TRUE(EingabePlatz(system));
    HeadlessRad(-100); // as many messages as one event ever posts
    EXPECT_EQ(system.schlangeAnzahl, kSchlangeKapazitaet);
    EXPECT_FALSE(EingabePlatz(system));
    protokoll.clear();
    HeadlessPumpen();
    EXPECT_EQ(Nachrichten(WM_VSCROLL).size(), static_cast<std::size_t>(kEingabeHoechstens));
    EXPECT_TRUE(EingabePlatz(system));
}

// The clock's WM_CREATE: a close button with the focus, then a help button.
struct MitKnoepfen : HeadlessTest {
    void SetUp() override {
        HeadlessTest::SetUp();
        // Must be in place before RahmenZeigen, which creates the client and so sends the
        // WM_CREATE that makes the buttons.
        verhalten = [this](HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) -> MRESULT {
            if (msg != WM_CREATE) return WinDefWindowProc(hwnd, msg, mp1, mp2);
            // The literal is split because a hex escape swallows the hex digits after it: the e
            // would become part of \xE1, as the b of the other text would of \x9A.
            schliessen = Knopf(hwnd,
                               "Fenster schlie\xE1"
                               "en",
                               kKnopfStil, 50, 3001);
            WinSetFocus(HWND_DESKTOP, schliessen);
            hilfe = Knopf(hwnd,
                          "\x9A"
                          "ber Zonaklok",
                          kKnopfStil | BS_HELP, 236, 3002);
            return 0;
        };
        RahmenZeigen();
        protokoll.clear();
    }
    HWND schliessen = 0;
    HWND hilfe = 0;
};

TEST_F(MitKnoepfen, TastenDieDerKnopfNichtBrauchtGehenAnSeinenBesitzer) {
    EXPECT_EQ(HeadlessFokus(), schliessen);
    HeadlessTasteTippen(VK_NEWLINE, '\r');
    HeadlessTasteTippen(VK_ENTER, '\r');
    HeadlessTasteTippen(0, 'x');
    HeadlessPumpen();
    // Three taps give six messages, a press and a release each. The button has the focus but no
    // use for these keys and passes them on, so the recorded window is the client.
    auto zeichen = Nachrichten(WM_CHAR);
    ASSERT_EQ(zeichen.size(), 6u);
    struct Fall {
        USHORT flags;
        USHORT vk;
        USHORT zeichen;
    };
    // mp1 holds the flags in its low word; mp2 holds the character low and the virtual key high. A
    // plain character comes without KC_VIRTUALKEY.
    const Fall erwartet[] = {
        {KC_VIRTUALKEY | KC_CHAR, VK_NEWLINE, '\r'},
        {KC_VIRTUALKEY | KC_CHAR | KC_KEYUP, VK_NEWLINE, '\r'},
        {KC_VIRTUALKEY | KC_CHAR, VK_ENTER, '\r'},
        {KC_VIRTUALKEY | KC_CHAR | KC_KEYUP, VK_ENTER, '\r'},
        {KC_CHAR, 0, 'x'},
        {KC_CHAR | KC_KEYUP, 0, 'x'},
    };
    for (std::size_t i = 0; i < zeichen.size(); ++i) {
        EXPECT_EQ(zeichen[i].hwnd, anwendung);
        EXPECT_EQ(SHORT1FROMMP(zeichen[i].mp1), erwartet[i].flags) << i;
        EXPECT_EQ(SHORT2FROMMP(zeichen[i].mp2), erwartet[i].vk) << i;
        EXPECT_EQ(SHORT1FROMMP(zeichen[i].mp2), erwartet[i].zeichen) << i;
    }
}

TEST_F(MitKnoepfen, LeertasteDruecktDenKnopfMitDemFokus) {
    HeadlessTaste(VK_SPACE, ' ');
    HeadlessPumpen();
    EXPECT_TRUE(HeadlessInfo(schliessen).gedrueckt);
    EXPECT_TRUE(Nachrichten(WM_COMMAND).empty()) << "a button fires on release";
    HeadlessTaste(VK_SPACE, ' ', true);
    HeadlessPumpen();
    EXPECT_FALSE(HeadlessInfo(schliessen).gedrueckt);
    auto befehle = Nachrichten(WM_COMMAND);
    ASSERT_EQ(befehle.size(), 1u);
    EXPECT_EQ(SHORT1FROMMP(befehle[0].mp1), 3001);
    EXPECT_TRUE(Nachrichten(WM_CHAR).empty()) << "the button used the space bar";
}

TEST_F(MitKnoepfen, KlicksMeldenDemBesitzerDieIdDesKnopfs) {
    HeadlessKlicken(schliessen);
    HeadlessKlicken(hilfe);
    HeadlessPumpen();
    auto befehle = Nachrichten(WM_COMMAND);
    // BS_HELP turns the command into WM_HELP, with the id in the same place.
    auto hilfen = Nachrichten(WM_HELP);
    ASSERT_EQ(befehle.size(), 1u);
    ASSERT_EQ(hilfen.size(), 1u);
    EXPECT_EQ(befehle[0].hwnd, anwendung);
    EXPECT_EQ(SHORT1FROMMP(befehle[0].mp1), 3001);
    EXPECT_EQ(hilfen[0].hwnd, anwendung);
    EXPECT_EQ(SHORT1FROMMP(hilfen[0].mp1), 3002);
    EXPECT_EQ(HeadlessFokus(), hilfe) << "a click takes the focus";
}

TEST_F(MitKnoepfen, NurDrueckenUndLoslassenInnerhalbIstEinKlick) {
    // The close button lies at x 50..189, y 12..41 of the client.
    struct Fall {
        const char* was;
        // y grows upward. The last pixel of the button is (189, 41), from 50 + 140 - 1 and 12 + 30
        // - 1, so a release at y 42 already misses it. Press and release must both hit: the fourth
        // case releases on the button and still gives no click.
        POINTL druck, los;
        bool klick;
    } faelle[] = {
        {"inside", {60, 20}, {180, 40}, true},
        {"released outside", {60, 20}, {200, 20}, false},
        {"released just past the top", {60, 20}, {60, 42}, false},
        {"pressed outside", {40, 20}, {60, 20}, false},
        {"on the far corner", {189, 41}, {189, 41}, true},
    };
    for (const Fall& f : faelle) {
        protokoll.clear();
        HeadlessMausEreignis(HeadlessMaus::Druecken, f.druck.x, f.druck.y);
        HeadlessPumpen();
        HeadlessMausEreignis(HeadlessMaus::Loslassen, f.los.x, f.los.y);
        HeadlessPumpen();
        EXPECT_EQ(Nachrichten(WM_COMMAND).size(), f.klick ? 1u : 0u) << f.was;
        EXPECT_FALSE(HeadlessInfo(schliessen).gedrueckt) << f.was;
    }
}

TEST_F(MitKnoepfen, EinGehaltenerKnopfHebtSichWennDerZeigerIhnVerlaesst) {
    HeadlessMausEreignis(HeadlessMaus::Druecken, 60, 20);
    HeadlessPumpen();
    EXPECT_TRUE(HeadlessInfo(schliessen).gedrueckt);
    // This point is outside both buttons. The pressed button keeps receiving the mouse there,
    // which lets it sink again when the pointer returns.
    HeadlessMausEreignis(HeadlessMaus::Bewegen, 300, 200);
    HeadlessPumpen();
    EXPECT_FALSE(HeadlessInfo(schliessen).gedrueckt);
    HeadlessMausEreignis(HeadlessMaus::Bewegen, 61, 21);
    HeadlessPumpen();
    EXPECT_TRUE(HeadlessInfo(schliessen).gedrueckt);
    EXPECT_TRUE(Nachrichten(WM_MOUSEMOVE).empty()) << "the held button takes the mouse";
}

TEST_F(MitKnoepfen, BeiKnoepfenUeberKnoepfenWirdDerObersteGeklickt) {
    // What a help request does: two more buttons at the same places.
    HWND neu = Knopf(anwendung,
                     "Fenster schlie\xE1"
                     "en",
                     kKnopfStil, 50, 3001);
    WinSetFocus(HWND_DESKTOP, neu);
    HeadlessPumpen();
    HeadlessMausEreignis(HeadlessMaus::Druecken, 60, 20);
    HeadlessPumpen();
    // The newer button, created at HWND_TOP, takes the press alone. Both have the id 3001, so the
    // command could not tell which one fired; the pressed state can.
    EXPECT_TRUE(HeadlessInfo(neu).gedrueckt);
    EXPECT_FALSE(HeadlessInfo(schliessen).gedrueckt);
    HeadlessMausEreignis(HeadlessMaus::Loslassen, 60, 20);
    HeadlessPumpen();
    EXPECT_EQ(Nachrichten(WM_COMMAND).size(), 1u);
}

TEST_F(HeadlessTest, ZerstoerenEinesRahmensZerstoertJedenNachkommenEinmal) {
    verhalten = [](HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) -> MRESULT {
        // The id limits this to the client: the third child is of the same class and would
        // otherwise create children of its own.
        if (msg == WM_CREATE && HeadlessInfo(hwnd).id == FID_CLIENT) {
            Knopf(hwnd, "a", kKnopfStil, 0, 1);
            Knopf(hwnd, "b", kKnopfStil, 150, 2);
            WinCreateWindow(hwnd, "Aufzeichner", "", WS_VISIBLE, 0, 50, 20, 20, hwnd, HWND_TOP, 3, nullptr,
                            nullptr);
        }
        // Runs in the middle of the destruction, so it must neither recurse nor bring a second
        // WM_DESTROY.
        if (msg == WM_DESTROY) WinDestroyWindow(hwnd); // a second destroy must do nothing
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    };
    RahmenZeigen();
    std::vector<HWND> kinder = HeadlessKinder(anwendung);
    ASSERT_EQ(kinder.size(), 3u);
    // A running timer and the focus are given to windows that are about to go, so that the checks
    // below can show both released.
    WinStartTimer(hab, anwendung, 3000, 997);
    WinSetFocus(HWND_DESKTOP, kinder[0]);

    EXPECT_TRUE(WinDestroyWindow(rahmen));
    auto zerstoert = Nachrichten(WM_DESTROY);
    // Five windows go but two are recorded: the client and kinder[2] are of the recording class,
    // the frame and the two buttons are not.
    ASSERT_EQ(zerstoert.size(), 2u);
    EXPECT_EQ(zerstoert[0].hwnd, anwendung) << "the parent goes first";
    EXPECT_EQ(zerstoert[1].hwnd, kinder[2]);
    for (HWND h : {rahmen, anwendung, kinder[0], kinder[1], kinder[2]})
        EXPECT_FALSE(HeadlessInfo(h).existiert);
    EXPECT_EQ(HeadlessFokus(), 0u);
    EXPECT_FALSE(WinDestroyWindow(rahmen));
    protokoll.clear();
    HeadlessZeitVorruecken(5000);
    EXPECT_TRUE(protokoll.empty()) << "the timer went with its window";
}

TEST_F(HeadlessTest, BildschirmgroesseIstDieLogische) {
    EXPECT_EQ(WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN), 1024);
    EXPECT_EQ(WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN), 1280);
}

struct Skaliert : HeadlessTest {
    int Skala() const override { return 2; }
};

TEST_F(Skaliert, SkalaTeiltDenBildschirmUndFensterBleibenLogisch) {
    EXPECT_EQ(WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN), 1024);
    EXPECT_EQ(PlattformSkala(), 2);
    RahmenZeigen(200, 100);
    SWP swp{};
    WinQueryWindowPos(anwendung, &swp);
    // The same frame costs as at scale 1: 200 less 8 is 192, and 100 less 28 is 72.
    EXPECT_EQ(swp.cx, 192);
    EXPECT_EQ(swp.cy, 72);
}

// Does without the fixture because it ends and restarts the window system itself. The first round
// leaves a window, a running timer and the virtual time at 1000 ms; the second must begin at time
// 0 and be able to register the class again.
TEST(HeadlessInstanzen, JedeBeginntVonVorn) {
    for (int i = 0; i < 2; ++i) {
        PlattformHostWaehlen(PlattformHost::Headless);
        HeadlessBildschirm(800, 600, 1);
        HAB hab = WinInitialize(0);
        ASSERT_NE(hab, 0u);
        EXPECT_EQ(WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN), 600);
        EXPECT_EQ(HeadlessZeitMs(), 0);
        HWND client = 0;
        WinRegisterClass(hab, "Aufzeichner", Aufzeichner, 0, 0);
        ASSERT_NE(WinCreateStdWindow(HWND_DESKTOP, 0, 0, "Aufzeichner", "", 0, 0, 0, &client), 0u);
        WinStartTimer(hab, client, 1, 100);
        HeadlessZeitVorruecken(1000);
        WinTerminate(hab);
        // The client was not destroyed by the test: ending the system takes the remaining windows
        // with it.
        EXPECT_FALSE(HeadlessInfo(client).existiert);
    }
}

} // namespace
