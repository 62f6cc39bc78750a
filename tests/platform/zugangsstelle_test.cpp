// The accessibility tree fed from the windows on the headless host: frames, buttons, radio groups,
// menus and what a window says it draws, with their states, focus and places; the changes as the
// events readers get; the readers' requests as the windows' messages.
#include "common/zugangszeilen.h"
#include "headless_umgebung.h"
#include "platform/lesbar.h"

#include <cstdio>
#include <string>
#include <tuple>
#include <vector>

namespace {

// What the recording client draws, as it tells screen readers.
struct Bild {
    std::string zeit = "10:30:00";
    std::string tarif = "Vormittagstarif";
    bool fokusAufVerweis = false;
};
// Shared by the tests and Beschreiben: a test changes a field here, and the change reaches the
// tree the next time the client is asked to describe itself. It is global, so SetUp resets it
// before each test.
Bild bild;

// Stands in for the client's window procedure. On WM_LESBAR it hands over six pieces through
// PlattformLesestueck, and every other message goes to WinDefWindowProc. The pieces are described
// anew at each request, so changed values in bild need no further notice.
MRESULT Beschreiben(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg != WM_LESBAR) return WinDefWindowProc(hwnd, msg, mp1, mp2);
    Lesestueck s;
    // The key names the piece within its window. It is what `in` refers to for nesting, and it
    // comes back in mp1 of WM_LESEHANDLUNG when a reader acts on the piece.
    s.schluessel = 1;
    s.name = "Uhrzeit";
    s.text = bild.zeit;
    // Left, bottom, right, top in logical pixels, counted from the client's lower left corner. The
    // tree turns this into a place from the top: see the case with scale 2 at the end.
    s.ort = {20, 330, 100, 344};
    PlattformLesestueck(hwnd, s);
    // Cleared between the pieces, since s is reused: otherwise a field set for one piece, such as
    // ansagen or in, would carry over to the next.
    s = {};
    s.schluessel = 2;
    s.name = "Tarifzeit";
    s.text = bild.tarif;
    s.ort = {120, 330, 300, 344};
    // Only this piece asks to be announced when its text changes. The time does not, so a tick of
    // the clock stays an ordinary text event.
    s.ansagen = true;
    PlattformLesestueck(hwnd, s);
    s = {};
    s.schluessel = 3;
    s.art = Lesart::Dokument;
    s.name = "Seite";
    s.ort = {20, 100, 300, 320};
    PlattformLesestueck(hwnd, s);
    s = {};
    s.schluessel = 4;
    s.in = 3;
    s.art = Lesart::Absatz;
    s.text = "Siehe Kapitel Zwei.";
    s.ort = {20, 300, 300, 320};
    PlattformLesestueck(hwnd, s);
    s = {};
    s.schluessel = 5;
    s.in = 4;
    s.art = Lesart::Verweis;
    s.name = s.text = "Kapitel Zwei";
    s.ort = {62, 300, 146, 320};
    // The link's range in the paragraph's text, with the end exclusive: "Siehe " takes places 0 to
    // 5, "Kapitel Zwei" has twelve characters, so 6 to 18, and the full stop is at 18.
    s.von = 6;
    s.bis = 18;
    s.fokus = bild.fokusAufVerweis;
    PlattformLesestueck(hwnd, s);
    s = {};
    s.schluessel = 6;
    s.in = 99;             // in nothing that was said: at the window's level
    // The tree is expected to give this name as UTF-8, "Fußnote": byte E1 is the ß there. The
    // escape ends before the n because n is no hexadecimal digit.
    s.name = "Fu\xE1note"; // code page 437
    s.ort = {20, 80, 100, 94};
    PlattformLesestueck(hwnd, s);
    return TRUE;
}

