// The Wayland host's own decoration: where the pointer falls on it, its picture, drawn with the
// window system's painter in the bevelled grey of its buttons, and how it lies around the client
// area in a frame's buffers.
#include "platform/host_wayland_teile.h"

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

int WaylandDekoBreite(const WaylandZustand& z, const Nativ& n) {
    return n.eigeneDeko ? WaylandEinheiten(z, n, 2 * RAHMEN_RAND) : 0;
}

int WaylandDekoHoehe(const WaylandZustand& z, const Nativ& n) {
    return n.eigeneDeko ? WaylandEinheiten(z, n, 2 * RAHMEN_RAND + RAHMEN_TITEL) : 0;
}

void WaylandDekoAnpassen(WaylandZustand& z, Nativ& n) {
    if (n.breite > 0)
        xdg_surface_set_window_geometry(n.xdg, 0, 0, n.breite / n.pufferSkala, n.hoehe / n.pufferSkala);
    if (!n.eigeneDeko || !z.system || n.randX == 0) {
        WaylandDekoEntfernen(n);
        return;
    }
    const int s = z.system->skala;
    WaylandDekoMalen(n.deko.bild, z.system->schrift, s, n.breite / s, n.bild ? n.bild->titel : std::string(),
                     n.aktiv);
    n.deko.da = true;
    ++n.deko.stand;
}

void WaylandDekoEntfernen(Nativ& n) {
    n.deko.bild = {};
    n.deko.da = false;
}

void WaylandDekoFlaechen(const Nativ& n, Flaeche (&flaechen)[4]) {
    const int unten = n.hoehe - n.randX; // the bottom border is as thick as the sides
    flaechen[0] = {0, 0, n.breite, n.randY};
    flaechen[1] = {0, unten, n.breite, n.hoehe};
    flaechen[2] = {0, n.randY, n.randX, unten};
    flaechen[3] = {n.breite - n.randX, n.randY, n.breite, unten};
}

void WaylandDekoZeichnen(const Nativ& n, Puffer& p) {
    const Bildpuffer& bild = n.deko.bild;
    if (!n.deko.da || bild.breite != n.breite) return;
    Flaeche flaechen[4];
    WaylandDekoFlaechen(n, flaechen);
    // The picture's rows: the title bar's, its last beside the client, then the bottom border's.
    const int mitte = n.randY - 1, unten = flaechen[1].y0;
    for (const Flaeche& f : flaechen)
        for (int y = f.y0; y < f.y1; ++y) {
            const int quelle = y < n.randY ? y : y < unten ? mitte : mitte + 1 + (y - unten);
            if (quelle >= bild.hoehe) continue;
            for (int x = f.x0; x < f.x1; ++x)
                p.pixel[static_cast<std::size_t>(y) * n.breite + x] =
                    bild.pixel[static_cast<std::size_t>(quelle) * bild.breite + x] | kDeckend;
        }
    p.dekoStand = n.deko.stand;
}
