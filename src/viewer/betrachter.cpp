// The viewer's window procedure: the page with its headings, scrolling by keys and wheel, closing.
#include "betrachter.h"

#include "cp437.h"
#include "satz.h"
#include "textmass.h"

#include <algorithm>

namespace {

const char* const kKlasse = "Buchfenster";

// The client area, in logical pixels.
constexpr LONG kBreite = 640;
constexpr LONG kHoehe = 720;
constexpr LONG kRand = 16;      // left and right of the text column
constexpr LONG kRandOben = 10;  // above it
constexpr LONG kLeiste = 44;    // the strip with the button at the bottom
constexpr LONG kKnopfBreite = 110;
constexpr LONG kKnopfHoehe = 28;
constexpr LONG kBalken = 5;     // the scroll bar at the right edge
constexpr int kZeilenabstand = 3; // between two lines' cells
constexpr int kRadZeilen = 3;     // lines per notch of the mouse wheel

// The one window of this program and what it shows.
struct Ansicht {
    HAB hab = 0;
    HMQ hmq = 0;
    HWND anwendung = 0;
    Buch buch;
    std::string titel; // code page 437
    Zeichenbreiten breiten{};
    int zeilenhoehe = 0;
    int aufstieg = 0;
    LONG cx = kBreite, cy = kHoehe;
    Satz satz;
    int satzBreite = -1; // the column width the book was set for
    int versatz = 0;
};
Ansicht ansicht;

LONG SpalteLinks() { return kRand; }
LONG SpalteRechts(LONG cx) { return cx - kRand - kBalken; }
LONG SpalteOben(LONG cy) { return cy - kRandOben; }
LONG SpalteUnten() { return kLeiste + kRandOben; }

void Groesse(LONG& cx, LONG& cy) {
    SWP swp{};
    WinQueryWindowPos(ansicht.anwendung, &swp);
    cx = swp.cx;
    cy = swp.cy;
}

// Sets the book again when the column's width has changed.
const Satz& Gesetzt(LONG cx) {
    const int breite = std::max<LONG>(1, SpalteRechts(cx) - SpalteLinks());
    if (breite != ansicht.satzBreite) {
        ansicht.satz = BuchSetzen(ansicht.buch, breite, ansicht.zeilenhoehe, ansicht.breiten);
        ansicht.satzBreite = breite;
    }
    return ansicht.satz;
}

Bildlauf Lauf(LONG cx, LONG cy) {
    const int sicht = std::max<LONG>(0, SpalteOben(cy) - SpalteUnten());
    const int zeile = ansicht.zeilenhoehe;
    return {ansicht.versatz, std::max(0, Gesetzt(cx).hoehe - sicht), zeile, std::max(zeile, sicht - zeile)};
}

void Rollen(HWND hwnd, int neu) {
    LONG cx, cy;
    Groesse(cx, cy);
    neu = std::clamp(neu, 0, Lauf(cx, cy).hoechstens);
    if (neu == ansicht.versatz) return;
    ansicht.versatz = neu;
    WinInvalidateRect(hwnd, nullptr, FALSE);
}

void Text(HPS hps, LONG x, LONG y, const std::string& text) {
    POINTL p{x, y};
    GpiCharStringAt(hps, &p, static_cast<LONG>(text.size()), text.c_str());
}

void Box(HPS hps, LONG x0, LONG y0, LONG x1, LONG y1, LONG farbe) {
    GpiSetColor(hps, farbe);
    POINTL a{x0, y0}, b{x1, y1};
    GpiMove(hps, &a);
    GpiBox(hps, DRO_FILL, &b, 0, 0);
}

void Linie(HPS hps, LONG x0, LONG y0, LONG x1, LONG y1, LONG farbe) {
    GpiSetColor(hps, farbe);
    POINTL a{x0, y0}, b{x1, y1};
    GpiMove(hps, &a);
    GpiLine(hps, &b);
}

// One line of the book; top is the upper edge of its cell in window coordinates.
void ZeileMalen(HPS hps, const Satzzeile& zeile, LONG oben) {
    const LONG x = SpalteLinks() + zeile.x;
    const LONG grund = oben - 1 - ansicht.aufstieg;
    switch (zeile.art) {
    case Blockart::Ueberschrift:
    case Blockart::Unterueberschrift:
        // One face at one size: headings stand out by colour and by a second print one pixel over.
        GpiSetColor(hps, CLR_DARKBLUE);
        Text(hps, x, grund, zeile.text);
        Text(hps, x + 1, grund, zeile.text);
        return;
    case Blockart::Punkt:
        if (zeile.ersteZeile) {
            const LONG mitte = SpalteLinks() + zeile.x / 2;
            Box(hps, mitte - 2, grund + 2, mitte + 1, grund + 5, CLR_DARKBLUE);
        }
        break;
    case Blockart::Absatz:
    case Blockart::Fest: break;
    }
    GpiSetColor(hps, CLR_BLACK);
    Text(hps, x, grund, zeile.text);
}

void Bildlaufleiste(HPS hps, LONG cx, LONG cy, const Bildlauf& lauf) {
    if (lauf.hoechstens == 0) return;
    const LONG oben = SpalteOben(cy), unten = SpalteUnten();
    const LONG sicht = oben - unten;
    const LONG gesamt = sicht + lauf.hoechstens;
    const LONG griff = std::max<LONG>(16, sicht * sicht / gesamt);
    const LONG griffOben = oben - (sicht - griff) * lauf.versatz / lauf.hoechstens;
    const LONG x1 = cx - kRand / 2, x0 = x1 - kBalken + 1;
    Box(hps, x0, unten, x1, oben, CLR_PALEGRAY);
    Box(hps, x0, griffOben - griff + 1, x1, griffOben, CLR_DARKGRAY);
}

void Malen(HWND hwnd) {
    LONG cx, cy;
    Groesse(cx, cy);
    HPS hps = WinBeginPaint(hwnd, 0, nullptr);
    GpiErase(hps);
    Box(hps, 0, 0, cx - 1, kLeiste - 1, CLR_PALEGRAY);
    Linie(hps, 0, kLeiste - 1, cx - 1, kLeiste - 1, CLR_DARKGRAY);

    const Bildlauf lauf = Lauf(cx, cy);
    const Satz& satz = Gesetzt(cx);
    const LONG oben = SpalteOben(cy) + lauf.versatz;
    // Only whole lines: a cell cut by the strip below would show half a line of text.
    for (const Satzzeile& zeile : satz.zeilen) {
        const LONG zeileOben = oben - zeile.oben;
        if (zeileOben - ansicht.zeilenhoehe < SpalteUnten()) break;
        if (zeileOben <= cy + ansicht.zeilenhoehe) ZeileMalen(hps, zeile, zeileOben);
    }
    for (int linie : satz.linien) {
        const LONG y = oben - linie;
        if (y >= SpalteUnten() && y < cy)
            Linie(hps, SpalteLinks(), y, SpalteRechts(cx) - 1, y, CLR_DARKBLUE);
    }
    Bildlaufleiste(hps, cx, cy, lauf);
    WinEndPaint(hps);
}

void Taste(HWND hwnd, MPARAM mp1, MPARAM mp2) {
    const USHORT flags = SHORT1FROMMP(mp1);
    if (!(flags & KC_VIRTUALKEY) || (flags & KC_KEYUP)) return;
    LONG cx, cy;
    Groesse(cx, cy);
    const Bildlauf lauf = Lauf(cx, cy);
    switch (SHORT2FROMMP(mp2)) {
    case VK_ESC: WinPostMsg(hwnd, WM_QUIT, 0, 0); break;
    case VK_UP: Rollen(hwnd, lauf.versatz - lauf.zeile); break;
    case VK_DOWN: Rollen(hwnd, lauf.versatz + lauf.zeile); break;
    case VK_PAGEUP: Rollen(hwnd, lauf.versatz - lauf.seite); break;
    case VK_PAGEDOWN: Rollen(hwnd, lauf.versatz + lauf.seite); break;
    case VK_HOME: Rollen(hwnd, 0); break;
    case VK_END: Rollen(hwnd, lauf.hoechstens); break;
    default: break;
    }
}

// The wheel: each notch is one SB_LINEUP or SB_LINEDOWN.
void Rad(HWND hwnd, MPARAM mp2) {
    const int schritt = kRadZeilen * ansicht.zeilenhoehe;
    switch (SHORT2FROMMP(mp2)) {
    case SB_LINEUP: Rollen(hwnd, ansicht.versatz - schritt); break;
    case SB_LINEDOWN: Rollen(hwnd, ansicht.versatz + schritt); break;
    default: break;
    }
}

void Knopf(HWND hwnd) {
    WinCreateWindow(hwnd, WC_BUTTON, "Schlie\xE1" "en", WS_VISIBLE | BS_PUSHBUTTON,
                    ansicht.cx - kRand - kKnopfBreite, (kLeiste - kKnopfHoehe) / 2, kKnopfBreite,
                    kKnopfHoehe, hwnd, HWND_TOP, ID_BUCH_SCHLIESSEN, nullptr, nullptr);
}

void Messen() {
    for (int c = 0; c < 256; ++c) ansicht.breiten[c] = TextmassBreite(std::string(1, static_cast<char>(c)));
    ansicht.aufstieg = TextmassAufstieg();
    ansicht.zeilenhoehe = TextmassZellenhoehe() + kZeilenabstand;
}

} // namespace