// Every test starts from the same frame: a client describing its pieces, two push buttons and a
// radio group of two, with the focus on Eins.
class Zugangsstelle : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        bild = {};
        // Set before the frame is shown, so that the client can answer WM_LESBAR from the start.
        verhalten = Beschreiben;
        RahmenZeigen();
        eins = Knopf("Eins", 20, 10, BS_PUSHBUTTON);
        zwei = Knopf("Zwei", 120, 10, BS_PUSHBUTTON | WS_DISABLED);
        // WS_GROUP starts a group at City, and Fern, created next without it, belongs to the same
        // one. The tree shows this group as a panel around the two.
        city = Knopf("City", 20, 50, BS_AUTORADIOBUTTON | WS_GROUP);
        fern = Knopf("Fern", 120, 50, BS_AUTORADIOBUTTON);
        WinSendMsg(city, BM_SETCHECK, 1, 0);
        WinSetFocus(HWND_DESKTOP, eins);
        HeadlessPumpen();
    }
    // Places a button of 90 x 30 with x and y from the client's lower left. The client is parent
    // and owner, so the WM_COMMAND of a click goes to it. The id is 0 for all of them, so tests
    // count commands instead of telling buttons apart by id.
    HWND Knopf(const char* text, LONG x, LONG y, ULONG stil) {
        return WinCreateWindow(anwendung, WC_BUTTON, text, WS_VISIBLE | stil, x, y, 90, 30, anwendung,
                               HWND_TOP, 0, nullptr, nullptr);
    }
    // One line per node as "role | name | text | states", indented by two blanks per level. The
    // tree is brought up to date with the windows first.
    static std::vector<std::string> Zeilen() { return ZugangsZeilen(ZugangsbaumAbgeglichen()); }
    // The events since the last look, as "kind id detail".
    static std::vector<Zugangsereignis> Ereignisse() { return ZugangsbaumAbgeglichen().Abholen(); }

    // A window's handle serves as its node's id in the tree too, so the tests pass these to
    // Ausloesen and Suchen and compare them with Fokus(). Described pieces get ids of their own,
    // which have to be looked up.
    HWND eins = 0, zwei = 0, city = 0, fern = 0;
};

TEST_F(Zugangsstelle, JedesFensterUndJederTeilInLesefolge) {
    // Siblings come from the top down, then from left to right, with described pieces and windows
    // mixed. The upper edges are 344 for Uhrzeit and Tarifzeit, 320 for the page, 94 for the
    // footnote, 80 for the radio group and 40 for the push buttons, so the group precedes Eins
    // although it was created later. The notification stands last and lacks "showing" while there
    // is nothing to announce.
    const std::vector<std::string> erwartet = {
        "frame | Test |  | active,enabled,showing",
        "  label | Uhrzeit | 10:30:00 | enabled,showing",
        "  label | Tarifzeit | Vormittagstarif | enabled,showing",
        "  document frame | Seite |  | enabled,focusable,showing",
        "    paragraph |  | Siehe Kapitel Zwei. | enabled,showing",
        "      link | Kapitel Zwei | Kapitel Zwei | enabled,focusable,showing",
        "  label | Fußnote |  | enabled,showing",
        "  panel |  |  | enabled,showing",
        "    radio button | City |  | checked,enabled,focusable,showing",
        "    radio button | Fern |  | enabled,focusable,showing",
        "  push button | Eins |  | enabled,focusable,focused,showing",
        "  push button | Zwei |  | focusable,showing",
        "  notification |  |  | enabled",
    };
    EXPECT_EQ(Zeilen(), erwartet);
    // The link's place in its paragraph; what the tree has already is no news.
    const Zugangsbaum& baum = ZugangsbaumAbgeglichen();
    baum.Durchlaufen([](const Zugangsknoten& k) {
        if (k.rolle == Rolle::Verweis) {
            EXPECT_EQ(std::make_pair(k.von, k.bis), std::make_pair(6, 18));
        }
    });
    // The first call takes away whatever has gathered up to here; the second must then find
    // nothing, since reconciling unchanged windows may not create events.
    Ereignisse();
    EXPECT_TRUE(Ereignisse().empty()) << "nothing changed";
}

