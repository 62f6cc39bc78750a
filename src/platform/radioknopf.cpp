// The radio button (WC_BUTTON with BS_AUTORADIOBUTTON): a sunken round mark and its label. A
// click (also BM_CLICK), the space bar or an arrow key checks it and unchecks the rest of its
// group; the owner hears of it through WM_CONTROL with BN_CLICKED.
#include "platform/kern.h"
#include "platform/zeichnen.h"

#include <algorithm>
#include <vector>

namespace {

constexpr LONG kMarke = 13;      // the round mark's width and height
constexpr LONG kTextAbstand = 6; // from the mark to the label

struct Radio final : Steuerdaten {
    bool markiert = false;
};

Radio& DatenVon(Fenster& knopf) {
    if (!knopf.daten) knopf.daten = std::make_unique<Radio>();
    return static_cast<Radio&>(*knopf.daten);
}

bool Gesperrt(const Fenster& f) { return (f.stil & WS_DISABLED) != 0; }

void Setzen(Fenstersystem& system, Fenster& knopf, bool markiert) {
    Radio& r = DatenVon(knopf);
    if (r.markiert == markiert) return;
    r.markiert = markiert;
    Ungueltig(system, knopf.hwnd);
}

// Checks knopf alone in its group.
void Allein(Fenstersystem& system, Fenster& knopf) {
    for (Fenster* f : RadioGruppe(system, knopf))
        if (f != &knopf) Setzen(system, *f, false);
    Setzen(system, knopf, true);
}

void Waehlen(Fenstersystem& system, Fenster& knopf) {
    Allein(system, knopf);
    if (knopf.besitzer)
        WinPostMsg(knopf.besitzer, WM_CONTROL, MPFROM2SHORT(static_cast<USHORT>(knopf.id), BN_CLICKED),
                   knopf.hwnd);
}

// The arrow keys walk the group, skipping disabled buttons, and check where they land.
void Weiter(Fenstersystem& system, Fenster& knopf, int schritt) {
    const std::vector<Fenster*> gruppe = RadioGruppe(system, knopf);
    const int n = static_cast<int>(gruppe.size());
    int i = 0;
    while (i < n && gruppe[static_cast<std::size_t>(i)] != &knopf) ++i;
    for (int k = 1; k < n; ++k) {
        Fenster* f = gruppe[static_cast<std::size_t>((i + k * schritt + n * n) % n)];
        if (Gesperrt(*f)) continue;
        WinSetFocus(HWND_DESKTOP, f->hwnd);
        Waehlen(system, *f);
        return;
    }
}

// The colour of a pixel of the round mark (row 0 at the top), or 0 for none: the sunken ring of
// the window system's bevel (zeichnen.h), dark above and to the left, white below and to the
// right, as if pressed into the panel.
LONG MarkenFarbe(int spalte, int zeile, bool markiert, bool gesperrt, bool gedrueckt) {
    const int dx = 2 * spalte - (kMarke - 1), dy = 2 * zeile - (kMarke - 1); // doubled offsets
    const int d2 = dx * dx + dy * dy;
    const int r = kMarke; // the doubled radius plus a half for the ring's outer edge
    if (d2 >= r * r) return 0;
    if (d2 >= (r - 2) * (r - 2)) return FasenFarbe(kRadioFase.baender[0], kRadioFase.relief, dx + dy < 0);
    if (markiert && d2 <= 5 * 5) return gesperrt ? CLR_DARKGRAY : CLR_BLACK;
    return gesperrt || gedrueckt ? CLR_PALEGRAY : kRadioFase.flaeche;
}

void Malen(Fenstersystem& system, Fenster& knopf) {
    const bool markiert = DatenVon(knopf).markiert, gesperrt = Gesperrt(knopf);
    HPS hps = WinBeginPaint(knopf.hwnd, 0, nullptr);
    FarbBox(hps, CLR_PALEGRAY, {0, 0}, {knopf.cx - 1, knopf.cy - 1});
    const LONG unten = (knopf.cy - kMarke) / 2;
    for (int zeile = 0; zeile < kMarke; ++zeile) {
        const LONG y = unten + kMarke - 1 - zeile;
        // Runs of one colour, drawn as one box each.
        for (int spalte = 0; spalte < kMarke;) {
            const LONG farbe = MarkenFarbe(spalte, zeile, markiert, gesperrt, knopf.gedrueckt);
            int ende = spalte + 1;
            while (ende < kMarke && MarkenFarbe(ende, zeile, markiert, gesperrt, knopf.gedrueckt) == farbe)
                ++ende;
            if (farbe != 0) FarbBox(hps, farbe, {spalte, y}, {ende - 1, y});
            spalte = ende;
        }
    }
    const Schrift& schrift = system.schrift;
    const int s = system.skala;
    const LONG aufstieg = (schrift.aufstieg + s - 1) / s, abstieg = (schrift.abstieg + s - 1) / s;
    POINTL p{kMarke + kTextAbstand, (knopf.cy - aufstieg - abstieg) / 2 + abstieg};
    GpiSetColor(hps, gesperrt ? CLR_DARKGRAY : CLR_BLACK);
    GpiSetBackMix(hps, BM_LEAVEALONE);
    GpiCharStringAt(hps, &p, static_cast<LONG>(knopf.text.size()), knopf.text.c_str());
    if (system.fokus == knopf.hwnd) {
        const LONG breite = TextBreite(schrift, s, knopf.text);
        Punktiert(hps, {p.x - 2, p.y - abstieg - 1},
                  {std::min(p.x + breite + 1, knopf.cx - 1), p.y + aufstieg});
    }
    WinEndPaint(hps);
}

MRESULT Taste(Fenstersystem& system, Fenster& knopf, ULONG msg, MPARAM mp1, MPARAM mp2) {
    const USHORT flags = SHORT1FROMMP(mp1), vk = SHORT2FROMMP(mp2);
    const bool los = (flags & KC_KEYUP) != 0;
    if (!(flags & KC_VIRTUALKEY) || Gesperrt(knopf)) return WinDefWindowProc(knopf.hwnd, msg, mp1, mp2);
    switch (vk) {
    case VK_SPACE:
        if (!los) {
            KnopfDruck(system, knopf, true);
        } else if (knopf.gedrueckt) {
            KnopfDruck(system, knopf, false);
            Waehlen(system, knopf);
        }
        return TRUE;
    // The arrows walk the group, down and right forward, up and left back.
    case VK_UP:
    case VK_LEFT:
    case VK_DOWN:
    case VK_RIGHT:
        if (!los) Weiter(system, knopf, vk == VK_DOWN || vk == VK_RIGHT ? 1 : -1);
        return TRUE;
    default: return WinDefWindowProc(knopf.hwnd, msg, mp1, mp2);
    }
}

} // namespace

