// The keyboard follows the desktop: keys go to the frame the desktop names and the focus window
// inside it, a new frame's request for the keyboard waits for the desktop, a menu closes when its
// frame loses the keyboard or the pointer.
#include "headless_umgebung.h"
#include "platform/kern.h"

#include <algorithm>

namespace {

// Two shown frames A and B, each with a child window inside its client that records its messages.
struct ZweiRahmen : HeadlessTest {
    // One frame, its client window and the child inside the client. Zeigen gives the focus to the
    // child, so the tests expect keys there until they choose another window.
    struct Seite {
        HWND rahmen = 0, anwendung = 0, kind = 0;
    };

    void SetUp() override {
        HeadlessTest::SetUp();
        // Keys stay with the window they reach instead of going on to its owner.
        verhalten = [](HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) -> MRESULT {
            return msg == WM_CHAR ? TRUE : WinDefWindowProc(hwnd, msg, mp1, mp2);
        };
        a = Zeigen(100);
        b = Zeigen(600);
        // Drops the messages from building the frames, so a test sees only what it causes itself.
        // B was shown last and holds the keyboard at this point.
        protokoll.clear();
    }

    // Shows a frame at x and pumps until its messages are handled. SWP_ACTIVATE asks for the
    // keyboard, and the child is made the focus window before the pump; if the request is refused,
    // that choice still counts once the desktop grants the keyboard later.
    Seite Zeigen(LONG x) {
        Seite s;
        s.rahmen = WinCreateStdWindow(HWND_DESKTOP, 0, FCF_TITLEBAR | FCF_DLGBORDER, "Aufzeichner", "Test", 0,
                                      0, 0, &s.anwendung);
        s.kind = WinCreateWindow(s.anwendung, "Aufzeichner", "", WS_VISIBLE, 10, 10, 50, 50, s.anwendung,
                                 HWND_TOP, 1, nullptr, nullptr);
        WinSetWindowPos(s.rahmen, HWND_TOP, x, 60, 400, 300, SWP_SIZE | SWP_MOVE | SWP_SHOW | SWP_ACTIVATE);
        WinSetFocus(HWND_DESKTOP, s.kind);
        HeadlessPumpen();
        return s;
    }

    // The windows that received the character z, in order.
    static std::vector<HWND> Empfaenger(USHORT z) {
        std::vector<HWND> wer;
        // The character is in the low half of mp2, the key flags in the low half of mp1. Releases
        // are left out, so a key pressed and let go counts once.
        for (const Eintrag& e : Nachrichten(WM_CHAR))
            if (SHORT1FROMMP(e.mp2) == z && !(SHORT1FROMMP(e.mp1) & KC_KEYUP)) wer.push_back(e.hwnd);
        return wer;
    }

    Seite a, b;
};

TEST_F(ZweiRahmen, TastenGehenAnDasFokusfensterDesRahmensDenDerDesktopNennt) {
    ASSERT_EQ(WinQueryActiveWindow(HWND_DESKTOP), b.rahmen) << "each new frame was granted the keyboard";
    struct Fall {
        const char* was;
        HWND tastatur; // the frame the desktop gives the keyboard to first (0: another program)
        HWND taste;    // the frame the key is sent to (0: the one that has the keyboard)
        HWND ziel;     // where the key must arrive (0: nowhere)
        HWND aktiv;    // the frame that has the keyboard afterwards
    } faelle[] = {
        {"the keyboard in A", a.rahmen, 0, a.kind, a.rahmen},
        {"the keyboard in B", b.rahmen, 0, b.kind, b.rahmen},
        {"a key for A while B had it, as when focus follows the pointer", b.rahmen, a.rahmen, a.kind,
         a.rahmen},
        {"a key for B while A had it", a.rahmen, b.rahmen, b.kind, b.rahmen},
        {"the keyboard with another program", 0, 0, 0, 0},
    };
    // Each case types its own character, a for the first, b for the second, so a key left over
    // from one case can't be taken for the next one's.
    USHORT z = 'a';
    for (const Fall& f : faelle) {
        protokoll.clear();
        // First the keyboard is placed, then the key is sent. In the third case B has the keyboard
        // and the key is sent to A: it must reach a.kind and leave A active.
        HeadlessTastaturGeben(f.tastatur);
        HeadlessTasteAn(f.taste, 0, z);
        HeadlessPumpen();
        const std::vector<HWND> erwartet = f.ziel ? std::vector<HWND>{f.ziel} : std::vector<HWND>{};
        EXPECT_EQ(Empfaenger(z), erwartet) << f.was;
        EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), f.aktiv) << f.was;
        // The expected focus follows from the active frame: its child, or 0 when neither frame is
        // active.
        const HWND fokus = f.aktiv == a.rahmen ? a.kind : f.aktiv == b.rahmen ? b.kind : 0;
        EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), fokus) << f.was;
        ++z;
    }
}