TEST_F(Zugangsstelle, AenderungenKommenAlsDieEreignisseDerLeser) {
    // Empties the event store, so that e holds only what the changes below cause.
    Ereignisse();
    bild.zeit = "10:30:01";
    // Tab is typed while Zwei is still disabled; once the queue has been pumped the focus is
    // expected on Zwei, which is enabled by then.
    HeadlessTasteTippen(VK_TAB);
    WinEnableWindow(zwei, TRUE);
    WinSetWindowText(eins, "Erstens");
    HeadlessPumpen();
    const std::vector<Zugangsereignis> e = Ereignisse();
    // Looks for one event in which kind, new text, state bit and direction all match. The defaults
    // fit events that carry no state, such as Text and Name; for Zustand, `an` says whether the
    // bit was set or cleared.
    const auto gibt = [&](Ereignisart art, const std::string& neu, std::uint32_t bit = 0, bool an = false) {
        for (const Zugangsereignis& x : e)
            if (x.art == art && x.neu == neu && x.zustand == bit && x.an == an) return true;
        return false;
    };
    // From "10:30:00" to "10:30:01" only the last character differs, so the event carries "1" and
    // not the whole time.
    EXPECT_TRUE(gibt(Ereignisart::Text, "1")) << "the time: one character replaced";
    EXPECT_TRUE(gibt(Ereignisart::Name, "Erstens"));
    EXPECT_TRUE(gibt(Ereignisart::Zustand, "", zustand::kBedienbar, true)) << "Zwei enabled";
    EXPECT_TRUE(gibt(Ereignisart::Zustand, "", zustand::kFokussiert, true)) << "Tab: Zwei has the focus";
    EXPECT_TRUE(gibt(Ereignisart::Zustand, "", zustand::kFokussiert, false));
    EXPECT_EQ(ZugangsbaumAbgeglichen().Fokus(), zwei);
    EXPECT_FALSE(gibt(Ereignisart::Ankuendigung, "10:30:01")) << "the time is not said";

    // The radio button checked by the arrow: its group's states follow.
    WinSetFocus(HWND_DESKTOP, city);
    // In a group of automatic radio buttons the arrow moves the focus and the check mark together,
    // so City loses its mark without being touched itself.
    HeadlessTasteTippen(VK_RIGHT);
    HeadlessPumpen();
    const std::vector<std::string> zeilen = Zeilen();
    EXPECT_EQ(zeilen[8], "    radio button | City |  | enabled,focusable,showing");
    EXPECT_EQ(zeilen[9], "    radio button | Fern |  | checked,enabled,focusable,focused,showing");

    // A window gone: its node goes with all below it.
    Ereignisse();
    // Destroying the frame takes its client, buttons and described pieces along. Readers get one
    // KindWeg for the frame, not one event for each node below it.
    WinDestroyWindow(rahmen);
    const std::vector<Zugangsereignis> weg = Ereignisse();
    ASSERT_EQ(weg.size(), 1u);
    EXPECT_EQ(weg[0].art, Ereignisart::KindWeg);
    EXPECT_EQ(weg[0].kind, rahmen);
    EXPECT_EQ(ZugangsbaumAbgeglichen().Anzahl(), 1u) << "the root alone";
}

TEST_F(Zugangsstelle, EinAngesagterTextZeigtEineWeileSeineMeldung) {
    Ereignisse();
    bild.tarif = "Nachmittagstarif";
    std::vector<Zugangsereignis> e = Ereignisse();
    // Counted rather than merely found, because the text must be announced once and not repeated.
    const auto angesagt = std::count_if(e.begin(), e.end(), [](const Zugangsereignis& x) {
        return x.art == Ereignisart::Ankuendigung && x.neu == "Nachmittagstarif";
    });
    EXPECT_EQ(angesagt, 1);
    EXPECT_EQ(Zeilen().back(), "  notification | Nachmittagstarif | Nachmittagstarif | enabled,showing");
    // Still shown after 1000 ms and hidden after 1600 ms in all. The test leaves the exact moment
    // between the two open. Hiding takes away only "showing"; the text stays in the node.
    HeadlessZeitVorruecken(1000);
    EXPECT_EQ(Zeilen().back(), "  notification | Nachmittagstarif | Nachmittagstarif | enabled,showing");
    HeadlessZeitVorruecken(600);
    EXPECT_EQ(Zeilen().back(), "  notification | Nachmittagstarif | Nachmittagstarif | enabled")
        << "hidden again, ready to be shown at the next change";
}