bool IstRadio(const Fenster& f) { return f.klasse == WC_BUTTON && (f.stil & BS_TYP) == BS_AUTORADIOBUTTON; }

std::vector<Fenster*> RadioGruppe(Fenstersystem& system, const Fenster& knopf) {
    std::vector<Fenster*> gruppe;
    bool gefunden = false;
    for (auto& f : system.fenster) {
        if (f->eltern != knopf.eltern || !IstRadio(*f)) continue;
        if (f->stil & WS_GROUP) {
            if (gefunden) break;
            gruppe.clear();
        }
        gruppe.push_back(f.get());
        if (f.get() == &knopf) gefunden = true;
    }
    return gruppe;
}

MRESULT RadioknopfProzedur(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    Fenstersystem* system = SystemFallsGestartet();
    Fenster* knopf = system ? FensterSuchen(*system, hwnd) : nullptr;
    if (!knopf) return 0;
    switch (msg) {
    case WM_PAINT: Malen(*system, *knopf); return 0;
    case WM_BUTTON1DOWN:
    case WM_MOUSEMOVE:
    case WM_BUTTON1UP:
        if (msg == WM_BUTTON1DOWN && Gesperrt(*knopf)) return TRUE; // a disabled button takes no press
        if (KnopfMaus(*system, *knopf, msg, mp1) && !Gesperrt(*knopf)) Waehlen(*system, *knopf);
        return TRUE;
    case WM_CHAR: return Taste(*system, *knopf, msg, mp1, mp2);
    case BM_CLICK:
        if (!Gesperrt(*knopf)) Waehlen(*system, *knopf);
        return TRUE;
    case BM_QUERYCHECK: return DatenVon(*knopf).markiert ? 1 : 0;
    case BM_SETCHECK:
        if (SHORT1FROMMP(mp1))
            Allein(*system, *knopf);
        else
            Setzen(*system, *knopf, false);
        return TRUE;
    default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}