TEST_F(ZweiRahmen, DerFokusDesProgrammsFolgtDemDesktopNieUmgekehrt) {
    HeadlessTastaturGeben(a.rahmen);
    protokoll.clear();
    // A has the keyboard, so this only records b.anwendung as B's focus window. The choice shows
    // its effect further down, when B is given the keyboard.
    WinSetFocus(HWND_DESKTOP, b.anwendung); // the program wants the keys in B
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), a.kind);
    EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), a.rahmen);
    EXPECT_TRUE(Nachrichten(WM_SETFOCUS).empty()) << "nothing moved";
    HeadlessTasteAn(0, 0, 'x');
    HeadlessPumpen();
    EXPECT_EQ(Empfaenger('x'), std::vector<HWND>{a.kind}) << "the key stays where the desktop sends it";

    WinSetFocus(HWND_DESKTOP, a.anwendung); // inside the frame that has the keyboard: at once
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), a.anwendung);

    // Cleared again so that the log holds just the messages of the coming switch: first the loser
    // with mp2 FALSE, then the winner with mp2 TRUE.
    protokoll.clear();
    HeadlessTastaturGeben(b.rahmen);
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), b.anwendung) << "B's focus window is the one chosen for it";
    const auto meldungen = Nachrichten(WM_SETFOCUS);
    ASSERT_EQ(meldungen.size(), 2u);
    EXPECT_EQ(meldungen[0].hwnd, a.anwendung);
    EXPECT_EQ(meldungen[0].mp2, FALSE);
    EXPECT_EQ(meldungen[1].hwnd, b.anwendung);
    EXPECT_EQ(meldungen[1].mp2, TRUE);

    // A's choice, a.anwendung, has to survive both B's turn and a time when neither frame has the
    // keyboard.
    HeadlessTastaturGeben(0);
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), 0u) << "the keyboard is with another program";
    HeadlessTastaturGeben(a.rahmen);
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), a.anwendung) << "each frame remembers its focus window";
}

TEST_F(ZweiRahmen, EinNeuerRahmenDerDieTastaturVerlangtBekommtTastenErstWennSieIhmGegebenIst) {
    HeadlessTastaturGeben(a.rahmen);
    // From here on the desktop refuses requests for the keyboard; the last line of the test
    // switches this off again.
    HeadlessAktivierungVerweigern(true);
    // A and B have already asked while being shown, so the test compares against the count so far.
    // Zeigen may add exactly one: its WinSetFocus on the child must not count as a second request.
    const int vorher = HeadlessLetzteAktivierung().anzahl;
    HeadlessTasteTippen(VK_F2); // the user's key that opens the new frame
    HeadlessTasteTippen(VK_F2);
    const Seite c = Zeigen(300);

    const HeadlessAktivierung bitte = HeadlessLetzteAktivierung();
    EXPECT_EQ(bitte.anzahl, vorher + 1);
    EXPECT_EQ(bitte.rahmen, c.rahmen);
    EXPECT_NE(bitte.stempel, 0u) << "the request carries the stamp of the user's input";
    EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), a.rahmen) << "refused: nothing changes";
    // Removes the F2 keys and the messages of the new frame before the next key is followed.
    protokoll.clear();
    HeadlessTasteAn(0, 0, 'q');
    HeadlessPumpen();
    EXPECT_EQ(Empfaenger('q'), std::vector<HWND>{a.kind});

    HeadlessTastaturGeben(c.rahmen); // the desktop grants it after all
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), c.kind) << "the focus the new frame chose for itself";
    HeadlessTasteAn(0, 0, 'r');
    HeadlessPumpen();
    EXPECT_EQ(Empfaenger('r'), std::vector<HWND>{c.kind});
    HeadlessAktivierungVerweigern(false);
}

// Counterpart to the stamp check above: no key or mouse event comes before the frame is shown, so
// its request carries stamp 0. Activating the frame that is already active still succeeds, while
// the client window is turned down.
TEST_F(HeadlessTest, DieErsteBitteUmDieTastaturFolgtKeinerEingabe) {
    RahmenZeigen();
    EXPECT_EQ(HeadlessLetzteAktivierung().rahmen, rahmen);
    EXPECT_EQ(HeadlessLetzteAktivierung().stempel, 0u);
    EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), rahmen);
    EXPECT_TRUE(WinSetActiveWindow(HWND_DESKTOP, rahmen));
    EXPECT_FALSE(WinSetActiveWindow(HWND_DESKTOP, anwendung)) << "only a frame can be active";
}

