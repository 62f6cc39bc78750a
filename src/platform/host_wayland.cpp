// The Wayland host: each frame is an xdg toplevel shown from two wl_shm buffers, decorated by the
// compositor where it offers to (xdg-decoration), else by the host's own title bar and border
// (drawn into the same buffers around the client area). Built as the module zk_host_wayland.so
// (kern.h).
//
// What it does:
//  [x] Frames as xdg toplevels, fixed size or resizable (min/max size), title, app id, close;
//      the own decoration moves, resizes and closes the window and opens the window menu.
//  [x] Two buffers in shared memory, only the changed pixels damaged; buffer scale where it
//      matches the output's, else the compositor scales.
//  [x] Keys through xkbcommon with the client's own key repetition; left and right button, the
//      wheel (notches or continuous motion), the pointer picture from the cursor theme.
//  [x] The keyboard as the compositor gives it (wl_keyboard.enter/leave), requests for it and
//      tokens for started programs (xdg_activation_v1, XDG_ACTIVATION_TOKEN).
//  [x] Input waits in a backlog while the queue is full; nothing is read meanwhile.
// What it cannot:
//  [x] The work area: the largest window the compositor lets lie on its output
//      (configure_bounds), else the output less a panel's height; a resizable window larger than
//      that is made to fit it before it is first shown.
//  [ ] Place a window: the compositor does (the frame's position is not used).
//  [ ] Fractional scale, several outputs' scales (the first output's counts), output changes at
//      run time; input methods, the clipboard, the middle button.
//
// Its state is one WaylandZustand (host_wayland_teile.h), which every listener reaches through
// its data; this file holds the connection, the frames with their buffers and activation, and
// the parts that stand alone have files of their own: the outputs, the seat, the decoration.
#include "platform/host_wayland_teile.h"

#include "basis/cp437.h"
#include "basis/meldung.h"
#include "basis/uebersetzung.h"
#include "platform/host.h"
#include "platform/kern.h"
#include "platform/uhr.h"

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <climits>
#include <cmath>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <poll.h>
#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

// ---- Translations -------------------------------------------------------------------------------

namespace {

// One wheel notch in the continuous units of wl_pointer.axis.
constexpr double kEinheitenJeRaste = 10.0;

} // namespace

POINTL WaylandMausPunkt(double x, double y, int pufferSkala, int skala, LONG cy) {
    const double faktor = static_cast<double>(pufferSkala) / skala;
    return {static_cast<LONG>(std::floor(x * faktor)), cy - 1 - static_cast<LONG>(std::floor(y * faktor))};
}

int WaylandRadSchritte(WaylandRad& rad) {
    int schritte = 0;
    if (rad.gezaehlt) {
        schritte = rad.notches;
        rad.bewegung = 0;
    } else {
        schritte = static_cast<int>(std::trunc(rad.bewegung / kEinheitenJeRaste));
        rad.bewegung -= schritte * kEinheitenJeRaste;
    }
    rad.notches = 0;
    rad.gezaehlt = false;
    return -schritte; // the compositor counts toward the user
}

USHORT WaylandUmschalter(bool shift, bool ctrl, bool alt) {
    return static_cast<USHORT>((shift ? KC_SHIFT : 0) | (ctrl ? KC_CTRL : 0) | (alt ? KC_ALT : 0));
}

int WaylandPufferSkala(int skala, int ausgabeSkala) { return skala == ausgabeSkala ? skala : 1; }

namespace {

void Zustellen(Fenstersystem& system, const WaylandEingabe& e) {
    switch (e.art) {
    case WaylandEingabe::Art::Taste:
        if (!e.losgelassen && e.stempel) system.eingabeStempel = e.stempel;
        EingabeTaste(system, e.rahmen, e.vk, e.zeichen, e.losgelassen, e.umschalter,
                     e.mitHerkunft ? &e.herkunft : nullptr);
        break;
    case WaylandEingabe::Art::Fokus: EingabeFokus(system, e.rahmen, e.erhalten); break;
    case WaylandEingabe::Art::Maus:
        if ((e.maus == Mausart::Druecken || e.maus == Mausart::RechtsDruecken) && e.stempel)
            system.eingabeStempel = e.stempel;
        EingabeMaus(system, e.rahmen, e.maus, e.x, e.y);
        break;
    case WaylandEingabe::Art::Rad: EingabeRad(system, e.rahmen, e.schritte); break;
    case WaylandEingabe::Art::Schliessen: EingabeSchliessen(system, e.rahmen); break;
    }
}

} // namespace

void WaylandRueckstau::Liefern(Fenstersystem& system, const WaylandEingabe& eingabe) {
    Nachliefern(system);
    if (anzahl_ == 0 && EingabePlatz(system)) return Zustellen(system, eingabe);
    if (anzahl_ == kKapazitaet) return; // more than a read can bring: not reached
    eingaben_[static_cast<std::size_t>((anfang_ + anzahl_) % kKapazitaet)] = eingabe;
    ++anzahl_;
}

void WaylandRueckstau::Nachliefern(Fenstersystem& system) {
    while (anzahl_ > 0 && EingabePlatz(system)) {
        Zustellen(system, eingaben_[static_cast<std::size_t>(anfang_)]);
        anfang_ = (anfang_ + 1) % kKapazitaet;
        --anzahl_;
    }
}

