// The painter: filled boxes, lines and text on a software framebuffer, in logical pixels scaled up.
#pragma once

#include "platform/pm.h"
#include "platform/schrift.h"
#include "platform/zeichnen.h"

#include <cstdint>
#include <string_view>
#include <vector>

// 0xRRGGBB pixels, rows from the top, in physical pixels.
struct Bildpuffer {
    int breite = 0;
    int hoehe = 0;
    std::vector<std::uint32_t> pixel;

    void Anlegen(int neueBreite, int neueHoehe, std::uint32_t farbe);
    std::uint32_t& At(int x, int zeile) { return pixel[static_cast<std::size_t>(zeile) * breite + x]; }
};

// A rectangle of physical pixels: columns [x0, x1), rows [y0, y1) from the top.
struct Flaeche {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool Leer() const { return x0 >= x1 || y0 >= y1; }
};
Flaeche Schnitt(const Flaeche& a, const Flaeche& b);
Flaeche Vereinigung(const Flaeche& a, const Flaeche& b);
// The smallest area within f where the picture differs from alt, the picture shown before:
// altBreite pixels a row, whose top byte does not count (a host may set it); empty if nothing
// differs. The hosts send only that.
Flaeche Geaendert(const Bildpuffer& bild, const std::uint32_t* alt, int altBreite, Flaeche f);

// Where one window draws: its lower left corner and size in logical pixels of the buffer, which
// holds the client area of its frame. Drawing is clipped to the window and the buffer.
struct Zeichenziel {
    Bildpuffer* puffer = nullptr;
    int skala = 1;
    LONG x = 0, y = 0;
    LONG cx = 0, cy = 0;
};

// The window's area in physical pixels of its buffer (rows from the top: the flip from the
// window's logical coordinates, origin lower left), clipped to the buffer.
Flaeche ZielFlaeche(const Zeichenziel& ziel);

// The colour value of a CLR_ index.
std::uint32_t FarbeRgb(LONG farbe);

// Each returns the physical area it changed (empty if none). Coordinates are the window's.
// A box includes both corners.
Flaeche BoxFuellen(const Zeichenziel& ziel, POINTL a, POINTL b, std::uint32_t farbe);
// A line includes both end points.
Flaeche LinieZiehen(const Zeichenziel& ziel, POINTL a, POINTL b, std::uint32_t farbe);
// A bevel over the rectangle from a to b, corners included (zeichnen.h).
Flaeche FaseZeichnen(const Zeichenziel& ziel, POINTL a, POINTL b, const Fase& fase);
// The start of the text's base line at p; hinten (if given) fills the character cells first.
Flaeche TextZeichnen(const Zeichenziel& ziel, const Schrift& schrift, POINTL p, std::string_view text,
                     std::uint32_t vorne, const std::uint32_t* hinten);

// The width of a text in logical pixels (its advance, rounded up).
LONG TextBreite(const Schrift& schrift, int skala, std::string_view text);
