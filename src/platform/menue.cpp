// The popup menu: a raised panel of lines drawn over its parent, chosen by mouse or keyboard.
// It holds the mouse and the keyboard focus while open, so a click anywhere else reaches it
// first and closes it.
#include "platform/kern.h"
#include "platform/lesbar.h"
#include "platform/zeichnen.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr LONG kRand = 2;         // black outline and one bevel line
constexpr LONG kEinzug = 12;      // from the panel's edge to the text
constexpr LONG kZeilenluft = 6;   // above and below the text of a line
constexpr LONG kTrennerHoehe = 8; // a separator's line

struct Zeile {
    std::string text; // empty: a separator
    USHORT id = 0;
    USHORT attribut = 0;
    bool Trenner() const { return text.empty(); }
};

struct Menue final : Steuerdaten {
    std::vector<Zeile> zeilen;
    int markiert = -1;
    HWND vorherFokus = 0;
    POINTL geoeffnetBei{0, 0};   // where the pointer was when the menu opened, in its coordinates
    bool bewegt = false;         // the pointer has moved since, so releasing the right button chooses
    bool tasteGedrueckt = false; // the menu saw the press of the key whose release chooses
};

struct Zellmass {
    LONG aufstieg, abstieg;
};

Zellmass Zelle(const Fenstersystem& system) {
    const int s = system.skala;
    return {(system.schrift.aufstieg + s - 1) / s, (system.schrift.abstieg + s - 1) / s};
}

LONG ZeilenHoehe(const Fenstersystem& system, const Zeile& zeile) {
    if (zeile.Trenner()) return kTrennerHoehe;
    const Zellmass z = Zelle(system);
    return z.aufstieg + z.abstieg + 2 * kZeilenluft;
}

Menue* DatenVon(Fenster& fenster) { return static_cast<Menue*>(fenster.daten.get()); }

// The line at a point of the menu, -1 for none (outside, on the frame, on a separator).
int ZeileBei(const Fenstersystem& system, const Fenster& fenster, const Menue& m, LONG x, LONG y) {
    if (x < kRand || x >= fenster.cx - kRand) return -1;
    LONG oben = fenster.cy - kRand; // the top of the next line, exclusive
    for (std::size_t i = 0; i < m.zeilen.size(); ++i) {
        const LONG h = ZeilenHoehe(system, m.zeilen[i]);
        if (y < oben && y >= oben - h) return m.zeilen[i].Trenner() ? -1 : static_cast<int>(i);
        oben -= h;
    }
    return -1;
}

void Malen(const Fenstersystem& system, const Fenster& fenster, const Menue& m) {
    HPS hps = WinBeginPaint(fenster.hwnd, 0, nullptr);
    const LONG r = fenster.cx - 1, o = fenster.cy - 1;
    FaseMalen(hps, {0, 0}, {r, o}, kMenueFase);
    GpiSetBackMix(hps, BM_LEAVEALONE);
    const Zellmass z = Zelle(system);
    LONG oben = fenster.cy - kRand;
    for (std::size_t i = 0; i < m.zeilen.size(); ++i) {
        const Zeile& zeile = m.zeilen[i];
        const LONG h = ZeilenHoehe(system, zeile);
        const LONG unten = oben - h;
        if (zeile.Trenner()) {
            const LONG mitte = unten + h / 2;
            FarbLinie(hps, CLR_DARKGRAY, {kRand + 3, mitte}, {r - kRand - 3, mitte});
            FarbLinie(hps, CLR_WHITE, {kRand + 3, mitte - 1}, {r - kRand - 3, mitte - 1});
        } else {
            const bool hell = static_cast<int>(i) == m.markiert;
            if (hell) FarbBox(hps, CLR_DARKBLUE, {kRand, unten}, {r - kRand, oben - 1});
            GpiSetColor(hps, hell ? CLR_WHITE : CLR_BLACK);
            POINTL p{kEinzug, unten + kZeilenluft + z.abstieg};
            GpiCharStringAt(hps, &p, static_cast<LONG>(zeile.text.size()), zeile.text.c_str());
        }
        oben = unten;
    }
    WinEndPaint(hps);
}

void Markieren(Fenstersystem& system, Fenster& fenster, Menue& m, int zeile) {
    if (m.markiert == zeile) return;
    m.markiert = zeile;
    Ungueltig(system, fenster.hwnd);
}

// The next line that is not a separator, in the direction schritt, wrapping round.
int Naechste(const Menue& m, int von, int schritt) {
    const int n = static_cast<int>(m.zeilen.size());
    int i = von;
    for (int k = 0; k < n; ++k) {
        i = i < 0 ? (schritt > 0 ? 0 : n - 1) : (i + schritt + n) % n;
        if (!m.zeilen[static_cast<std::size_t>(i)].Trenner()) return i;
    }
    return -1;
}