// ---- Shared by the parts ------------------------------------------------------------------------

Nativ* WaylandSuchen(WaylandZustand& z, HWND rahmen) {
    for (auto& n : z.fenster)
        if (n->rahmen == rahmen) return n.get();
    return nullptr;
}

Nativ* WaylandFlaecheSuchen(WaylandZustand& z, wl_surface* flaeche) {
    if (!flaeche) return nullptr;
    for (auto& n : z.fenster)
        if (n->flaeche == flaeche) return n.get();
    return nullptr;
}

int WaylandEinheiten(const WaylandZustand& z, const Nativ& n, LONG logisch) {
    return static_cast<int>(logisch) * (z.system ? z.system->skala : 1) / n.pufferSkala;
}

// The other way: the compositor's units in logical pixels.
LONG WaylandLogisch(int einheiten, int pufferSkala, int skala) {
    return static_cast<LONG>(einheiten * pufferSkala / skala);
}

void WaylandLiefern(WaylandZustand& z, const WaylandEingabe& e) {
    if (z.system) z.rueckstau.Liefern(*z.system, e);
}

// ---- The host -----------------------------------------------------------------------------------

namespace {

// The room a panel takes where the compositor tells no bounds for a window: Weston's panel is 32
// logical pixels high, GNOME's top bar about as high, KDE's 44.
constexpr LONG kLeiste = 48;

// A token for a program to be started, as it came.
struct Token {
    std::string text;
    bool fertig = false;
};

// libwayland and xkbcommon would print their own complaints; the host says in one line what
// went wrong.
void Stumm(const char*, va_list) {}
void XkbStumm(xkb_context*, xkb_log_level, const char*, va_list) {}

// ---- Connection ----

// The display's name as the user gave it, shortened and with control characters escaped
// (Gekuerzt): a long or hostile WAYLAND_DISPLAY keeps the message one readable line.
std::string VerbindungsFehler(int fehler) {
    const char* name = std::getenv("WAYLAND_DISPLAY");
    if (!name || !*name) name = "wayland-0";
    const char* laufzeit = std::getenv("XDG_RUNTIME_DIR");
    const char* vorlage = Uebersetzt("cannot reach the Wayland display %s: %s");
    if (name[0] != '/' && (!laufzeit || !*laufzeit))
        return Einsetzen(vorlage, Gekuerzt(name).c_str(), Uebersetzt("XDG_RUNTIME_DIR is not set"));
    return Einsetzen(vorlage, Gekuerzt(name).c_str(), std::strerror(fehler));
}

// Readies the display to be read and sends what is buffered: the poll() events to wait for,
// or kZurHand when events read earlier wait in the queue (they come first, without a wait).
short LesenVorbereiten(WaylandZustand& z) {
    if (wl_display_prepare_read(z.anzeige) != 0) {
        z.lesen = Lesen::Verteilen;
        return kZurHand;
    }
    z.lesen = Lesen::Vorbereitet;
    if (wl_display_flush(z.anzeige) >= 0) return POLLIN;
    if (errno != EAGAIN) {
        wl_display_cancel_read(z.anzeige);
        VerbindungVerloren();
    }
    return POLLIN | POLLOUT; // the socket is full: wait until it takes the rest
}

void Verteilen(WaylandZustand& z) {
    if (wl_display_dispatch_pending(z.anzeige) < 0) VerbindungVerloren();
}

// Reads what came (angekommen: the poll() events) and handles it.
void LesenBeenden(WaylandZustand& z, short angekommen) {
    if (z.lesen == Lesen::Vorbereitet) {
        if (angekommen & (POLLIN | POLLERR | POLLHUP)) {
            if (wl_display_read_events(z.anzeige) < 0) VerbindungVerloren();
        } else {
            wl_display_cancel_read(z.anzeige);
        }
    }
    z.lesen = Lesen::Nicht;
    Verteilen(z);
}

// ---- Frames ----

// The frame's size in the compositor's units, decoration included: fixed (the least and the
// most it may take are its size), or for a frame the user may resize, its smallest and no
// largest. Applied with the next commit.
void GroesseSetzen(WaylandZustand& z, Nativ& n) {
    if (!n.bild) return;
    const int breite = n.bild->puffer.breite / n.pufferSkala + WaylandDekoBreite(z, n),
              hoehe = n.bild->puffer.hoehe / n.pufferSkala + WaylandDekoHoehe(z, n);
    if (n.bild->veraenderbar && z.system) {
        xdg_toplevel_set_min_size(n.toplevel, WaylandEinheiten(z, n, n.bild->minCx) + WaylandDekoBreite(z, n),
                                  WaylandEinheiten(z, n, n.bild->minCy) + WaylandDekoHoehe(z, n));
        xdg_toplevel_set_max_size(n.toplevel, 0, 0);
    } else {
        xdg_toplevel_set_min_size(n.toplevel, breite, hoehe);
        xdg_toplevel_set_max_size(n.toplevel, breite, hoehe);
    }
}

void PufferFreigeben(Nativ& n) {
    for (Puffer& p : n.puffer) {
        if (p.buffer) wl_buffer_destroy(p.buffer);
        p = {};
    }
    if (n.speicher) munmap(n.speicher, n.speicherGroesse);
    n.speicher = nullptr;
    n.breite = n.hoehe = 0;
    n.gezeigt = -1;
}

void Freigegeben(void* daten, wl_buffer*);
constexpr wl_buffer_listener kPuffer = {.release = Freigegeben};

bool PufferAnlegen(WaylandZustand& z, Nativ& n, int breite, int hoehe) {
    PufferFreigeben(n);
    const std::size_t groesse = static_cast<std::size_t>(breite) * hoehe * 4;
    if (2 * groesse > INT32_MAX) {
        errno = EFBIG;
        return false;
    }
    const int fd = memfd_create("zonaklok-fenster", MFD_CLOEXEC);
    if (fd < 0) return false;
    void* speicher = MAP_FAILED;
    if (ftruncate(fd, static_cast<off_t>(2 * groesse)) == 0)
        speicher = mmap(nullptr, 2 * groesse, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (speicher == MAP_FAILED) {
        const int fehler = errno;
        close(fd);
        errno = fehler;
        return false;
    }
    wl_shm_pool* pool = wl_shm_create_pool(z.shm, fd, static_cast<int32_t>(2 * groesse));
    for (int i = 0; i < 2; ++i) {
        Puffer& p = n.puffer[i];
        p = {};
        p.buffer = wl_shm_pool_create_buffer(pool, static_cast<int32_t>(i * groesse), breite, hoehe,
                                             breite * 4, WL_SHM_FORMAT_XRGB8888);
        wl_buffer_add_listener(p.buffer, &kPuffer, &p);
        p.pixel = reinterpret_cast<std::uint32_t*>(static_cast<char*>(speicher) + i * groesse);
        p.nativ = &n;
        p.fehlt.Hinzu({0, 0, breite, hoehe}); // the client's part of it, cut to the client
    }
    wl_shm_pool_destroy(pool);
    close(fd);
    n.speicher = speicher;
    n.speicherGroesse = 2 * groesse;
    n.breite = breite;
    n.hoehe = hoehe;
    n.gezeigt = -1;
    return true;
}

// The buffers' size for the frame's picture: the whole window, the own decoration around the
// client area where the host draws it.
void PufferGroesse(const WaylandZustand& z, const Nativ& n, int& breite, int& hoehe, int& randX, int& randY) {
    const int s = z.system ? z.system->skala : 1;
    randX = n.eigeneDeko ? RAHMEN_RAND * s : 0;
    randY = n.eigeneDeko ? (RAHMEN_RAND + RAHMEN_TITEL) * s : 0;
    breite = n.bild->puffer.breite + 2 * randX;
    hoehe = n.bild->puffer.hoehe + randY + randX;
}

// The part f of the client's picture into the buffer, at the client's place there. The unused
// byte is set: a compositor may copy it into a picture that has alpha there (screenshots would
// be transparent).
void Kopieren(const Nativ& n, const Bildpuffer& quelle, Puffer& p, Flaeche f) {
    for (int zeile = f.y0; zeile < f.y1; ++zeile) {
        const std::uint32_t* von = &quelle.pixel[static_cast<std::size_t>(zeile) * quelle.breite];
        std::uint32_t* nach = &p.pixel[static_cast<std::size_t>(zeile + n.randY) * n.breite + n.randX];
        for (int x = f.x0; x < f.x1; ++x) nach[x] = von[x] | kDeckend;
    }
}

// Shows what changed through a buffer the compositor does not hold: no round trip, only the
// changed pixels damaged (the decoration's where its picture changed). With both buffers held,
// the release of one shows it. True if the surface was committed.
bool Zeigen(WaylandZustand& z, Nativ& n) {
    if (!n.konfiguriert || !n.bild || n.breite == 0) return false;
    const bool dekoAnders = n.deko.da && n.dekoGezeigt != n.deko.stand;
    if (n.ausstehend.anzahl == 0 && !dekoAnders) return false;
    const Bildpuffer& quelle = n.bild->puffer;
    int breite = 0, hoehe = 0, randX = 0, randY = 0;
    PufferGroesse(z, n, breite, hoehe, randX, randY);
    if (breite != n.breite || hoehe != n.hoehe) return false;
    int frei = -1;
    for (int i : {n.gezeigt == 0 ? 1 : 0, n.gezeigt == 0 ? 0 : 1})
        if (frei < 0 && !n.puffer[i].belegt) frei = i;
    if (frei < 0) return false;
    Puffer& p = n.puffer[frei];
    const Flaeche alles{0, 0, quelle.breite, quelle.hoehe};
    // What differs from the picture on the screen, measured before the buffer is written; the
    // client's areas, then where they lie in the buffer.
    Flaeche schaden[kSchmutzKapazitaet + 4];
    int anzahl = 0;
    const std::uint32_t* gezeigt =
        n.gezeigt >= 0 ? n.puffer[n.gezeigt].pixel + static_cast<std::size_t>(n.randY) * n.breite + n.randX
                       : nullptr;
    for (int i = 0; i < n.ausstehend.anzahl; ++i) {
        const Flaeche f = Schnitt(n.ausstehend.flaechen[i], alles);
        const Flaeche g = gezeigt ? Geaendert(quelle, gezeigt, n.breite, f) : f;
        if (!g.Leer()) schaden[anzahl++] = {g.x0 + n.randX, g.y0 + n.randY, g.x1 + n.randX, g.y1 + n.randY};
    }
    if (anzahl == 0 && !dekoAnders) {
        // Painted over with the same pixels: nothing to show.
        for (int i = 0; i < 2; ++i)
            if (i != n.gezeigt)
                for (int k = 0; k < n.ausstehend.anzahl; ++k)
                    n.puffer[i].fehlt.Hinzu(n.ausstehend.flaechen[k]);
        n.ausstehend.anzahl = 0;
        return false;
    }
    for (int i = 0; i < p.fehlt.anzahl; ++i) Kopieren(n, quelle, p, Schnitt(p.fehlt.flaechen[i], alles));
    for (int i = 0; i < n.ausstehend.anzahl; ++i)
        Kopieren(n, quelle, p, Schnitt(n.ausstehend.flaechen[i], alles));
    p.fehlt.anzahl = 0;
    Puffer& andere = n.puffer[1 - frei];
    for (int i = 0; i < n.ausstehend.anzahl; ++i) andere.fehlt.Hinzu(n.ausstehend.flaechen[i]);
    n.ausstehend.anzahl = 0;
    if (n.deko.da && p.dekoStand != n.deko.stand) WaylandDekoZeichnen(n, p);
    if (dekoAnders) {
        Flaeche flaechen[4];
        WaylandDekoFlaechen(n, flaechen);
        for (const Flaeche& f : flaechen) schaden[anzahl++] = f;
    }

    wl_surface_attach(n.flaeche, p.buffer, 0, 0);
    for (int i = 0; i < anzahl; ++i) {
        const Flaeche& f = schaden[i];
        if (z.compositorVersion >= 4) {
            wl_surface_damage_buffer(n.flaeche, f.x0, f.y0, f.x1 - f.x0, f.y1 - f.y0);
        } else {
            const int s = n.pufferSkala;
            wl_surface_damage(n.flaeche, f.x0 / s, f.y0 / s, (f.x1 + s - 1) / s - f.x0 / s,
                              (f.y1 + s - 1) / s - f.y0 / s);
        }
    }
    wl_surface_commit(n.flaeche);
    p.belegt = true;
    n.gezeigt = frei;
    n.dekoGezeigt = n.deko.stand;
    return true;
}

// Buffers of the size the frame's picture and its decoration take, made anew where they have
// another; false (errno says why) where they cannot be made.
bool PufferPassend(WaylandZustand& z, Nativ& n, bool& neu) {
    int breite = 0, hoehe = 0, randX = 0, randY = 0;
    PufferGroesse(z, n, breite, hoehe, randX, randY);
    neu = breite != n.breite || hoehe != n.hoehe || randX != n.randX || randY != n.randY;
    if (!neu) return true;
    if (!PufferAnlegen(z, n, breite, hoehe)) return false;
    n.randX = randX, n.randY = randY;
    n.ausstehend.Hinzu({0, 0, n.bild->puffer.breite, n.bild->puffer.hoehe});
    GroesseSetzen(z, n);
    return true;
}

void Freigegeben(void* daten, wl_buffer*) {
    Puffer& p = *static_cast<Puffer*>(daten);
    p.belegt = false;
    Zeigen(*p.nativ->zustand, *p.nativ); // what waited for a free buffer: pixels or the decoration
}

void Entfernen(WaylandZustand& z, Nativ& n);

void ToplevelKonfigurieren(void* daten, xdg_toplevel*, int32_t breite, int32_t hoehe, wl_array* zustaende) {
    Nativ& n = *static_cast<Nativ*>(daten);
    n.konfBreite = breite;
    n.konfHoehe = hoehe;
    n.konfAktiv = false;
    const auto* s = static_cast<const std::uint32_t*>(zustaende->data);
    for (std::size_t i = 0; i < zustaende->size / sizeof *s; ++i)
        if (s[i] == XDG_TOPLEVEL_STATE_ACTIVATED) n.konfAktiv = true;
}

// The client size a frame takes at a configure, in logical pixels: the size the compositor asks
// for (the user dragged its edge, or a tiling compositor gave it its tile, below its smallest size
// too), or before it is first shown, the size it has made no larger than the compositor's bounds;
// false where it keeps its own (a frame of fixed size, no size asked for and none too large).
bool Konfigurierte(const WaylandZustand& z, const Nativ& n, LONG& cx, LONG& cy) {
    if (!n.bild || !n.bild->veraenderbar || !z.system) return false;
    const auto logisch = [&](int einheiten) {
        return WaylandLogisch(einheiten, n.pufferSkala, z.system->skala);
    };
    const int breite = n.konfBreite - WaylandDekoBreite(z, n), hoehe = n.konfHoehe - WaylandDekoHoehe(z, n);
    if (breite > 0 && hoehe > 0) {
        cx = logisch(breite), cy = logisch(hoehe);
        return cx != n.bild->cx || cy != n.bild->cy;
    }
    if (n.konfiguriert || z.grenzeBreite <= 0 || z.grenzeHoehe <= 0) return false;
    cx = std::min(n.bild->cx, logisch(z.grenzeBreite - WaylandDekoBreite(z, n)));
    cy = std::min(n.bild->cy, logisch(z.grenzeHoehe - WaylandDekoHoehe(z, n)));
    return cx > 0 && cy > 0 && (cx != n.bild->cx || cy != n.bild->cy);
}

// The end of a configure: acknowledged, the size taken, the buffers fitted to the decoration the
// compositor chose, the decoration brought up to date, and the frame shown.
void Konfigurieren(void* daten, xdg_surface* xdg, std::uint32_t serial) {
    Nativ* nativ = static_cast<Nativ*>(daten);
    WaylandZustand& z = *nativ->zustand;
    xdg_surface_ack_configure(xdg, serial);
    LONG cx = 0, cy = 0;
    if (Konfigurierte(z, *nativ, cx, cy)) {
        Fenstersystem& system = *z.system;
        const HWND rahmen = nativ->rahmen;
        const Rahmenbild& bild = *nativ->bild;
        EingabeUmgestellt(system, rahmen, bild.x, bild.y, cx, cy, true);
        nativ = WaylandSuchen(z, rahmen); // new buffers failing remove the window
        if (!nativ) return;
    }
    Nativ& n = *nativ;
    bool neuePuffer = false;
    if (n.bild && !PufferPassend(z, n, neuePuffer)) {
        Entfernen(z, n); // as when the core's new size cannot be shown: the next change makes it anew
        return;
    }
    const bool neu = neuePuffer || !n.konfiguriert || n.aktiv != n.konfAktiv ||
                     n.deko.da != n.eigeneDeko; // first shown, (in)active, decorated otherwise
    n.aktiv = n.konfAktiv;
    if (!n.konfiguriert) {
        n.konfiguriert = true;
        if (n.bild) n.ausstehend.Hinzu({0, 0, n.bild->puffer.breite, n.bild->puffer.hoehe});
    }
    if (neu) WaylandDekoAnpassen(z, n);
    if (!Zeigen(z, n)) wl_surface_commit(n.flaeche);
    if (!z.startToken.empty() && z.aktivierung) {
        xdg_activation_v1_activate(z.aktivierung, z.startToken.c_str(), n.flaeche);
        z.startToken.clear();
    }
}

void ToplevelSchliessen(void* daten, xdg_toplevel*) {
    Nativ& n = *static_cast<Nativ*>(daten);
    WaylandEingabe e;
    e.art = WaylandEingabe::Art::Schliessen;
    e.rahmen = n.rahmen;
    WaylandLiefern(*n.zustand, e);
}
// The largest window the compositor lets lie on the output (0 for unknown), kept for this window's
// first configure and for the work area of the windows that follow.
void ToplevelGrenzen(void* daten, xdg_toplevel*, int32_t breite, int32_t hoehe) {
    WaylandZustand& z = *static_cast<Nativ*>(daten)->zustand;
    if (breite > 0 && hoehe > 0) z.grenzeBreite = breite, z.grenzeHoehe = hoehe;
}
void ToplevelFaehigkeiten(void*, xdg_toplevel*, wl_array*) {}

// The compositor's answer to the decoration asked for: its own title bar, or the host's.
void ServerDeko(void* daten, zxdg_toplevel_decoration_v1*, std::uint32_t modus) {
    Nativ& n = *static_cast<Nativ*>(daten);
    n.eigeneDeko = modus != ZXDG_TOPLEVEL_DECORATION_V1_MODE_SERVER_SIDE;
    GroesseSetzen(*n.zustand, n); // the configure that follows applies it
}

// Every event has a handler: libwayland calls an empty entry and crashes.
constexpr xdg_surface_listener kXdgFlaeche = {.configure = Konfigurieren};
constexpr xdg_toplevel_listener kToplevel = {.configure = ToplevelKonfigurieren,
                                             .close = ToplevelSchliessen,
                                             .configure_bounds = ToplevelGrenzen,
                                             .wm_capabilities = ToplevelFaehigkeiten};
constexpr zxdg_toplevel_decoration_v1_listener kServerDeko = {.configure = ServerDeko};

Nativ* Anlegen(WaylandZustand& z, HWND rahmen, int pufferSkala) {
    auto n = std::make_unique<Nativ>();
    n->zustand = &z;
    n->rahmen = rahmen;
    n->pufferSkala = pufferSkala;
    n->flaeche = wl_compositor_create_surface(z.compositor);
    if (!n->flaeche) return nullptr;
    if (z.compositorVersion >= 3) wl_surface_set_buffer_scale(n->flaeche, pufferSkala);
    n->xdg = xdg_wm_base_get_xdg_surface(z.wmBasis, n->flaeche);
    xdg_surface_add_listener(n->xdg, &kXdgFlaeche, n.get());
    n->toplevel = xdg_surface_get_toplevel(n->xdg);
    xdg_toplevel_add_listener(n->toplevel, &kToplevel, n.get());
    xdg_toplevel_set_app_id(n->toplevel, PlattformAnwendungsnameLesen()); // ties it to the desktop entry
    // The compositor's own title bar where it offers one; its answer comes with the first
    // configure, and until then the window counts on its own.
    n->eigeneDeko = true;
    if (z.dekoManager) {
        n->serverDeko = zxdg_decoration_manager_v1_get_toplevel_decoration(z.dekoManager, n->toplevel);
        zxdg_toplevel_decoration_v1_add_listener(n->serverDeko, &kServerDeko, n.get());
        zxdg_toplevel_decoration_v1_set_mode(n->serverDeko, ZXDG_TOPLEVEL_DECORATION_V1_MODE_SERVER_SIDE);
    }
    z.fenster.push_back(std::move(n));
    return z.fenster.back().get();
}

void Entfernen(WaylandZustand& z, Nativ& n) {
    PufferFreigeben(n);
    WaylandDekoEntfernen(n);
    if (n.serverDeko) zxdg_toplevel_decoration_v1_destroy(n.serverDeko);
    xdg_toplevel_destroy(n.toplevel); // the roles go before their surface
    xdg_surface_destroy(n.xdg);
    wl_surface_destroy(n.flaeche);
    WaylandSitzVergessen(z, n);
    std::erase_if(z.fenster, [&](const auto& f) { return f.get() == &n; });
}

// ---- Activation ----

// A token for the last user input (stempel: its serial) on the frame that has the keyboard.
xdg_activation_token_v1* TokenAnfordern(WaylandZustand& z, xdg_activation_v1* aktivierung,
                                        std::uint32_t stempel) {
    xdg_activation_token_v1* token = xdg_activation_v1_get_activation_token(aktivierung);
    if (stempel != 0 && z.sitz) xdg_activation_token_v1_set_serial(token, stempel, z.sitz);
    if (z.tastaturBei) xdg_activation_token_v1_set_surface(token, z.tastaturBei->flaeche);
    xdg_activation_token_v1_set_app_id(token, PlattformAnwendungsnameLesen());
    return token;
}

// The token for the frame came: it asks for the keyboard with it, if it is still there.
void AnfrageFertig(void* daten, xdg_activation_token_v1* token, const char* text) {
    auto& a = *static_cast<Anfrage*>(daten);
    WaylandZustand& z = *a.zustand;
    if (Nativ* n = WaylandSuchen(z, a.rahmen); n && text)
        xdg_activation_v1_activate(z.aktivierung, text, n->flaeche);
    xdg_activation_token_v1_destroy(token);
    std::erase_if(z.anfragen, [&](const auto& e) { return e.get() == &a; });
}

void TokenFertig(void* daten, xdg_activation_token_v1*, const char* text) {
    auto& antwort = *static_cast<Token*>(daten);
    antwort.text = text ? text : "";
    antwort.fertig = true;
}

constexpr xdg_activation_token_v1_listener kAnfrage = {.done = AnfrageFertig};
constexpr xdg_activation_token_v1_listener kToken = {.done = TokenFertig};

// ---- Globals ----

void Ping(void*, xdg_wm_base* basis, std::uint32_t serial) { xdg_wm_base_pong(basis, serial); }
constexpr xdg_wm_base_listener kWmBasis = {.ping = Ping};

void Global(void* daten, wl_registry* registry, std::uint32_t name, const char* schnittstelle,
            std::uint32_t version) {
    WaylandZustand& z = ZustandVon(daten);
    const auto binden = [&](const wl_interface* i, std::uint32_t hoechstens) {
        return wl_registry_bind(registry, name, i, std::min(version, hoechstens));
    };
    if (std::strcmp(schnittstelle, wl_compositor_interface.name) == 0 && !z.compositor) {
        z.compositorVersion = static_cast<int>(std::min<std::uint32_t>(version, 4));
        z.compositor = static_cast<wl_compositor*>(binden(&wl_compositor_interface, 4));
    } else if (std::strcmp(schnittstelle, wl_shm_interface.name) == 0 && !z.shm) {
        z.shm = static_cast<wl_shm*>(binden(&wl_shm_interface, 1));
    } else if (std::strcmp(schnittstelle, wl_seat_interface.name) == 0 && !z.sitz) {
        WaylandSitzBinden(z, registry, name, version);
    } else if (std::strcmp(schnittstelle, wl_output_interface.name) == 0) {
        WaylandAusgabeBinden(z, registry, name, version);
    } else if (std::strcmp(schnittstelle, zxdg_output_manager_v1_interface.name) == 0 && !z.xdgAusgaben) {
        z.xdgAusgaben = static_cast<zxdg_output_manager_v1*>(binden(&zxdg_output_manager_v1_interface, 2));
    } else if (std::strcmp(schnittstelle, xdg_wm_base_interface.name) == 0 && !z.wmBasis) {
        z.wmBasis = static_cast<xdg_wm_base*>(binden(&xdg_wm_base_interface, 5));
        xdg_wm_base_add_listener(z.wmBasis, &kWmBasis, &z);
    } else if (std::strcmp(schnittstelle, xdg_activation_v1_interface.name) == 0 && !z.aktivierung) {
        z.aktivierung = static_cast<xdg_activation_v1*>(binden(&xdg_activation_v1_interface, 1));
    } else if (std::strcmp(schnittstelle, zxdg_decoration_manager_v1_interface.name) == 0 && !z.dekoManager) {
        z.dekoManager =
            static_cast<zxdg_decoration_manager_v1*>(binden(&zxdg_decoration_manager_v1_interface, 1));
    }
}
void GlobalWeg(void*, wl_registry*, std::uint32_t) {}
constexpr wl_registry_listener kRegistry = {.global = Global, .global_remove = GlobalWeg};

class WaylandHost final : public Host {
public:
    ~WaylandHost() override {
        while (!z_.fenster.empty()) Entfernen(z_, *z_.fenster.back());
        for (auto& a : z_.anfragen) xdg_activation_token_v1_destroy(a->token);
        if (z_.aktivierung) xdg_activation_v1_destroy(z_.aktivierung);
        if (z_.dekoManager) zxdg_decoration_manager_v1_destroy(z_.dekoManager);
        if (z_.wmBasis) xdg_wm_base_destroy(z_.wmBasis);
        WaylandSitzFreigeben(z_);
        WaylandAusgabenFreigeben(z_);
        if (z_.shm) wl_shm_destroy(z_.shm);
        if (z_.compositor) wl_compositor_destroy(z_.compositor);
        if (z_.registry) wl_registry_destroy(z_.registry);
        if (z_.xkbZustand) xkb_state_unref(z_.xkbZustand);
        if (z_.xkbBelegung) xkb_keymap_unref(z_.xkbBelegung);
        if (z_.xkb) xkb_context_unref(z_.xkb);
        if (z_.anzeige) {
            wl_display_flush(z_.anzeige);
            wl_display_disconnect(z_.anzeige);
        }
    }

    std::string Starten(LONG& cx, LONG& cy, int& standardSkala) override {
        wl_log_set_handler_client(Stumm);
        z_.anzeige = wl_display_connect(nullptr);
        if (!z_.anzeige) return VerbindungsFehler(errno);
        z_.registry = wl_display_get_registry(z_.anzeige);
        wl_registry_add_listener(z_.registry, &kRegistry, &z_);
        if (wl_display_roundtrip(z_.anzeige) < 0)
            return Uebersetzt("the Wayland display closed the connection");
        if (!z_.compositor || !z_.shm)
            return Uebersetzt("the Wayland display offers no windows in shared memory");
        WaylandAusgabenErfragen(z_);
        z_.xkb = xkb_context_new(static_cast<xkb_context_flags>(XKB_CONTEXT_NO_DEFAULT_INCLUDES |
                                                                XKB_CONTEXT_NO_ENVIRONMENT_NAMES));
        if (z_.xkb) xkb_context_set_log_fn(z_.xkb, XkbStumm);
        if (!z_.wmBasis) return "the Wayland display cannot show windows: it offers no xdg_wm_base";
        // The token a launcher handed over (xdg-activation's convention): taken for the first
        // window, and not handed on to programs started later.
        if (const char* token = std::getenv("XDG_ACTIVATION_TOKEN")) {
            z_.startToken = token;
            unsetenv("XDG_ACTIVATION_TOKEN");
        }
        // The outputs' sizes and scales.
        if (wl_display_roundtrip(z_.anzeige) < 0)
            return Uebersetzt("the Wayland display closed the connection");
        WaylandBildschirm(z_, cx, cy, standardSkala);
        return {};
    }

    std::string RahmenAktualisieren(Fenstersystem& system, Rahmenbild& bild) override {
        z_.system = &system;
        Nativ* n = WaylandSuchen(z_, bild.rahmen);
        if (!bild.sichtbar || bild.puffer.breite <= 0 || bild.puffer.hoehe <= 0) {
            // A hidden toplevel is gone; showing it again makes a new one.
            if (n) Entfernen(z_, *n);
            return {};
        }
        const bool neu = !n;
        if (neu) {
            n = Anlegen(z_, bild.rahmen, WaylandPufferSkala(system.skala, z_.ausgabeSkala));
            if (!n) return Uebersetzt("cannot create the window");
        }
        n->bild = &bild;
        bool dekoNeu = false;
        const std::string titel = Cp437ZuUtf8(bild.titel);
        if (titel != n->titel) {
            xdg_toplevel_set_title(n->toplevel, titel.c_str());
            n->titel = titel;
            dekoNeu = true;
        }
        bool neuePuffer = false;
        if (!PufferPassend(z_, *n, neuePuffer)) {
            std::string fehler =
                Einsetzen(Uebersetzt("cannot make the window's buffers: %s"), std::strerror(errno));
            Entfernen(z_, *n);
            return fehler;
        }
        dekoNeu = dekoNeu || neuePuffer;
        n->ausstehend.Hinzu({0, 0, bild.puffer.breite, bild.puffer.hoehe});
        if (neu) {
            wl_surface_commit(n->flaeche); // the first configure follows
            return {};
        }
        if (dekoNeu && n->konfiguriert) WaylandDekoAnpassen(z_, *n);
        if (!Zeigen(z_, *n) && dekoNeu && n->konfiguriert) wl_surface_commit(n->flaeche);
        return {};
    }

    void RahmenEntfernen(Rahmenbild& bild) override {
        if (Nativ* n = WaylandSuchen(z_, bild.rahmen)) Entfernen(z_, *n);
    }

    void Darstellen(Rahmenbild& bild) override {
        Nativ* n = WaylandSuchen(z_, bild.rahmen);
        if (!n) return;
        n->bild = &bild;
        for (int i = 0; i < bild.schmutz.anzahl; ++i) n->ausstehend.Hinzu(bild.schmutz.flaechen[i]);
        Zeigen(z_, *n);
    }

    void Abholen(Fenstersystem& system) override {
        z_.system = &system;
        z_.rueckstau.Nachliefern(system);
        WaylandWiederholen(z_);
        if (!z_.rueckstau.Leer()) return;
        const short ereignisse = LesenVorbereiten(z_);
        LesenBeenden(z_, ereignisse == kZurHand
                             ? short{0}
                             : AnschlussAbwarten(wl_display_get_fd(z_.anzeige), ereignisse, 0));
    }

    int Anschluss() override { return wl_display_get_fd(z_.anzeige); }

    // Nothing is read while input waits in the backlog: the compositor holds back the rest.
    short VorDemWarten(Fenstersystem& system) override {
        z_.system = &system;
        z_.rueckstau.Nachliefern(system);
        if (!z_.rueckstau.Leer() || system.schlangeAnzahl > 0) return kZurHand;
        return LesenVorbereiten(z_);
    }

    void NachDemWarten(Fenstersystem&, short angekommen) override {
        if (z_.lesen == Lesen::Nicht) return;
        LesenBeenden(z_, angekommen);
        WaylandWiederholen(z_);
    }

    std::int64_t Termin() override { return z_.wiederholung.aktiv ? z_.wiederholung.faellig : -1; }

    // A client does not learn where its windows lie: the compositor places them. The work area is
    // as large as the compositor lets a window be (configure_bounds, known from a window shown
    // before), else the output less a panel's height.
    void Arbeitsplatz(Fenstersystem& system, Rahmenbild&, PlattformArbeitsplatz& platz) override {
        z_.system = &system;
        platz.selbstPlatziert = true;
        const int pufferSkala = WaylandPufferSkala(system.skala, z_.ausgabeSkala);
        const auto logisch = [&](int einheiten) {
            return WaylandLogisch(einheiten, pufferSkala, system.skala);
        };
        if (z_.grenzeBreite > 0 && z_.grenzeHoehe > 0) {
            const LONG breite = std::min(system.bildschirmCx, logisch(z_.grenzeBreite)),
                       hoehe = std::min(system.bildschirmCy, logisch(z_.grenzeHoehe));
            platz.flaeche = {0, system.bildschirmCy - hoehe, breite, system.bildschirmCy};
        } else {
            platz.flaeche.yTop = std::max<LONG>(1, system.bildschirmCy - kLeiste);
        }
    }

    // Asks the compositor to give the new frame the keyboard, with a token for the user's input
    // that opened it; the compositor may refuse, and keys then stay where it sends them.
    void AktivierungErbitten(Fenstersystem& system, Rahmenbild& bild, std::uint32_t stempel) override {
        z_.system = &system;
        if (!z_.aktivierung || !WaylandSuchen(z_, bild.rahmen)) return;
        auto a = std::make_unique<Anfrage>();
        a->zustand = &z_;
        a->rahmen = bild.rahmen;
        a->token = TokenAnfordern(z_, z_.aktivierung, stempel);
        xdg_activation_token_v1_add_listener(a->token, &kAnfrage, a.get());
        xdg_activation_token_v1_commit(a->token);
        z_.anfragen.push_back(std::move(a));
    }

    // A token for a program started now for the user's input (XDG_ACTIVATION_TOKEN), "" where
    // the compositor offers none. Waits for it on a queue of its own: no other event is handled
    // meanwhile.
    bool OrteBekannt() const override { return false; } // the compositor's to know

    std::string AktivierungWeitergeben(Fenstersystem& system, std::uint32_t stempel) override {
        z_.system = &system;
        if (!z_.aktivierung) return {};
        wl_event_queue* schlange = wl_display_create_queue(z_.anzeige);
        auto* aktivierung = static_cast<xdg_activation_v1*>(wl_proxy_create_wrapper(z_.aktivierung));
        wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(aktivierung), schlange);
        xdg_activation_token_v1* token = TokenAnfordern(z_, aktivierung, stempel);
        Token antwort;
        xdg_activation_token_v1_add_listener(token, &kToken, &antwort);
        xdg_activation_token_v1_commit(token);
        while (!antwort.fertig)
            if (wl_display_roundtrip_queue(z_.anzeige, schlange) < 0) VerbindungVerloren();
        xdg_activation_token_v1_destroy(token);
        wl_proxy_wrapper_destroy(aktivierung);
        wl_event_queue_destroy(schlange);
        return antwort.text.empty() ? std::string() : "XDG_ACTIVATION_TOKEN=" + antwort.text;
    }

private:
    WaylandZustand z_;
};

} // namespace

extern "C" __attribute__((visibility("default"))) Host* ZkHostErzeugen() { return new WaylandHost(); }
