// The keyboard's way through a frame's controls: the Tab order in reading order, a radio group as
// one stop, and the keys that ask for the context menu.
#include "platform/kern.h"

#include <algorithm>
#include <utility>

namespace {

bool Bedienbar(Fenstersystem& system, const Fenster& f) {
    return !f.zerstoert && !(f.stil & WS_DISABLED) && Sichtbar(system, f);
}

bool ImRahmenVon(Fenstersystem& system, const Fenster& f, const Fenster& rahmen) {
    return RahmenVon(system, f.hwnd) == &rahmen;
}

// The stop standing for the radio group of knopf: the button with the focus, else the checked one,
// else the first that takes input.
Fenster* GruppenHalt(Fenstersystem& system, const Fenster& knopf) {
    Fenster* erster = nullptr;
    Fenster* markiert = nullptr;
    for (Fenster* f : RadioGruppe(system, knopf)) {
        if (!Bedienbar(system, *f)) continue;
        if (f->hwnd == system.fokus) return f;
        if (!erster) erster = f;
        if (!markiert && WinSendMsg(f->hwnd, BM_QUERYCHECK, 0, 0)) markiert = f;
    }
    return markiert ? markiert : erster;
}

// The focus moves on by schritt stops, wrapping round; from a window that is no stop (the
// client), forward to the first and back to the last.
void Weiter(Fenstersystem& system, const Fenster& rahmen, int schritt) {
    const std::vector<HWND> folge = Tabfolge(system, rahmen);
    if (folge.empty()) return;
    const auto n = static_cast<int>(folge.size());
    HWND halt = system.fokus;
    if (const Fenster* f = FensterSuchen(system, halt); f && IstRadio(*f))
        if (const Fenster* h = GruppenHalt(system, *f)) halt = h->hwnd;
    const auto stelle = std::find(folge.begin(), folge.end(), halt);
    const int neu = stelle == folge.end() ? (schritt > 0 ? 0 : n - 1)
                                          : (static_cast<int>(stelle - folge.begin()) + schritt + n) % n;
    WinSetFocus(HWND_DESKTOP, folge[static_cast<std::size_t>(neu)]);
}

// WM_CONTEXTMENU to the client, at the middle of the focus window.
void Kontextmenue(Fenstersystem& system, const Fenster& rahmen) {
    Fenster* anwendung = AnwendungVon(system, rahmen.hwnd);
    if (!anwendung) return;
    POINTL mitte{anwendung->cx / 2, anwendung->cy / 2};
    if (const Fenster* f = FensterSuchen(system, system.fokus);
        f && f != anwendung && ImRahmenVon(system, *f, rahmen)) {
        const POINTL p = ImRahmen(system, *f);
        mitte = {p.x + f->cx / 2, p.y + f->cy / 2};
    }
    WinSendMsg(anwendung->hwnd, WM_CONTEXTMENU,
               MPFROM2SHORT(static_cast<USHORT>(mitte.x), static_cast<USHORT>(mitte.y)), FALSE);
}

} // namespace

POINTL ImRahmen(Fenstersystem& system, const Fenster& fenster) {
    POINTL p{0, 0};
    for (const Fenster* f = &fenster;;) {
        const Fenster* eltern = FensterSuchen(system, f->eltern);
        if (!eltern || eltern->bild) break; // the client, whose corner is the origin, or a frame
        p.x += f->x;
        p.y += f->y;
        f = eltern;
    }
    return p;
}

std::vector<HWND> Tabfolge(Fenstersystem& system, const Fenster& rahmen) {
    struct Halt {
        HWND hwnd;
        LONG mitte, links; // the middle twice, from the bottom
    };
    std::vector<Halt> halte; // in the windows' order, which siblings in one place keep
    for (const auto& f : system.fenster) {
        if (f->klasse != WC_BUTTON || !Bedienbar(system, *f) || !ImRahmenVon(system, *f, rahmen)) continue;
        const Fenster* halt = IstRadio(*f) ? GruppenHalt(system, *f) : f.get();
        if (halt != f.get()) continue;
        const POINTL p = ImRahmen(system, *f);
        halte.push_back({f->hwnd, 2 * p.y + f->cy, p.x});
    }
    InLesefolge(halte, [](const Halt& h) { return std::pair{-h.mitte, h.links}; }); // y grows upward
    std::vector<HWND> folge;
    folge.reserve(halte.size());
    for (const Halt& h : halte) folge.push_back(h.hwnd);
    return folge;
}

bool RahmenTaste(Fenstersystem& system, Fenster& rahmen, MPARAM mp1, MPARAM mp2) {
    const USHORT flags = SHORT1FROMMP(mp1), vk = SHORT2FROMMP(mp2);
    if (!(flags & KC_VIRTUALKEY)) return false;
    const bool umschalt = flags & KC_SHIFT, los = flags & KC_KEYUP;
    const bool andere = flags & (KC_CTRL | KC_ALT);
    if (vk == VK_TAB && !andere) {
        if (!los) Weiter(system, rahmen, umschalt ? -1 : 1);
        return true;
    }
    if ((vk == VK_F10 && umschalt && !andere) || vk == VK_KONTEXTMENUE) {
        if (!los) Kontextmenue(system, rahmen);
        return true;
    }
    return false;
}