// Ends the menu: the choice (if any) goes to the owner, then the menu goes (WM_DESTROY below).
void Schliessen(const Fenster& fenster, const Menue& m, int wahl, bool maus) {
    if (wahl >= 0 && fenster.besitzer) {
        const Zeile& zeile = m.zeilen[static_cast<std::size_t>(wahl)];
        WinPostMsg(fenster.besitzer, (zeile.attribut & MIA_HELP) ? WM_HELP : WM_COMMAND,
                   MPFROMSHORT(zeile.id), MPFROM2SHORT(CMDSRC_MENU, maus ? 1 : 0));
    }
    WinDestroyWindow(fenster.hwnd); // fenster and m are gone from here on
}

// However the menu goes, it lets go of the mouse, gives the focus back (or, when its frame lost
// the keyboard, leaves the window before it as the frame's focus) and has its parent paint the
// place it covered.
void Aufraeumen(Fenstersystem& system, const Fenster& fenster, const Menue& m) {
    if (system.erfasst == fenster.hwnd) WinSetCapture(HWND_DESKTOP, 0);
    WinInvalidateRect(fenster.eltern, nullptr, TRUE);
    const Fenster* rahmen = RahmenVon(system, fenster.hwnd);
    if (system.fokus != fenster.hwnd && !(rahmen && rahmen->letzterFokus == fenster.hwnd)) return;
    const Fenster* vorher = FensterSuchen(system, m.vorherFokus);
    WinSetFocus(HWND_DESKTOP, vorher && !vorher->zerstoert ? vorher->hwnd : fenster.eltern);
}

MRESULT Taste(Fenstersystem& system, Fenster& fenster, Menue& m, MPARAM mp1, MPARAM mp2) {
    const USHORT flags = SHORT1FROMMP(mp1);
    if (!(flags & KC_VIRTUALKEY)) return TRUE;
    const USHORT vk = SHORT2FROMMP(mp2);
    const bool los = (flags & KC_KEYUP) != 0;
    switch (vk) {
    case VK_ESC:
        if (!los) Schliessen(fenster, m, -1, false);
        return TRUE;
    case VK_UP:
    case VK_DOWN:
        if (!los) Markieren(system, fenster, m, Naechste(m, m.markiert, vk == VK_DOWN ? 1 : -1));
        return TRUE;
    case VK_HOME:
    case VK_END:
        if (!los) Markieren(system, fenster, m, Naechste(m, -1, vk == VK_HOME ? 1 : -1));
        return TRUE;
    case VK_NEWLINE:
    case VK_ENTER:
    case VK_SPACE:
        // Chosen on the release: the release must not reach the window the focus goes back to
        // (Enter closes the clock).
        if (!los)
            m.tasteGedrueckt = true;
        else if (m.tasteGedrueckt && m.markiert >= 0)
            Schliessen(fenster, m, m.markiert, false);
        return TRUE;
    default: return TRUE; // nothing reaches the owner while the menu is open
    }
}

// The lines for screen readers (lesbar.h): each a menu item (key: its number from 1), the lit one
// with the focus.
void Beschreiben(const Fenstersystem& system, const Fenster& fenster, const Menue& m) {
    LONG oben = fenster.cy - kRand;
    for (std::size_t i = 0; i < m.zeilen.size(); ++i) {
        const Zeile& zeile = m.zeilen[i];
        const LONG h = ZeilenHoehe(system, zeile);
        Lesestueck s;
        s.schluessel = static_cast<ULONG>(i + 1);
        s.art = zeile.Trenner() ? Lesart::Trenner : Lesart::Menuepunkt;
        s.name = zeile.text;
        s.ort = {kRand, oben - h, fenster.cx - kRand, oben};
        s.fokus = static_cast<int>(i) == m.markiert;
        PlattformLesestueck(fenster.hwnd, s);
        oben -= h;
    }
}

// A screen reader's request for a line: lit, or chosen.
void Lesehandlung(Fenstersystem& system, Fenster& fenster, Menue& m, MPARAM mp1, MPARAM mp2) {
    const int zeile = static_cast<int>(mp1) - 1;
    if (zeile < 0 || zeile >= static_cast<int>(m.zeilen.size()) ||
        m.zeilen[static_cast<std::size_t>(zeile)].Trenner())
        return;
    if (mp2 == LH_AUSLOESEN)
        Schliessen(fenster, m, zeile, false);
    else
        Markieren(system, fenster, m, zeile);
}

