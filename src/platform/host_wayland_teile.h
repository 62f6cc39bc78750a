// The Wayland host's state in one struct, and the parts that work on it beside the host itself
// (host_wayland.cpp: the connection, the frames and their buffers, activation): the outputs
// (host_wayland_ausgaben.cpp), the seat with its keyboard and pointer (host_wayland_sitz.cpp) and
// the own decoration (host_wayland_deko.cpp).
#pragma once

#include "platform/host_wayland.h"

#include "xdg-activation-v1-client-protocol.h"
#include "xdg-decoration-unstable-v1-client-protocol.h"
#include "xdg-output-unstable-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

#include <wayland-client.h>
#include <wayland-cursor.h>
#include <xkbcommon/xkbcommon.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct WaylandZustand;
struct Nativ;

// The unused byte of a pixel sent to the compositor: set, as a compositor may copy it into a
// picture that has alpha there (screenshots would be transparent).
inline constexpr std::uint32_t kDeckend = 0xFF000000;

struct Puffer {
    wl_buffer* buffer = nullptr;
    std::uint32_t* pixel = nullptr;
    bool belegt = false;    // the compositor holds it
    Schmutz fehlt;          // areas of the client where it lags behind the frame's picture
    unsigned dekoStand = 0; // the own decoration's picture it holds (Deko::stand; 0: none)
    Nativ* nativ = nullptr;
};

// The own decoration's picture (WaylandDekoMalen): its rows above the client area the title bar,
// those below it the bottom border, its last title row beside the client the side borders. It is
// drawn into the frame's own buffers around the client area: the compositor places and bounds
// the surface, and one that looks at the surface alone (Weston) keeps the title bar in its work
// area, where one of four subsurfaces above the surface would lie under a panel.
struct Deko {
    Bildpuffer bild;
    bool da = false;
    unsigned stand = 0; // counts the pictures made
};

// A frame's toplevel with its buffers and decoration.
struct Nativ {
    WaylandZustand* zustand = nullptr;
    HWND rahmen = 0;
    Rahmenbild* bild = nullptr;
    wl_surface* flaeche = nullptr;
    xdg_surface* xdg = nullptr;
    xdg_toplevel* toplevel = nullptr;
    zxdg_toplevel_decoration_v1* serverDeko = nullptr;
    bool eigeneDeko = true; // the compositor draws none: the host does
    Deko deko;
    unsigned dekoGezeigt = 0; // the decoration's picture the compositor shows
    bool aktiv = false;       // the compositor shows it as the active window
    // The last configure, applied when the compositor ends it: the window's size asked for (0: the
    // client's choice) and whether it is active.
    int konfBreite = 0, konfHoehe = 0;
    bool konfAktiv = false;
    std::string titel; // UTF-8, as given to the compositor
    // The buffers' size in pixels: the whole window, the own decoration included, and where the
    // client area begins in it.
    int breite = 0, hoehe = 0;
    int randX = 0, randY = 0;
    int pufferSkala = 1;
    void* speicher = nullptr;
    std::size_t speicherGroesse = 0;
    Puffer puffer[2];
    int gezeigt = -1; // the buffer the compositor shows
    bool konfiguriert = false;
    Schmutz ausstehend; // changed areas of the client not yet shown
};

// A request for the keyboard on behalf of a frame: its token comes with the done event.
struct Anfrage {
    WaylandZustand* zustand = nullptr;
    HWND rahmen = 0;
    xdg_activation_token_v1* token = nullptr;
};

// One output (monitor) as the compositor describes it.
struct Ausgabe {
    wl_output* output = nullptr;
    zxdg_output_v1* xdg = nullptr;
    int skala = 1;
    int modusBreite = 0, modusHoehe = 0;
    int logischBreite = 0, logischHoehe = 0;
    bool gedreht = false;
};

// A held key, repeated by the client.
struct Wiederholung {
    bool aktiv = false;
    std::uint32_t taste = 0;
    XkbTaste was;
    std::int64_t faellig = 0;
};

// Between the steps of a read: nothing to finish, events read earlier to dispatch, or a prepared
// read to finish or cancel.
enum class Lesen { Nicht, Verteilen, Vorbereitet };

struct WaylandZustand {
    // The connection and the compositor's globals.
    wl_display* anzeige = nullptr;
    wl_registry* registry = nullptr;
    wl_compositor* compositor = nullptr;
    int compositorVersion = 0;
    wl_shm* shm = nullptr;
    xdg_wm_base* wmBasis = nullptr;
    zxdg_decoration_manager_v1* dekoManager = nullptr;
    xdg_activation_v1* aktivierung = nullptr;
    Lesen lesen = Lesen::Nicht;
    Fenstersystem* system = nullptr; // the core the host serves, set with each call from it
    WaylandRueckstau rueckstau;

