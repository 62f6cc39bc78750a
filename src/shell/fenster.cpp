// The clock's window procedure: one switch from message to handler.
#include "shell/fenster.h"

#include "basis/meldung.h"
#include "basis/uebersetzung.h"
#include "display/anzeige.h"
#include "display/rahmen3d.h"
#include "platform/host.h"
#include "platform/lesbar.h"
#include "platform/textmass.h"
#include "platform/uhr.h"
#include "shell/hilfeort.h"
#include "shell/layout.h"
#include "shell/nebenfenster.h"
#include "shell/programmzustand.h"
#include "shell/woche.h"
#include "shell/zaehler.h"

#include <cstdio>
#include <string>

ZeitStatus u{};
ZeitStatus v{};

namespace {

HWND hwndKnopfSchliessen;

// Where the live values stand in the layout.
Anzeigepunkte Wertpunkte() {
    const LayoutTabelle& l = Layout;
    return {l.ptTagWert,      l.ptTagArt,   l.ptDatumWert,    l.ptUhrzeitWert,   l.ptTarifName,
            l.ptTarifStunden, l.ptCityWert, l.ptRegion50Wert, l.ptRegion200Wert, l.ptFernWert};
}

// One refresh: computes the live values for the program clock's moment and draws them: all, or
// only those whose text differs from the refresh drawn last.
void Anzeigen(HWND hwnd, HPS hps, bool alle) {
    Anzeigestand& anzeige = Programm().anzeige;
    const Anzeigestand gezeigt = anzeige;
    anzeige = AnzeigeBerechnen(UhrJetzt(), gezeigt);
    u = anzeige.status;
    v = anzeige.status;
    UpdateAnz(hwnd, hps, anzeige, Wertpunkte(), alle ? nullptr : &gezeigt);
}

void Knoepfe(HWND hwnd) {
    const Rechteck& s = Innenlayout.knopfSchliessen;
    hwndKnopfSchliessen = WinCreateWindow(hwnd, WC_BUTTON,
                                          "Fenster schlie\xE1"
                                          "en",
                                          WS_VISIBLE | WS_SYNCPAINT | BS_PUSHBUTTON, s.x, s.y, s.cx, s.cy,
                                          hwnd, HWND_TOP, ID_SCHLIESSEN, nullptr, nullptr);
    WinSetFocus(HWND_DESKTOP, hwndKnopfSchliessen);
    const Rechteck& ueber = Innenlayout.knopfUeber;
    WinCreateWindow(hwnd, WC_BUTTON,
                    "\x9A"
                    "ber Zonaklok",
                    WS_VISIBLE | WS_SYNCPAINT | BS_PUSHBUTTON | BS_HELP, ueber.x, ueber.y, ueber.cx, ueber.cy,
                    hwnd, HWND_TOP, ID_UEBER, nullptr, nullptr);
}

void Malen(HWND hwnd) {
    SWP swp;
    WinQueryWindowPos(hwndAnwendung, &swp);
    RECTL aktualisieren;
    HPS hps = WinBeginPaint(hwnd, 0, &aktualisieren);
    GpiErase(hps);
    GpiSetBackMix(hps, BM_OVERPAINT);
    GpiSetBackColor(hps, CLR_PALEGRAY);
    GpiSetColor(hps, CLR_PALEGRAY);
    POINTL ecke{swp.cx, swp.cy};
    GpiBox(hps, DRO_FILL, &ecke, 0, 0);

    const InnenlayoutTabelle& i = Innenlayout;
    Rahmen3DKonvex(hps, i.rahmenZeit.x, i.rahmenZeit.y, i.rahmenZeit.cx, i.rahmenZeit.cy, 3);
    Rahmen3DKonkav(hps, i.rahmenTarif.x, i.rahmenTarif.y, i.rahmenTarif.cx, i.rahmenTarif.cy, 3);
    Rahmen3DKonkav(hps, i.rahmenZonen.x, i.rahmenZonen.y, i.rahmenZonen.cx, i.rahmenZonen.cy, 3);

    // The labels, reloaded at every paint.
    auto& beschriftungen = Programm().beschriftungen;
    for (ULONG k = 0; k < 10; ++k) WinLoadString(hab, 0, 900 + k, 64, beschriftungen[k]);
    const auto b = [&beschriftungen](ULONG id) { return beschriftungen[id - 900]; };
    GpiSetColor(hps, CLR_BLACK);
    TextAn(hps, Layout.ptTagText, b(901));
    TextAn(hps, Layout.ptTagDp, b(904));
    TextAn(hps, Layout.ptPfeil, b(905));
    TextAn(hps, Layout.ptDatumText, b(902));
    TextAn(hps, Layout.ptDatumDp, b(904));
    TextAn(hps, Layout.ptUhrzeitText, b(903));
    TextAn(hps, Layout.ptUhrzeitDp, b(904));
    TextAn(hps, Layout.ptCityText, b(906));
    TextAn(hps, Layout.ptRegion50Text, b(907));
    TextAn(hps, Layout.ptRegion200Text, b(908));
    TextAn(hps, Layout.ptFernText, b(909));
    GpiSetColor(hps, CLR_BLUE);
    TextAn(hps, Layout.ptLegende, b(900));

    Anzeigen(hwnd, hps, true);
    // A paint may have drawn only part of the live values (its clip), so the refresh after it
    // cannot rely on what was drawn before and draws them all.
    Programm().nachDemMalen = true;
    WinEndPaint(hps);
}

void Auffrischen(HWND hwnd) {
    HPS hps = WinGetPS(hwnd);
    Anzeigen(hwnd, hps, Programm().nachDemMalen);
    Programm().nachDemMalen = false;
    WinReleasePS(hps);
}

// A text without the blanks and the colon it begins with: the zones' lines start with their
// colon, which the label's name says.
std::string_view Wert(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == ':')) text.remove_prefix(1);
    return text;
}

