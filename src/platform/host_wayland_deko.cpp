// The Wayland host's own decoration: where the pointer falls on it, its picture, drawn with the
// window system's painter in the bevelled grey of its buttons, and the four subsurfaces that show
// it around a frame.
#include "platform/host_wayland_teile.h"

#include <algorithm>
#include <climits>
#include <sys/mman.h>
#include <unistd.h>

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

namespace {

void DekoAltFreigeben(Deko& alt) {
    for (Dekostueck& d : alt.stuecke)
        if (d.buffer) wl_buffer_destroy(d.buffer);
    if (alt.speicher) munmap(alt.speicher, alt.groesse);
}

} // namespace

void WaylandDekoAnpassen(WaylandZustand& z, Nativ& n) {
    if (!n.eigeneDeko || !z.system || n.breite < z.system->skala || n.hoehe < z.system->skala) {
        WaylandDekoEntfernen(z, n);
        if (n.breite > 0)
            xdg_surface_set_window_geometry(n.xdg, 0, 0, n.breite / n.pufferSkala, n.hoehe / n.pufferSkala);
        return;
    }
    const int s = z.system->skala;
    const LONG cx = n.breite / s, cy = n.hoehe / s, r = RAHMEN_RAND, t = RAHMEN_TITEL, w = cx + 2 * r;
    Bildpuffer bild;
    WaylandDekoMalen(bild, z.system->schrift, s, w, n.bild ? n.bild->titel : std::string(), n.aktiv);
    // The sides keep their surfaces; their pictures are made anew.
    Deko alt = n.deko;
    auto& st = n.deko.stuecke;
    st[kDekoOben] = {nullptr, nullptr, nullptr, -r, -r - t, w, r + t};
    st[kDekoUnten] = {nullptr, nullptr, nullptr, -r, cy, w, r};
    st[kDekoLinks] = {nullptr, nullptr, nullptr, -r, 0, r, cy};
    st[kDekoRechts] = {nullptr, nullptr, nullptr, cx, 0, r, cy};
    n.deko.speicher = nullptr;
    n.deko.da = false;
    for (int i = 0; i < kDekoStuecke; ++i) {
        st[i].flaeche = alt.stuecke[i].flaeche;
        st[i].unter = alt.stuecke[i].unter;
    }
    std::size_t groesse = 0;
    for (const Dekostueck& d : st)
        groesse += static_cast<std::size_t>(d.breite) * s * static_cast<std::size_t>(d.hoehe) * s * 4;
    const int fd = groesse > 0 && groesse <= INT32_MAX ? memfd_create("zonaklok-deko", MFD_CLOEXEC) : -1;
    void* speicher = MAP_FAILED;
    if (fd >= 0 && ftruncate(fd, static_cast<off_t>(groesse)) == 0)
        speicher = mmap(nullptr, groesse, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (speicher == MAP_FAILED) {
        if (fd >= 0) close(fd);
        DekoAltFreigeben(alt);
        return; // the window goes on undecorated
    }
    wl_shm_pool* pool = wl_shm_create_pool(z.shm, fd, static_cast<int32_t>(groesse));
    close(fd);
    std::size_t versatz = 0;
    const int zeileMitte = static_cast<int>((r + t) * s) - 1; // the last title row: the sides
    for (int i = 0; i < kDekoStuecke; ++i) {
        Dekostueck& d = st[i];
        const int pb = static_cast<int>(d.breite * s), ph = static_cast<int>(d.hoehe * s);
        auto* pixel = reinterpret_cast<std::uint32_t*>(static_cast<char*>(speicher) + versatz);
        const int spalte = i == kDekoRechts ? bild.breite - pb : 0;
        for (int y = 0; y < ph; ++y) {
            const int quelle = i == kDekoOben ? y : i == kDekoUnten ? zeileMitte + 1 + y : zeileMitte;
            for (int x = 0; x < pb; ++x) pixel[y * pb + x] = bild.At(spalte + x, quelle) | kDeckend;
        }
        d.buffer = wl_shm_pool_create_buffer(pool, static_cast<int32_t>(versatz), pb, ph, pb * 4,
                                             WL_SHM_FORMAT_XRGB8888);
        versatz += static_cast<std::size_t>(pb) * ph * 4;
        if (!d.flaeche) {
            d.flaeche = wl_compositor_create_surface(z.compositor);
            d.unter = wl_subcompositor_get_subsurface(z.subCompositor, d.flaeche, n.flaeche);
        }
        if (z.compositorVersion >= 3) wl_surface_set_buffer_scale(d.flaeche, n.pufferSkala);
        wl_subsurface_set_position(d.unter, WaylandEinheiten(z, n, d.x), WaylandEinheiten(z, n, d.y));
        wl_surface_attach(d.flaeche, d.buffer, 0, 0);
        wl_surface_damage(d.flaeche, 0, 0, INT32_MAX, INT32_MAX);
        wl_surface_commit(d.flaeche); // shown with the frame surface's next commit
    }
    wl_shm_pool_destroy(pool);
    n.deko.speicher = speicher;
    n.deko.groesse = groesse;
    n.deko.da = true;
    xdg_surface_set_window_geometry(n.xdg, -WaylandEinheiten(z, n, r), -WaylandEinheiten(z, n, r + t),
                                    WaylandEinheiten(z, n, w), WaylandEinheiten(z, n, cy + 2 * r + t));
    // The pictures shown so far are replaced at that commit: the compositor keeps what it shows
    // until then.
    DekoAltFreigeben(alt);
}

void WaylandDekoEntfernen(WaylandZustand& z, Nativ& n) {
    for (Dekostueck& d : n.deko.stuecke) {
        if (d.unter) wl_subsurface_destroy(d.unter);
        if (d.flaeche) wl_surface_destroy(d.flaeche);
    }
    DekoAltFreigeben(n.deko);
    n.deko = {};
    if (z.zeigerDeko == &n) z.zeigerDeko = nullptr;
}

Nativ* WaylandDekoSuchen(WaylandZustand& z, wl_surface* flaeche, int& stueck) {
    for (auto& n : z.fenster)
        for (int i = 0; i < kDekoStuecke; ++i)
            if (flaeche && n->deko.stuecke[i].flaeche == flaeche) {
                stueck = i;
                return n.get();
            }
    return nullptr;
}