    // The frames, and the requests for the keyboard on their behalf.
    std::vector<std::unique_ptr<Nativ>> fenster;
    std::string startToken; // from XDG_ACTIVATION_TOKEN, for the first window shown
    std::vector<std::unique_ptr<Anfrage>> anfragen;

    // The outputs: the first tells the screen and the scale.
    zxdg_output_manager_v1* xdgAusgaben = nullptr;
    std::vector<std::unique_ptr<Ausgabe>> ausgaben;
    int ausgabeSkala = 1;
    // The largest window the compositor lets lie on its output (xdg_toplevel.configure_bounds, in
    // its units), the last it told: 0 while none has come.
    int grenzeBreite = 0, grenzeHoehe = 0;

    // The seat: the keyboard with its map and repetition, the pointer with its picture.
    wl_seat* sitz = nullptr;
    int sitzVersion = 0;
    wl_keyboard* tastatur = nullptr;
    xkb_context* xkb = nullptr;
    xkb_keymap* xkbBelegung = nullptr;
    xkb_state* xkbZustand = nullptr;
    int wiederholRate = 0, wiederholVerzug = 0;
    Wiederholung wiederholung;
    Nativ* tastaturBei = nullptr; // the frame that has the keyboard (wl_keyboard.enter)
    wl_pointer* zeiger = nullptr;
    Nativ* zeigerUeber = nullptr; // the frame the pointer is over
    bool klientGedrueckt = false; // a button went down in its client area and is held
    bool dekoGedrueckt = false;   // the left button went down on the close button
    double zeigerX = 0, zeigerY = 0;
    bool bewegt = false;
    WaylandRad rad;
    wl_cursor_theme* zeigerThema = nullptr;
    wl_cursor* zeigerbild = nullptr;
    wl_surface* zeigerFlaeche = nullptr;
};

// The one accessor: the state a listener's data names (every listener is given the state, or a
// part of it that points back to it).
inline WaylandZustand& ZustandVon(void* daten) { return *static_cast<WaylandZustand*>(daten); }

// ---- Shared by the parts (host_wayland.cpp) ----
Nativ* WaylandSuchen(WaylandZustand& z, HWND rahmen);
Nativ* WaylandFlaecheSuchen(WaylandZustand& z, wl_surface* flaeche);
// Logical pixels of the program in the compositor's units for the frame.
int WaylandEinheiten(const WaylandZustand& z, const Nativ& n, LONG logisch);
// Input for the core, through the backlog.
void WaylandLiefern(WaylandZustand& z, const WaylandEingabe& e);

// ---- The outputs (host_wayland_ausgaben.cpp) ----
// A wl_output global: bound and listened to.
void WaylandAusgabeBinden(WaylandZustand& z, wl_registry* registry, std::uint32_t name,
                          std::uint32_t version);
// After the first round trip: each output's logical size asked for where xdg-output is offered.
void WaylandAusgabenErfragen(WaylandZustand& z);
// After the second: the screen (physical pixels) and the scale, from the first output.
void WaylandBildschirm(WaylandZustand& z, LONG& cx, LONG& cy, int& standardSkala);
void WaylandAusgabenFreigeben(WaylandZustand& z);

// ---- The seat (host_wayland_sitz.cpp) ----
void WaylandSitzBinden(WaylandZustand& z, wl_registry* registry, std::uint32_t name, std::uint32_t version);
void WaylandSitzFreigeben(WaylandZustand& z);
// A held key's next repetition, when it is due (its deadline: WaylandZustand::wiederholung).
void WaylandWiederholen(WaylandZustand& z);
// The frame goes: the keyboard and the pointer no longer point at it.
void WaylandSitzVergessen(WaylandZustand& z, const Nativ& n);

// ---- The own decoration (host_wayland_deko.cpp) ----
// Sets the window's geometry (the whole surface) and, where the host decorates, paints the
// decoration's picture for the frame's size, title and state. Applied with the frame surface's
// next commit.
void WaylandDekoAnpassen(WaylandZustand& z, Nativ& n);
void WaylandDekoEntfernen(Nativ& n);
// Draws the decoration's picture around the client area of the buffer, and names the four
// areas it takes there (buffer pixels), for damage.
void WaylandDekoZeichnen(const Nativ& n, Puffer& p);
void WaylandDekoFlaechen(const Nativ& n, Flaeche (&flaechen)[4]);
// The decoration's width and height around the client area, in the compositor's units.
int WaylandDekoBreite(const WaylandZustand& z, const Nativ& n);
int WaylandDekoHoehe(const WaylandZustand& z, const Nativ& n);
