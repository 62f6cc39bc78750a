// The Wayland host's own decoration: where the pointer falls on it, and its picture, drawn with
// the window system's painter in the bevelled grey of its buttons.
#include "platform/host_wayland.h"

#include <algorithm>

namespace {

constexpr LONG kRand = RAHMEN_RAND, kTitel = RAHMEN_TITEL;
// The close button: a square inside the title bar, kKnopfAbstand from its top, bottom and right.
constexpr LONG kKnopfAbstand = 3;
constexpr LONG kKnopfSeite = kTitel - 2 * kKnopfAbstand;

// Lines and bevels in the painter's coordinates (origin lower left) of a picture hoehe high, given
// from the upper left as the decoration's own coordinates are.
struct Maler {
    Zeichenziel ziel;
    LONG hoehe = 0;
    void Linie(LONG x0, LONG y0, LONG x1, LONG y1, LONG farbe) const {
        LinieZiehen(ziel, {x0, hoehe - 1 - y0}, {x1, hoehe - 1 - y1}, FarbeRgb(farbe));
    }
    void FaseMalen(LONG links, LONG oben, LONG rechts, LONG unten, const Fase& fase) const {
        FaseZeichnen(ziel, {links, hoehe - 1 - unten}, {rechts, hoehe - 1 - oben}, fase);
    }
};

} // namespace

DekoRechteck WaylandDekoKnopf(LONG breite) {
    const LONG rechts = breite - 1 - kRand - kKnopfAbstand, oben = kRand + kKnopfAbstand;
    return {rechts - kKnopfSeite + 1, oben, rechts, oben + kKnopfSeite - 1};
}

DekoTreffer WaylandDekoTreffer(LONG breite, LONG hoehe, LONG x, LONG y, bool veraenderbar) {
    if (x < 0 || y < 0 || x >= breite || y >= hoehe) return {};
    if (veraenderbar) {
        std::uint32_t kanten = 0;
        const bool links = x < kRand, rechts = x >= breite - kRand, oben = y < kRand,
                   unten = y >= hoehe - kRand;
        if (links || rechts) {
            kanten |= links ? kKanteLinks : kKanteRechts;
            if (y < kDekoEcke) kanten |= kKanteOben;
            if (y >= hoehe - kDekoEcke) kanten |= kKanteUnten;
        }
        if (oben || unten) {
            kanten |= oben ? kKanteOben : kKanteUnten;
            if (x < kDekoEcke) kanten |= kKanteLinks;
            if (x >= breite - kDekoEcke) kanten |= kKanteRechts;
        }
        if (kanten) return {DekoTeil::Rand, kanten};
    }
    const DekoRechteck knopf = WaylandDekoKnopf(breite);
    if (x >= knopf.links && x <= knopf.rechts && y >= knopf.oben && y <= knopf.unten)
        return {DekoTeil::Schliessen, 0};
    if (y < kRand + kTitel) return {DekoTeil::Titel, 0};
    return {};
}

void WaylandDekoMalen(Bildpuffer& bild, const Schrift& schrift, int skala, LONG breite,
                      std::string_view titel, bool aktiv) {
    const LONG hoehe = 2 * kRand + kTitel;
    bild.Anlegen(static_cast<int>(breite * skala), static_cast<int>(hoehe * skala), FarbeRgb(CLR_PALEGRAY));
    const Maler m{{&bild, skala, 0, 0, breite, hoehe}, hoehe};
    const LONG r = breite - 1, u = hoehe - 1;
    // The outer edge as the viewer's scroll bar buttons, the title bar a raised panel.
    m.FaseMalen(0, 0, r, u, kLeistenFase);
    m.FaseMalen(kRand, kRand, r - kRand, kRand + kTitel - 1, Tafel(Relief::Erhaben, 1));

    // The close button, raised like the menu's panel, with its cross.
    const DekoRechteck k = WaylandDekoKnopf(breite);
    m.FaseMalen(k.links, k.oben, k.rechts, k.unten, kMenueFase);
    const LONG innen = 4;
    for (LONG d = 0; d <= 1; ++d) {
        m.Linie(k.links + innen + d, k.oben + innen, k.rechts - innen + d, k.unten - innen, CLR_BLACK);
        m.Linie(k.links + innen + d, k.unten - innen, k.rechts - innen + d, k.oben + innen, CLR_BLACK);
    }

    // The title, centred where it fits between the left edge and the button, else cut at the
    // button; grey while another window has the keyboard.
    const LONG links = kRand + 4, bis = k.links - 4;
    const LONG platz = bis - links;
    if (platz <= 0) return;
    const LONG textBreite = TextBreite(schrift, skala, titel);
    const LONG aufstieg = (schrift.aufstieg + skala - 1) / skala,
               abstieg = (schrift.abstieg + skala - 1) / skala;
    const Zeichenziel feld{&bild, skala, links, hoehe - kRand - kTitel, platz, kTitel};
    const POINTL p{std::max<LONG>(0, (platz - textBreite) / 2), (kTitel - aufstieg - abstieg) / 2 + abstieg};
    TextZeichnen(feld, schrift, p, titel, FarbeRgb(aktiv ? CLR_BLACK : CLR_DARKGRAY), nullptr);
}
