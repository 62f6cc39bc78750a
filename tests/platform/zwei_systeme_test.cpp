// Two headless window systems in one process, each owned by its own platform object: windows,
// queue, timers, virtual time, program clock, screen and paint of the one never reach the other.
#include <gtest/gtest.h>

#include "platform/headless.h"
#include "platform/host.h"
#include "platform/plattform.h"
#include "platform/pm.h"
#include "platform/uhr.h"

#include <ctime>

namespace {

constexpr ULONG kZeitgeber = 7;

// Each system's client counts its timer ticks and paints itself in its own colour.
struct Zaehlung {
    int ticks = 0;
    LONG farbe = CLR_WHITE;
};
Zaehlung zaehlungA, zaehlungB;

MRESULT Malen(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2, Zaehlung& z) {
    switch (msg) {
    case WM_TIMER:
        if (SHORT1FROMMP(mp1) == kZeitgeber) ++z.ticks;
        return 0;
    case WM_PAINT: {
        RECTL rechteck;
        HPS hps = WinBeginPaint(hwnd, 0, &rechteck);
        SWP swp;
        WinQueryWindowPos(hwnd, &swp);
        GpiSetColor(hps, z.farbe);
        POINTL ecke{swp.cx, swp.cy};
        const POINTL ursprung{0, 0};
        GpiMove(hps, &ursprung);
        GpiBox(hps, DRO_FILL, &ecke, 0, 0);
        WinEndPaint(hps);
        return 0;
    }
    default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}
MRESULT ProzedurA(HWND h, ULONG m, MPARAM a, MPARAM b) { return Malen(h, m, a, b, zaehlungA); }
MRESULT ProzedurB(HWND h, ULONG m, MPARAM a, MPARAM b) { return Malen(h, m, a, b, zaehlungB); }

struct Offen {
    HAB hab = 0;
    HWND rahmen = 0, anwendung = 0;
};

// Starts the bound platform's system on a headless screen and shows one frame with a timer.
Offen Oeffnen(LONG cx, LONG cy, PFNWP prozedur, const char* titel, ULONG periode) {
    Offen o;
    PlattformHostWaehlen(PlattformHost::Headless);
    HeadlessBildschirm(cx, cy, 1);
    o.hab = WinInitialize(0);
    EXPECT_NE(o.hab, 0u) << PlattformFehler();
    WinCreateMsgQueue(o.hab, 0);
    EXPECT_TRUE(WinRegisterClass(o.hab, "Zaehler", prozedur, CS_SIZEREDRAW, 0));
    o.rahmen = WinCreateStdWindow(HWND_DESKTOP, 0, FCF_TITLEBAR, "Zaehler", titel, 0, 0, 0, &o.anwendung);
    WinSetWindowPos(o.rahmen, HWND_TOP, 10, 10, 200, 100, SWP_SIZE | SWP_MOVE | SWP_SHOW | SWP_ACTIVATE);
    WinStartTimer(o.hab, o.anwendung, kZeitgeber, periode);
    EXPECT_TRUE(HeadlessPumpen());
    return o;
}

TEST(ZweiSysteme, LaufenNebeneinanderOhneSichZuBeruehren) {
    zaehlungA = {0, CLR_YELLOW};
    zaehlungB = {0, CLR_BLUE};
    Plattform a, b;
    Offen fensterA, fensterB;
    {
        PlattformBindung bindung(a);
        fensterA = Oeffnen(640, 480, ProzedurA, "A", 100);
    }
    {
        PlattformBindung bindung(b);
        fensterB = Oeffnen(800, 600, ProzedurB, "B", 50);
    }

    {
        PlattformBindung bindung(a);
        ASSERT_TRUE(HeadlessZeitVorruecken(1000));
        EXPECT_EQ(HeadlessZeitMs(), 1000);
        EXPECT_EQ(WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN), 480);
        EXPECT_EQ(HeadlessInfo(fensterA.rahmen).text, "A");
        EXPECT_EQ(HeadlessPixel(fensterA.anwendung, 5, 5), HeadlessFarbe(CLR_YELLOW));
    }
    EXPECT_EQ(zaehlungA.ticks, 10);
    EXPECT_EQ(zaehlungB.ticks, 0) << "the other system's time stood still";

    {
        PlattformBindung bindung(b);
        EXPECT_EQ(HeadlessZeitMs(), 0);
        ASSERT_TRUE(HeadlessZeitVorruecken(500));
        EXPECT_EQ(WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN), 600);
        EXPECT_EQ(HeadlessInfo(fensterB.rahmen).text, "B");
        EXPECT_EQ(HeadlessPixel(fensterB.anwendung, 5, 5), HeadlessFarbe(CLR_BLUE));
        // A message posted here is taken here.
        EXPECT_TRUE(WinPostMsg(fensterB.anwendung, WM_TIMER, MPFROMSHORT(kZeitgeber), 0));
        ASSERT_TRUE(HeadlessPumpen());
    }
    EXPECT_EQ(zaehlungB.ticks, 11);
    EXPECT_EQ(zaehlungA.ticks, 10);