// What the face shows, for screen readers (lesbar.h): each live value named by its label (the
// kind of day, the period and its hours by words of their own), the period and the kind of day
// said when they change; the legend as it stands.
void Vorlesen(HWND hwnd) {
    const Anzeigestand& a = Programm().anzeige;
    const auto& z = a.texte.tarifZeilen;
    char etiketten[10][64];
    for (ULONG k = 0; k < 10; ++k) WinLoadString(hab, 0, 900 + k, 64, etiketten[k]);
    const std::string tagArt = Fenstertext(Uebersetzt("Kind of day")),
                      tarif = Fenstertext(Uebersetzt("Tariff period")),
                      stunden = Fenstertext(Uebersetzt("Hours of the period"));
    const LayoutTabelle& l = Layout;
    const struct {
        std::string_view name, text;
        POINTL punkt;
        bool ansagen;
    } werte[] = {
        {etiketten[1], a.status.wotag, l.ptTagWert, false},
        {tagArt, a.texte.tagArtText, l.ptTagArt, true},
        {etiketten[2], a.status.datum, l.ptDatumWert, false},
        {etiketten[3], a.uhrzeitText, l.ptUhrzeitWert, false},
        {tarif, z[0], l.ptTarifName, true},
        {stunden, z[1], l.ptTarifStunden, false},
        {etiketten[0], etiketten[0], l.ptLegende, false},
        {etiketten[6], Wert(z[2]), l.ptCityWert, false},
        {etiketten[7], Wert(z[3]), l.ptRegion50Wert, false},
        {etiketten[8], Wert(z[4]), l.ptRegion200Wert, false},
        {etiketten[9], Wert(z[5]), l.ptFernWert, false},
    };
    // The labels beside the values, as they stand, so that a reader going line by line reads
    // "Uhrzeit 10:30:00"; the colons and the arrow are left to the eye.
    const struct {
        std::string_view text;
        POINTL punkt;
    } etikettOrte[] = {{etiketten[1], l.ptTagText},      {etiketten[2], l.ptDatumText},
                       {etiketten[3], l.ptUhrzeitText},  {etiketten[6], l.ptCityText},
                       {etiketten[7], l.ptRegion50Text}, {etiketten[8], l.ptRegion200Text},
                       {etiketten[9], l.ptFernText}};
    const LONG aufstieg = TextmassAufstieg(), abstieg = TextmassZellenhoehe() - aufstieg;
    const auto ort = [&](POINTL p, std::string_view text) {
        return RECTL{p.x, p.y - abstieg, p.x + TextmassBreite(text), p.y + aufstieg};
    };
    ULONG schluessel = 0;
    for (const auto& w : werte) {
        Lesestueck s;
        s.schluessel = ++schluessel;
        s.name = w.name;
        s.text = w.text;
        s.ort = ort(w.punkt, w.text);
        s.ansagen = w.ansagen;
        PlattformLesestueck(hwnd, s);
    }
    for (const auto& e : etikettOrte) {
        Lesestueck s;
        s.schluessel = ++schluessel;
        s.text = e.text;
        s.ort = ort(e.punkt, e.text);
        PlattformLesestueck(hwnd, s);
    }
}