MRESULT MenueProzedur(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    Fenstersystem* system = SystemFallsGestartet();
    Fenster* fenster = system ? FensterSuchen(*system, hwnd) : nullptr;
    Menue* m = fenster ? DatenVon(*fenster) : nullptr;
    if (!m) return WinDefWindowProc(hwnd, msg, mp1, mp2);
    const LONG x = static_cast<SHORT>(SHORT1FROMMP(mp1)), y = static_cast<SHORT>(SHORT2FROMMP(mp1));
    const bool innen = x >= 0 && y >= 0 && x < fenster->cx && y < fenster->cy;
    switch (msg) {
    case WM_PAINT: Malen(*system, *fenster, *m); return 0;
    case WM_MOUSEMOVE:
        if (x != m->geoeffnetBei.x || y != m->geoeffnetBei.y) m->bewegt = true;
        Markieren(*system, *fenster, *m, ZeileBei(*system, *fenster, *m, x, y));
        return TRUE;
    case WM_BUTTON1DOWN:
    case WM_BUTTON2DOWN:
        if (!innen)
            Schliessen(*fenster, *m, -1, true);
        else
            Markieren(*system, *fenster, *m, ZeileBei(*system, *fenster, *m, x, y));
        return TRUE;
    case WM_BUTTON1UP:
    case WM_BUTTON2UP: {
        // The right button chooses only after a drag: released where it opened the menu, it
        // would choose whatever line lies there.
        const int zeile = ZeileBei(*system, *fenster, *m, x, y);
        if (zeile >= 0 && (msg == WM_BUTTON1UP || m->bewegt)) Schliessen(*fenster, *m, zeile, true);
        return TRUE;
    }
    case WM_CHAR: return Taste(*system, *fenster, *m, mp1, mp2);
    case WM_SETFOCUS:
        // The keyboard went elsewhere: the menu it drove closes, as a click elsewhere closes it.
        if (!mp2) Schliessen(*fenster, *m, -1, false);
        return 0;
    case WM_DESTROY: Aufraeumen(*system, *fenster, *m); return 0;
    case WM_LESBAR: Beschreiben(*system, *fenster, *m); return TRUE;
    case WM_LESEHANDLUNG: Lesehandlung(*system, *fenster, *m, mp1, mp2); return 0;
    default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

void KlasseSicherstellen(Fenstersystem& system) {
    for (const Klasse& k : system.klassen)
        if (k.name == WC_MENU) return;
    system.klassen.push_back({WC_MENU, MenueProzedur, 0});
}

} // namespace

void MenuesSchliessen(Fenstersystem& system, HWND rahmen) {
    std::vector<HWND> menues;
    for (const auto& f : system.fenster)
        if (f->klasse == WC_MENU && !f->zerstoert &&
            RahmenVon(system, f->hwnd) == FensterSuchen(system, rahmen))
            menues.push_back(f->hwnd);
    for (HWND hwnd : menues)
        if (Fenster* f = FensterSuchen(system, hwnd); f && DatenVon(*f))
            Schliessen(*f, *DatenVon(*f), -1, false);
}

HWND WinPopupMenu(HWND hwndParent, HWND hwndOwner, LONG x, LONG y, const MENUITEM* items, ULONG count,
                  USHORT idItem) {
    Fenstersystem* system = SystemFallsGestartet();
    Fenster* eltern = system ? FensterSuchen(*system, hwndParent) : nullptr;
    if (!eltern || !items || count == 0) return 0;
    KlasseSicherstellen(*system);

    auto m = std::make_unique<Menue>();
    LONG breite = 0, hoehe = 2 * kRand;
    for (ULONG i = 0; i < count; ++i) {
        Zeile zeile{items[i].text ? items[i].text : "", items[i].id, items[i].afAttribute};
        breite = std::max(breite, TextBreite(system->schrift, system->skala, zeile.text));
        hoehe += ZeilenHoehe(*system, zeile);
        if (idItem != 0 && zeile.id == idItem && !zeile.Trenner() && m->markiert < 0)
            m->markiert = static_cast<int>(m->zeilen.size());
        m->zeilen.push_back(std::move(zeile));
    }
    breite += 2 * kEinzug;
    // The upper left corner at the point, then moved back inside the parent.
    const LONG mx = std::max<LONG>(0, std::min(x, eltern->cx - breite));
    const LONG my = std::max<LONG>(0, std::min(y - hoehe + 1, eltern->cy - hoehe));

    const HWND hwnd = WinCreateWindow(hwndParent, WC_MENU, "", 0, mx, my, breite, hoehe, hwndOwner, HWND_TOP,
                                      0, nullptr, nullptr);
    Fenster* fenster = FensterSuchen(*system, hwnd);
    if (!fenster) return 0;
    // The focus to give back: the frame's own, also while another frame has the keyboard.
    const Fenster* rahmen = RahmenVon(*system, hwndParent);
    m->vorherFokus =
        !rahmen || RahmenVon(*system, system->fokus) == rahmen ? system->fokus : rahmen->letzterFokus;
    m->geoeffnetBei = {x - mx, y - my};
    fenster->daten = std::move(m);
    fenster->stil |= WS_VISIBLE;
    Ungueltig(*system, hwnd);
    WinSetCapture(HWND_DESKTOP, hwnd);
    WinSetFocus(HWND_DESKTOP, hwnd);
    return hwnd;
}