MRESULT Buchfensterfunktion(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
    case WM_CREATE: Knopf(hwnd); return 0;
    case WM_PAINT: Malen(hwnd); return 0;
    case WM_CHAR: Taste(hwnd, mp1, mp2); return 0;
    case WM_VSCROLL: Rad(hwnd, mp2); return 0;
    case WM_COMMAND: WinPostMsg(hwnd, WM_QUIT, 0, 0); return 0;
    default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

HWND BetrachterOeffnen(const Buch& buch) {
    ansicht = {};
    ansicht.hab = WinInitialize(0);
    if (!ansicht.hab) return 0;
    ansicht.hmq = WinCreateMsgQueue(ansicht.hab, 0);
    ansicht.buch = buch;
    ansicht.titel = Utf8ZuCp437(buch.titel);
    Messen();
    const LONG bildschirmCx = WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN);
    const LONG bildschirmCy = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
    ansicht.cx = std::min(kBreite, bildschirmCx - 2 * RAHMEN_RAND);
    ansicht.cy = std::min(kHoehe, bildschirmCy - 2 * RAHMEN_RAND - RAHMEN_TITEL);
    WinRegisterClass(ansicht.hab, kKlasse, Buchfensterfunktion, CS_SIZEREDRAW, 0);
    const HWND rahmen = WinCreateStdWindow(HWND_DESKTOP, 0, FCF_TITLEBAR | FCF_DLGBORDER, kKlasse,
                                           ansicht.titel.c_str(), 0, 0, 0, &ansicht.anwendung);
    if (!rahmen) {
        BetrachterSchliessen(0);
        return 0;
    }
    const LONG rahmenCx = ansicht.cx + 2 * RAHMEN_RAND;
    const LONG rahmenCy = ansicht.cy + 2 * RAHMEN_RAND + RAHMEN_TITEL;
    WinSetWindowPos(rahmen, HWND_TOP, (bildschirmCx - rahmenCx) / 2, (bildschirmCy - rahmenCy) / 2,
                    rahmenCx, rahmenCy, SWP_SIZE | SWP_MOVE | SWP_SHOW | SWP_ACTIVATE);
    // The keys scroll the text, so they go to the text window rather than to the button.
    WinSetFocus(HWND_DESKTOP, ansicht.anwendung);
    return rahmen;
}

void BetrachterLaufen(HWND rahmen) {
    QMSG nachricht;
    while (WinGetMsg(ansicht.hab, &nachricht, 0, 0, 0)) WinDispatchMsg(ansicht.hab, &nachricht);
    BetrachterSchliessen(rahmen);
}

void BetrachterSchliessen(HWND rahmen) {
    if (rahmen) WinDestroyWindow(rahmen);
    if (ansicht.hmq) WinDestroyMsgQueue(ansicht.hmq);
    if (ansicht.hab) WinTerminate(ansicht.hab);
    ansicht = {};
}

Bildlauf BetrachterBildlauf() {
    LONG cx, cy;
    Groesse(cx, cy);
    return Lauf(cx, cy);
}
