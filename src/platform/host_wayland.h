// The Wayland host's translations of input and scale, without a compositor: pointer
// positions, wheel notches, the buffer scale, and the backlog that
// holds input while the message queue is full. The host itself is behind ZkHostErzeugen.
#pragma once

#include "platform/kern.h"
#include "platform/xkbtasten.h"

#include <array>
#include <cstdint>
#include <string_view>

// The WM_CHAR flags of the modifier keys held.
USHORT WaylandUmschalter(bool shift, bool ctrl, bool alt);

// A pointer position on the surface (the compositor's logical units) as a client position in
// logical pixels, origin lower left. pufferSkala: the surface's buffer scale; skala: the drawing
// scale; cy: the client's height in logical pixels.
POINTL WaylandMausPunkt(double x, double y, int pufferSkala, int skala, LONG cy);

// The wheel of one pointer frame: whole notches where the compositor counts them, else the
// continuous motion (positive toward the user) carried over between frames.
struct WaylandRad {
    int notches = 0;
    bool gezaehlt = false; // notches were given in this frame
    double bewegung = 0;   // continuous units not yet turned into notches
};
// Notches of the frame, positive away from the user (up); resets the frame, keeps the remainder.
int WaylandRadSchritte(WaylandRad& rad);

// The buffer scale of a surface drawn at skala on an output of ausgabeSkala: the output's scale
// where the drawing matches it (sharp, the usual size), else 1 (the compositor scales).
int WaylandPufferSkala(int skala, int ausgabeSkala);

// One piece of input for the core.
struct WaylandEingabe {
    // Fokus: the desktop gave the frame the keyboard (erhalten) or took it.
    enum class Art { Taste, Maus, Rad, Schliessen, Fokus } art = Art::Taste;
    HWND rahmen = 0;
    USHORT vk = 0, zeichen = 0, umschalter = 0;
    bool losgelassen = false;
    bool erhalten = false;
    std::uint32_t stempel = 0; // a key or button press: its serial
    bool mitHerkunft = false;  // a key as the compositor sent it (not repeated by the host)
    Tastenherkunft herkunft;
    Mausart maus = Mausart::Bewegen;
    LONG x = 0, y = 0;
    int schritte = 0;
};

// Input waits here while the core's message queue has no room for it; the host reads nothing
// from the display while anything waits, so the compositor holds back the rest.
class WaylandRueckstau {
public:
    // Hands the input to the core, or keeps it behind what already waits.
    void Liefern(Fenstersystem& system, const WaylandEingabe& eingabe);
    // Hands on what waits, as far as there is room.
    void Nachliefern(Fenstersystem& system);
    bool Leer() const { return anzahl_ == 0; }

    // More than one read from the display can hold (4096 bytes, 16 at least for an event that
    // makes input). It hands on while the queue has room (EingabePlatz).
    static constexpr int kKapazitaet = 256;

private:
    std::array<WaylandEingabe, kKapazitaet> eingaben_{};
    int anfang_ = 0, anzahl_ = 0;
};

// ---- The own decoration ---------------------------------------------------------------------
// Where the compositor draws no title bar (GNOME, Weston), the host draws one around the frame:
// the frame's own border and title bar (RAHMEN_RAND, RAHMEN_TITEL), bevelled grey like its
// buttons. Coordinates in logical pixels from the decorated window's upper left corner.

// What lies under the pointer: kanten is a bit set of xdg_toplevel's resize edges (oben 1,
// unten 2, links 4, rechts 8) for Rand.
enum class DekoTeil { Nichts, Titel, Schliessen, Rand };
struct DekoTreffer {
    DekoTeil teil = DekoTeil::Nichts;
    std::uint32_t kanten = 0;
};
inline constexpr std::uint32_t kKanteOben = 1, kKanteUnten = 2, kKanteLinks = 4, kKanteRechts = 8;
// The reach of a corner along its edges, for resizing in both directions at once.
inline constexpr LONG kDekoEcke = 16;

// breite, hoehe: the decorated window; veraenderbar: its edges resize it.
DekoTreffer WaylandDekoTreffer(LONG breite, LONG hoehe, LONG x, LONG y, bool veraenderbar);

// A rectangle from the upper left corner, its edges included.
struct DekoRechteck {
    LONG links = 0, oben = 0, rechts = 0, unten = 0;
};
// The close button in the title bar of a decorated window breite wide.
DekoRechteck WaylandDekoKnopf(LONG breite);

// Paints the decoration of a window breite wide around a client area of no height (the height
// 2 * RAHMEN_RAND + RAHMEN_TITEL) into bild at the scale: the rows above the client make the
// title bar, the rows below it the bottom border, and the last title row's outer columns are the
// side borders beside the client. titel in code page 437; aktiv: the window has the keyboard.
void WaylandDekoMalen(Bildpuffer& bild, const Schrift& schrift, int skala, LONG breite,
                      std::string_view titel, bool aktiv);