TEST_F(ZweiRahmen, SchliesstDerRahmenMitDerTastaturGibtDerDesktopSieWeiter) {
    HeadlessTastaturGeben(a.rahmen);
    WinDestroyWindow(a.rahmen);
    // Checked before pumping: right after the destruction no frame is active. B gets the keyboard
    // only while the messages are pumped, and with it the focus window it had before.
    EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), 0u);
    HeadlessPumpen();
    EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), b.rahmen);
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), b.kind);
}

// An open popup menu is found as a child of the client window with class WC_MENU.
bool MenueOffen(HWND anwendung) {
    const auto kinder = HeadlessKinder(anwendung);
    return std::any_of(kinder.begin(), kinder.end(),
                       [](HWND h) { return HeadlessInfo(h).klasse == WC_MENU; });
}

TEST_F(ZweiRahmen, EinAufklappmenueSchliesstWennSeinRahmenTastaturOderZeigerVerliert) {
    const MENUITEM zeilen[] = {{"Eins", 1, 0}, {"Zwei", 2, 0}};
    struct Fall {
        const char* was;
        // A plain function pointer, which works because the lambdas capture nothing; they get the
        // fixture as an argument instead.
        void (*wegnehmen)(const ZweiRahmen&);
    } faelle[] = {
        {"the keyboard to the other frame", [](const ZweiRahmen& t) { HeadlessTastaturGeben(t.b.rahmen); }},
        {"the keyboard to another program", [](const ZweiRahmen&) { HeadlessTastaturGeben(0); }},
        {"the pointer grabbed by another program",
         [](const ZweiRahmen& t) { HeadlessZeigerGreifen(t.a.rahmen); }},
    };
    for (const Fall& f : faelle) {
        // Each round starts with A holding the keyboard, whatever the round before took away.
        HeadlessTastaturGeben(a.rahmen);
        ASSERT_NE(WinPopupMenu(a.anwendung, a.anwendung, 20, 200, zeilen, 2), 0u);
        HeadlessPumpen();
        // Without this the check for a closed menu would also pass if it had never opened.
        ASSERT_TRUE(MenueOffen(a.anwendung));
        f.wegnehmen(*this);
        HeadlessPumpen();
        EXPECT_FALSE(MenueOffen(a.anwendung)) << f.was;
        // The log isn't cleared between rounds, so this covers the earlier rounds as well. For the
        // same reason the mouse check below looks at the last press.
        EXPECT_TRUE(Nachrichten(WM_COMMAND).empty()) << f.was << ": nothing was chosen";
        // In the first two cases A has to get the keyboard back before its focus window can be
        // asked for; in the third it never lost it.
        HeadlessTastaturGeben(a.rahmen);
        EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), a.kind) << f.was << ": the focus from before the menu";
        // The press is expected at a.kind, which spans 10 to 60 in both directions. A menu still
        // holding the mouse would keep it from getting there.
        HeadlessMausEreignis(HeadlessMaus::Druecken, 30, 30); // the mouse is free again
        HeadlessPumpen();
        const auto druecke = Nachrichten(WM_BUTTON1DOWN);
        EXPECT_TRUE(!druecke.empty() && druecke.back().hwnd == a.kind) << f.was;
        // Lets the button go, so the next round doesn't begin with it held down.
        HeadlessMausEreignis(HeadlessMaus::Loslassen, 30, 30);
        HeadlessPumpen();
    }
}

TEST_F(HeadlessTest, EinGehaltenerKnopfLaesstOhneKlickLosWennDerZeigerAnderswoGefangenWird) {
    RahmenZeigen();
    const HWND knopf = WinCreateWindow(anwendung, WC_BUTTON, "OK", WS_VISIBLE | BS_PUSHBUTTON, 10, 10, 80, 30,
                                       anwendung, HWND_TOP, 7, nullptr, nullptr);
    HeadlessMausEreignis(HeadlessMaus::Druecken, 20, 20);
    HeadlessPumpen();
    // Makes sure the button really is down, otherwise the later check that it came up would prove
    // nothing.
    ASSERT_TRUE(HeadlessInfo(knopf).gedrueckt);
    HeadlessZeigerGreifen(rahmen);
    HeadlessPumpen();
    EXPECT_FALSE(HeadlessInfo(knopf).gedrueckt);
    // The release lies over the button again, where it would normally complete a click. The
    // missing WM_COMMAND therefore shows that the grab ended the press.
    HeadlessMausEreignis(HeadlessMaus::Loslassen, 20, 20);
    HeadlessPumpen();
    EXPECT_TRUE(Nachrichten(WM_COMMAND).empty());
}

} // namespace