TEST_F(Zugangsstelle, HandlungenDerLeserKommenAlsNachrichten) {
    Zugangsbaum& baum = ZugangsbaumAbgeglichen();
    Zugangshandlung& h = *baum.Handlung();
    ZugangsId verweis = 0, absatz = 0;
    // Pieces have no window handle, so their ids are found by role. The assertion below ensures
    // there is a link before its id is used.
    baum.Durchlaufen([&](const Zugangsknoten& k) {
        if (k.rolle == Rolle::Verweis) verweis = k.id;
        if (k.rolle == Rolle::Absatz) absatz = k.id;
    });
    ASSERT_NE(verweis, 0u);
    // Cleared so that the messages counted below come from the requests made here and not from
    // building the windows.
    protokoll.clear();
    EXPECT_TRUE(h.Ausloesen(verweis, Aktion::Springen));
    EXPECT_FALSE(h.Ausloesen(verweis, Aktion::Klicken)) << "a link jumps";
    EXPECT_TRUE(h.Fokussieren(verweis));
    EXPECT_FALSE(h.Fokussieren(absatz)) << "a paragraph takes no focus";
    EXPECT_TRUE(h.Ausloesen(eins, Aktion::Klicken));
    EXPECT_FALSE(h.Ausloesen(zwei, Aktion::Klicken)) << "disabled";
    EXPECT_TRUE(h.Fokussieren(fern));
    EXPECT_FALSE(h.Fokussieren(rahmen));
    // Requests to the client are posted, so the protocol shows them only after the queue has been
    // pumped.
    HeadlessPumpen();
    // Four requests concerned pieces, but the two refused ones leave no message: clicking the link
    // and focusing the paragraph.
    const std::vector<Eintrag> handlungen = Nachrichten(WM_LESEHANDLUNG);
    ASSERT_EQ(handlungen.size(), 2u) << "posted to the window that described the link";
    // mp1 is the piece's key from Beschreiben, 5 for the link, and mp2 the action wanted.
    EXPECT_EQ(std::make_pair(handlungen[0].mp1, handlungen[0].mp2), std::make_pair(MPARAM{5}, LH_AUSLOESEN));
    EXPECT_EQ(std::make_pair(handlungen[1].mp1, handlungen[1].mp2), std::make_pair(MPARAM{5}, LH_FOKUS));
    ASSERT_EQ(Nachrichten(WM_COMMAND).size(), 1u) << "the button clicked";
    EXPECT_EQ(HeadlessFokus(), fern);

    // The focus on a part the window says has it, while the window has the focus.
    bild.fokusAufVerweis = true;
    WinSetFocus(HWND_DESKTOP, anwendung);
    EXPECT_EQ(ZugangsbaumAbgeglichen().Fokus(), verweis);
    // fokusAufVerweis is still true here, yet the button's focus wins: what the client says about
    // its pieces counts only while the client itself has the focus.
    WinSetFocus(HWND_DESKTOP, eins);
    EXPECT_EQ(ZugangsbaumAbgeglichen().Fokus(), eins);
}

TEST_F(Zugangsstelle, EinMenueMitSeinenZeilenDieLeserWaehlen) {
    static constexpr MENUITEM punkte[] = {{"Eins", 11, 0}, {nullptr, 0, 0}, {"Zwei", 12, 0}};
    // The 3 is the number of rows, and 12 the id of the row lit at first, which is why Zwei
    // carries "focused" in the expected lines.
    const HWND menue = WinPopupMenu(anwendung, anwendung, 200, 200, punkte, 3, 12);
    HeadlessPumpen();
    const std::vector<std::string> zeilen = Zeilen();
    const std::vector<std::string> erwartet = {"  menu |  |  | enabled,focusable,showing",
                                               "    menu item | Eins |  | enabled,focusable,showing",
                                               "    separator |  |  | enabled,showing",
                                               "    menu item | Zwei |  | enabled,focusable,focused,showing"};
    // Must hold before the iterators below step back five places from the end.
    ASSERT_GE(zeilen.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(zeilen.end() - 5, zeilen.end() - 1), erwartet)
        << "after the window's own, before the notification";
    Zugangsbaum& baum = ZugangsbaumAbgeglichen();
    ZugangsId erste = 0;
    baum.Durchlaufen([&](const Zugangsknoten& k) {
        if (k.rolle == Rolle::Menuepunkt && k.name == "Eins") erste = k.id;
    });
    protokoll.clear();
    EXPECT_TRUE(baum.Handlung()->Fokussieren(erste));
    HeadlessPumpen();
    EXPECT_EQ(ZugangsbaumAbgeglichen().Fokus(), erste) << "lit by the reader";
    EXPECT_TRUE(baum.Handlung()->Ausloesen(erste, Aktion::Druecken));
    HeadlessPumpen();
    ASSERT_EQ(Nachrichten(WM_COMMAND).size(), 1u);
    EXPECT_EQ(SHORT1FROMMP(Nachrichten(WM_COMMAND)[0].mp1), 11);
    EXPECT_FALSE(HeadlessInfo(menue).existiert);
    // Four lines fewer: the menu itself and its three rows.
    EXPECT_EQ(Zeilen().size(), zeilen.size() - 4) << "the menu is gone from the tree";
}