    // Ending one leaves the other running.
    {
        PlattformBindung bindung(b);
        WinTerminate(fensterB.hab);
        EXPECT_FALSE(HeadlessInfo(fensterB.rahmen).existiert);
    }
    {
        PlattformBindung bindung(a);
        EXPECT_TRUE(HeadlessInfo(fensterA.rahmen).existiert);
        ASSERT_TRUE(HeadlessZeitVorruecken(1000));
        EXPECT_EQ(zaehlungA.ticks, 20);
        EXPECT_EQ(HeadlessPixel(fensterA.anwendung, 5, 5), HeadlessFarbe(CLR_YELLOW));
        WinTerminate(fensterA.hab);
    }
}

// A platform's choices (host, screen) belong to it: another bound meanwhile keeps its own.
TEST(ZweiSysteme, VorgabenGehoerenIhrerPlattform) {
    Plattform a, b;
    {
        PlattformBindung bindung(a);
        PlattformHostWaehlen(PlattformHost::Headless);
        HeadlessBildschirm(1024, 768, 2);
        PlattformSkalaSetzen(2);
        PlattformAnwendungsname("zk-a");
    }
    {
        PlattformBindung bindung(b);
        EXPECT_EQ(PlattformSkala(), 0);
        EXPECT_STREQ(PlattformAnwendungsnameLesen(), "zonaklok");
        PlattformHostWaehlen(PlattformHost::Headless);
        ASSERT_NE(WinInitialize(0), 0u) << PlattformFehler();
        EXPECT_EQ(WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN), 1024) << "the default headless screen";
        WinTerminate(1);
    }
    {
        PlattformBindung bindung(a);
        EXPECT_EQ(PlattformSkala(), 2);
        EXPECT_STREQ(PlattformAnwendungsnameLesen(), "zk-a");
        ASSERT_NE(WinInitialize(0), 0u) << PlattformFehler();
        EXPECT_EQ(WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN), 768);
        WinTerminate(1);
    }
}

// Each platform has its own program clock: one set to a moment and running on its virtual time
// leaves the other on the system clock, and taking its host down leaves the other's set moment.
TEST(ZweiSysteme, JedeHatIhreProgrammuhr) {
    constexpr std::time_t kMoment = 851682600; // 27.12.1996 10:30 UTC
    Plattform a, b;
    Offen fensterA;
    {
        PlattformBindung bindung(a);
        fensterA = Oeffnen(640, 480, ProzedurA, "A", 100);
        UhrStellen(kMoment);
        ASSERT_TRUE(HeadlessZeitVorruecken(3000));
        EXPECT_EQ(UhrJetzt(), kMoment + 3);
    }
    {
        PlattformBindung bindung(b);
        EXPECT_NEAR(static_cast<double>(UhrJetzt()), static_cast<double>(std::time(nullptr)), 2.0);
        UhrStellen(kMoment - 3600);
    }
    {
        PlattformBindung bindung(a);
        EXPECT_EQ(UhrJetzt(), kMoment + 3) << "the other platform's setting reached this clock";
        WinTerminate(fensterA.hab);
        EXPECT_NEAR(static_cast<double>(UhrJetzt()), static_cast<double>(kMoment + 3), 1.0);
    }
    {
        PlattformBindung bindung(b);
        EXPECT_NEAR(static_cast<double>(UhrJetzt()), static_cast<double>(kMoment - 3600), 1.0);
    }
}

} // namespace