// Ends the message loop; main then tears down frame, queue and anchor block once each.
void Schliessen(HWND hwnd) { WinPostMsg(hwnd, WM_QUIT, 0, 0); }

// The context menu at the pointer, or where a key asked for it (its first line highlighted), in
// the user's language. Code page 437 has no ellipsis: three full stops stand for it.
void MenueOeffnen(HWND hwnd, MPARAM mp1, bool taste) {
    const std::string zaehler = Fenstertext(Uebersetzt("Call meter ...")),
                      woche = Fenstertext(Uebersetzt("Week overview ...")),
                      ueber = Fenstertext(Uebersetzt("About Zonaklok")),
                      schliessen = Fenstertext(Uebersetzt("Close window"));
    const MENUITEM punkte[] = {
        {zaehler.c_str(), ID_ZAEHLER, 0},    {woche.c_str(), ID_WOCHE, 0},           {nullptr, 0, 0},
        {ueber.c_str(), ID_UEBER, MIA_HELP}, {schliessen.c_str(), ID_SCHLIESSEN, 0},
    };
    const LONG x = static_cast<SHORT>(SHORT1FROMMP(mp1)), y = static_cast<SHORT>(SHORT2FROMMP(mp1));
    WinPopupMenu(hwnd, hwnd, x, y, punkte, sizeof punkte / sizeof punkte[0], taste ? punkte[0].id : 0);
}

// The windows beside the clock; true if the command was one of them.
bool NebenfensterBefehl(USHORT id) {
    if (id == ID_ZAEHLER)
        ZaehlerOeffnen(Zone::City);
    else if (id == ID_WOCHE)
        WocheOeffnen(Zone::City);
    else
        return false;
    return true;
}

// Enter closes, on its press and on its release; the function keys act on their press. The other
// keys (Tab, Shift+F10) go on to the frame.
MRESULT Taste(HWND hwnd, MPARAM mp1, MPARAM mp2) {
    const USHORT flags = SHORT1FROMMP(mp1), vk = SHORT2FROMMP(mp2);
    if (!(flags & KC_VIRTUALKEY)) return 0;
    if (vk == VK_NEWLINE) {
        Schliessen(hwnd);
        return TRUE;
    }
    if (vk != VK_F1 && vk != VK_F2 && vk != VK_F3) return WinDefWindowProc(hwnd, WM_CHAR, mp1, mp2);
    if (flags & KC_KEYUP) return TRUE;
    if (vk == VK_F1) WinPostMsg(hwnd, WM_HELP, MPFROMSHORT(ID_UEBER), MPFROM2SHORT(CMDSRC_ACCELERATOR, 0));
    if (vk == VK_F2) NebenfensterBefehl(ID_ZAEHLER);
    if (vk == VK_F3) NebenfensterBefehl(ID_WOCHE);
    return TRUE;
}

} // namespace