// An adapter that keeps the keys shown to it, for the test to answer.
class Tastenadapter final : public Zugangsadapter {
public:
    std::string Starten(Zugangsbaum&, const std::string&) override { return {}; }
    int Anschluss() override { return -1; }
    short VorDemWarten() override { return 0; }
    std::int64_t Termin() override { return -1; }
    void NachDemWarten(short) override {}
    // Keeps the key without answering. The key therefore stays held until the test calls
    // TasteEntschieden with the number stored here.
    void TasteVorlegen(std::uint32_t nummer, const Tastendruck& taste) override {
        gezeigt.emplace_back(nummer, taste);
    }
    std::vector<std::pair<std::uint32_t, Tastendruck>> gezeigt;
};

TEST_F(Zugangsstelle, TastenGehenErstZuDenLesernUndDannInIhrerFolgeZumProgramm) {
    Fenstersystem& system = *SystemFallsGestartet();
    ZugangsbaumAbgeglichen();
    Tastenadapter adapter;
    // The adapter lives on the test's stack while the system keeps a pointer to it, so it is taken
    // out again before the test ends.
    system.zugang->AdapterSetzen(&adapter);
    WinSetFocus(HWND_DESKTOP, anwendung);
    HeadlessPumpen();
    protokoll.clear();
    // Feeds one key press with its origin: code 23, state 1 and time 777 are arbitrary values that
    // must reach the adapter unchanged. KC_SHIFT goes along to show that the flags survive the
    // waiting.
    const auto taste = [&](USHORT vk, USHORT zeichen, std::uint32_t keysym, const char* text, bool tippt) {
        Tastenherkunft h{keysym, 23, 1, 777};
        std::snprintf(h.text, sizeof h.text, "%s", text);
        h.tippt = tippt;
        EingabeTaste(system, rahmen, vk, zeichen, false, KC_SHIFT, &h);
    };
    taste(VK_INSERT, 0, 0xff63, "Insert", false); // a reader's modifier
    taste(0, 'a', 'a', "a", true);
    taste(0, 0, 0xffe1, "Shift_L", false); // a lone modifier: shown, never the program's
    taste(VK_F1, 0, 0xffbe, "F1", false);
    HeadlessPumpen();
    ASSERT_EQ(adapter.gezeigt.size(), 4u);
    EXPECT_TRUE(Nachrichten(WM_CHAR).empty()) << "held back while the readers decide";
    const Tastendruck& a = adapter.gezeigt[1].second;
    EXPECT_EQ(std::make_tuple(a.keysym, a.code, a.zustand, a.zeit, a.text, a.tippt, a.losgelassen),
              std::make_tuple(std::uint32_t{'a'}, 23u, 1u, 777u, std::string("a"), true, false));

    Zugangshandlung& h = *system.zugang;
    // Answers come out of order: the fourth key, the second, the first, then the third. Nothing
    // may pass an unanswered key, so the first answer that moves anything is the one for Insert,
    // which is taken and dropped; 'a' follows, and F1 waits behind Shift_L.
    h.TasteEntschieden(adapter.gezeigt[3].first, false);
    h.TasteEntschieden(adapter.gezeigt[1].first, false);
    HeadlessPumpen();
    EXPECT_TRUE(Nachrichten(WM_CHAR).empty()) << "in their order: the first is not answered yet";
    h.TasteEntschieden(adapter.gezeigt[0].first, true); // Orca took Insert
    HeadlessPumpen();
    ASSERT_EQ(Nachrichten(WM_CHAR).size(), 1u) << "'a' only: the third waits";
    EXPECT_EQ(SHORT1FROMMP(Nachrichten(WM_CHAR)[0].mp2), 'a');
    // Not taken by the readers, but a lone modifier has neither a virtual key nor a character, so
    // it yields no WM_CHAR. Its answer only clears the way for F1.
    h.TasteEntschieden(adapter.gezeigt[2].first, false);
    HeadlessPumpen();
    const std::vector<Eintrag> tasten = Nachrichten(WM_CHAR);
    ASSERT_EQ(tasten.size(), 2u) << "Shift alone goes no further";
    EXPECT_EQ(SHORT2FROMMP(tasten[1].mp2), VK_F1);
    EXPECT_EQ(SHORT1FROMMP(tasten[1].mp1) & KC_SHIFT, KC_SHIFT);

    // Without an adapter, keys go straight on.
    system.zugang->AdapterSetzen(nullptr);
    protokoll.clear();
    taste(0, 'b', 'b', "b", true);
    HeadlessPumpen();
    EXPECT_EQ(Nachrichten(WM_CHAR).size(), 1u);
}

