// The Wayland host's translations of input and scale, without a compositor: pointer
// positions, wheel notches, the buffer scale, the changed part of a picture, and the backlog that
// holds input while the message queue is full. The host itself is behind ZkHostErzeugen.
#pragma once

#include "platform/kern.h"
#include "platform/xkbtasten.h"

#include <array>
#include <cstdint>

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

// The smallest area within f where the picture differs from alt (a picture of the same size whose
// top byte does not count); empty if nothing differs.
Flaeche WaylandGeaendert(const Bildpuffer& bild, const std::uint32_t* alt, Flaeche f);

// One piece of input for the core.
struct WaylandEingabe {
    enum class Art { Taste, Maus, Rad, Schliessen } art = Art::Taste;
    HWND rahmen = 0;
    USHORT vk = 0, zeichen = 0, umschalter = 0;
    bool losgelassen = false;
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
    // makes input).
    static constexpr int kKapazitaet = 256;
    // The most messages one piece of input makes (a flung wheel).
    static constexpr int kReserve = 8;

private:
    std::array<WaylandEingabe, kKapazitaet> eingaben_{};
    int anfang_ = 0, anzahl_ = 0;
};