const Anzeigestand& LetzteAnzeige() { return Programm().anzeige; }

void AnzeigeZuruecksetzen() {
    Programm().anzeige = Anzeigestand{};
    Programm().nachDemMalen = true;
    u = ZeitStatus{};
    v = ZeitStatus{};
}

MRESULT Fensterhauptfunktion(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    InnenlayoutWaehlen();
    switch (msg) {
    case WM_CREATE:
        // Started once here, not at every message: a busy window must not hold the clock back.
        PlattformSekundentakt(hwnd, ID_ZEITGEBER);
        Knoepfe(hwnd);
        return 0;
    case WM_COMMAND:
        // The menu's own windows; every other command closes, whatever its value or source.
        if (SHORT1FROMMP(mp2) != CMDSRC_MENU || !NebenfensterBefehl(SHORT1FROMMP(mp1))) Schliessen(hwnd);
        return 0;
    case WM_HELP: {
        void* start = HilfestartPacken(hwndRahmen);
        if (_beginthread(Start, nullptr, HILFE_STAPEL, start) < 0) HilfestartFreigeben(start);
        Knoepfe(hwnd);
        return 0;
    }
    case WM_PAINT: Malen(hwnd); return 0;
    case WM_TIMER:
        if (SHORT1FROMMP(mp1) == ID_ZEITGEBER) Auffrischen(hwnd);
        return 0;
    case WM_CHAR: return Taste(hwnd, mp1, mp2);
    case WM_BUTTON2DOWN: MenueOeffnen(hwnd, mp1, false); return 0;
    case WM_CONTEXTMENU: MenueOeffnen(hwnd, mp1, true); return 0;
    case WM_LESBAR: Vorlesen(hwnd); return TRUE;
    default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

namespace {

// One line on standard error when the help viewer cannot be started: the window goes on as
// before, but the user learns why nothing opened.
void StartFehlerMelden(APIRET fehler, const char* name) {
    const char* grund = fehler == ERROR_FILE_NOT_FOUND      ? Uebersetzt("not found")
                        : fehler == ERROR_NOT_ENOUGH_MEMORY ? Uebersetzt("not enough memory")
                                                            : Uebersetzt("not allowed to run it");
    // A long PATH would make a line of kilobytes: the first places say enough.
    constexpr std::size_t kOrteHoechstens = 8;
    const auto orte = PlattformProgrammOrte();
    std::string liste;
    for (std::size_t i = 0; i < orte.size() && i < kOrteHoechstens; ++i)
        liste += (i ? ", " : "") + Gekuerzt(orte[i]);
    if (orte.size() > kOrteHoechstens)
        liste += Einsetzen(Uebersetzt(" and %zu more"), orte.size() - kOrteHoechstens);
    // One call, so lines of two help threads do not mix.
    std::fprintf(stderr, Uebersetzt("zonaklok: cannot start the help viewer %s: %s (looked in: %s)\n"),
                 Gekuerzt(name).c_str(), grund, liste.c_str());
}

} // namespace

void Start(void* start) {
    {
        char fehlerName[128];
        RESULTCODES ergebnis;
        // The program name, then the argument string, then the empty string that ends the block.
        static constexpr char argumente[26] = "view.exe \0 Zonaklok.INF \0";
        // The program's environment, where the clock is, so the viewer opens beside it, and the
        // desktop's leave for the viewer to take the keyboard.
        const std::string umgebung = HilfeUmgebung(start);
        const APIRET fehler = DosExecPgm(fehlerName, sizeof fehlerName, EXEC_SYNC, argumente, umgebung.data(),
                                         &ergebnis, "view.exe");
        if (fehler != NO_ERROR) StartFehlerMelden(fehler, fehlerName);
    } // the environment freed before the thread ends
    _endthread();
}