// F2 opens a window and the desktop gives it the keyboard while the readers still decide about
// the key's release, or another program takes the keyboard: the key answered late takes it back
// for nobody and goes to nobody.
TEST_F(Zugangsstelle, EineSpaetBeantworteteTasteNimmtDieTastaturNichtZurueck) {
    Fenstersystem& system = *SystemFallsGestartet();
    for (const bool anderesProgramm : {false, true}) {
        SCOPED_TRACE(anderesProgramm ? "another program's window" : "a new window of ours");
        // The first pass leaves activation and keyboard elsewhere, so both are given back to the
        // old frame before the second.
        WinSetActiveWindow(HWND_DESKTOP, rahmen);
        HeadlessTastaturGeben(rahmen);
        WinSetFocus(HWND_DESKTOP, eins);
        HeadlessPumpen();
        ZugangsbaumAbgeglichen();
        Tastenadapter adapter;
        system.zugang->AdapterSetzen(&adapter);
        Tastenherkunft herkunft{0xffbf, 68, 0, 900};
        // The fifth argument marks this as the release of F2. It is shown to the adapter and left
        // unanswered while the keyboard moves on.
        EingabeTaste(system, rahmen, VK_F2, 0, true, 0, &herkunft);
        ASSERT_EQ(adapter.gezeigt.size(), 1u);

        HWND neuerClient = 0;
        const HWND neu = WinCreateStdWindow(HWND_DESKTOP, WS_VISIBLE, FCF_TITLEBAR | FCF_DLGBORDER,
                                            "Aufzeichner", "Zweites", 0, 0, 1001, &neuerClient);
        const HWND start = WinCreateWindow(neuerClient, WC_BUTTON, "Start", WS_VISIBLE, 10, 10, 90, 30,
                                           neuerClient, HWND_TOP, 0, nullptr, nullptr);
        WinSetFocus(HWND_DESKTOP, start);
        // 0 means that no window of this program has the keyboard, as when another program's
        // window is active.
        HeadlessTastaturGeben(anderesProgramm ? 0 : neu);
        HeadlessPumpen();
        protokoll.clear();

        // Answered as not taken, so the key would normally go on to the old frame. By now the
        // keyboard is elsewhere, so it must neither arrive nor change the activation.
        system.zugang->TasteEntschieden(adapter.gezeigt[0].first, false);
        HeadlessPumpen();
        EXPECT_TRUE(Nachrichten(WM_CHAR).empty());
        EXPECT_EQ(system.aktiv, anderesProgramm ? 0 : neu);
        EXPECT_EQ(HeadlessFokus(), anderesProgramm ? 0 : start);
        // Start was given the focus within its frame in both passes, but its node counts as
        // focused only while this program has the keyboard.
        EXPECT_EQ(ZugangsbaumAbgeglichen().Suchen(start)->zustaende & zustand::kFokussiert,
                  anderesProgramm ? 0u : zustand::kFokussiert);
        system.zugang->AdapterSetzen(nullptr);
        WinDestroyWindow(neu);
        HeadlessPumpen();
    }
}

class ZugangsstelleSkala2 : public Zugangsstelle {
protected:
    int Skala() const override { return 2; }
};

TEST_F(ZugangsstelleSkala2, OrteInPhysischenPixelnVonObenLinks) {
    const Zugangsbaum& baum = ZugangsbaumAbgeglichen();
    const Zugangsknoten* r = baum.Suchen(rahmen);
    ASSERT_NE(r, nullptr);
    // The client of 426 x 332 at (104, 64) from the lower left of a screen 1024 logical pixels high.
    EXPECT_EQ(r->grenzen, (Grenzen{208, 2 * (1024 - 64 - 332), 852, 664}));
    EXPECT_TRUE(baum.BildschirmBekannt());
    const Zugangsknoten* knopf = baum.Suchen(eins);
    // Eins lies at y 10 and is 30 high, so its upper edge is at 40, which is 292 below the
    // client's top and 584 in physical pixels. Bounds are x, y, width, height.
    EXPECT_EQ(knopf->grenzen, (Grenzen{40, 2 * (332 - 40), 180, 60})) << "in the client, from its top";
    baum.Durchlaufen([&](const Zugangsknoten& k) {
        if (k.name == "Uhrzeit") {
            // The piece's top of 344 lies above the client's height of 332, so y is -24: places
            // outside the client are not clipped.
            EXPECT_EQ(k.grenzen, (Grenzen{40, 2 * (332 - 344), 160, 28}));
        }
    });
}

} // namespace
