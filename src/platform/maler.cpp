// The painter: every logical pixel is a skala x skala block; y is flipped at the buffer's edge.
#include "maler.h"

#include <algorithm>

void Bildpuffer::Anlegen(int neueBreite, int neueHoehe, std::uint32_t farbe) {
    breite = std::max(0, neueBreite);
    hoehe = std::max(0, neueHoehe);
    pixel.assign(static_cast<std::size_t>(breite) * hoehe, farbe);
}

Flaeche Schnitt(const Flaeche& a, const Flaeche& b) {
    return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

Flaeche Vereinigung(const Flaeche& a, const Flaeche& b) {
    if (a.Leer()) return b;
    if (b.Leer()) return a;
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

std::uint32_t FarbeRgb(LONG farbe) {
    switch (farbe) {
    case CLR_BACKGROUND:
    case CLR_WHITE: return 0xFFFFFF;
    case CLR_BLUE: return 0x0000FF;
    case CLR_YELLOW: return 0xFFFF00;
    case CLR_DARKGRAY: return 0x808080;
    case CLR_DARKBLUE: return 0x000080;
    case CLR_PALEGRAY: return 0xCCCCCC;
    default: return 0x000000;
    }
}

namespace {

// The physical area of the window, clipped to the buffer.
Flaeche Clip(const Zeichenziel& ziel) {
    const int s = ziel.skala;
    const int h = ziel.puffer->hoehe;
    Flaeche fenster{ziel.x * s, h - (ziel.y + ziel.cy) * s, (ziel.x + ziel.cx) * s, h - ziel.y * s};
    return Schnitt(fenster, {0, 0, ziel.puffer->breite, h});
}

// Logical window coordinates, both corners included, to physical pixels.
Flaeche Physisch(const Zeichenziel& ziel, LONG x0, LONG y0, LONG x1, LONG y1) {
    const int s = ziel.skala;
    const int h = ziel.puffer->hoehe;
    return {(ziel.x + x0) * s, h - (ziel.y + y1 + 1) * s, (ziel.x + x1 + 1) * s,
            h - (ziel.y + y0) * s};
}

Flaeche Fuellen(const Zeichenziel& ziel, Flaeche f, std::uint32_t farbe) {
    f = Schnitt(f, Clip(ziel));
    if (f.Leer()) return {};
    for (int zeile = f.y0; zeile < f.y1; ++zeile)
        std::fill_n(&ziel.puffer->At(f.x0, zeile), f.x1 - f.x0, farbe);
    return f;
}

std::uint32_t Mischen(std::uint32_t vorne, std::uint32_t hinten, unsigned deckung) {
    std::uint32_t ergebnis = 0;
    for (int verschiebung = 0; verschiebung < 24; verschiebung += 8) {
        unsigned v = (vorne >> verschiebung) & 0xFF;
        unsigned h = (hinten >> verschiebung) & 0xFF;
        ergebnis |= ((v * deckung + h * (255 - deckung) + 127) / 255) << verschiebung;
    }
    return ergebnis;
}

Flaeche GlypheZeichnen(Bildpuffer& ziel, const Schrift& schrift, const Glyphe& g, int stiftX,
                       int grundlinie, const Flaeche& clip, std::uint32_t farbe) {
    Flaeche bild{stiftX + g.links, grundlinie - g.oben, stiftX + g.links + g.breite,
                 grundlinie - g.oben + g.hoehe};
    Flaeche f = Schnitt(bild, clip);
    if (f.Leer()) return {};
    for (int zeile = f.y0; zeile < f.y1; ++zeile) {
        const std::uint8_t* deckung =
            &schrift.deckung[g.versatz + static_cast<std::size_t>(zeile - bild.y0) * g.breite];
        for (int x = f.x0; x < f.x1; ++x) {
            unsigned d = deckung[x - bild.x0];
            if (d == 0) continue;
            std::uint32_t& pixel = ziel.At(x, zeile);
            pixel = d == 255 ? farbe : Mischen(farbe, pixel, d);
        }
    }
    return f;
}

int TextVorschub(const Schrift& schrift, std::string_view text) {
    int vorschub = 0;
    for (unsigned char zeichen : text) vorschub += schrift.glyphen[zeichen].vorschub;
    return vorschub;
}

} // namespace

Flaeche BoxFuellen(const Zeichenziel& ziel, POINTL a, POINTL b, std::uint32_t farbe) {
    if (!ziel.puffer) return {};
    return Fuellen(ziel,
                   Physisch(ziel, std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x),
                            std::max(a.y, b.y)),
                   farbe);
}

Flaeche LinieZiehen(const Zeichenziel& ziel, POINTL a, POINTL b, std::uint32_t farbe) {
    if (!ziel.puffer) return {};
    if (a.x == b.x || a.y == b.y) return BoxFuellen(ziel, a, b, farbe);
    // Bresenham over logical pixels.
    const LONG dx = std::abs(b.x - a.x), dy = -std::abs(b.y - a.y);
    const LONG sx = a.x < b.x ? 1 : -1, sy = a.y < b.y ? 1 : -1;
    LONG fehler = dx + dy;
    Flaeche geaendert{};
    for (POINTL p = a;;) {
        geaendert = Vereinigung(geaendert, Fuellen(ziel, Physisch(ziel, p.x, p.y, p.x, p.y), farbe));
        if (p.x == b.x && p.y == b.y) break;
        LONG doppelt = 2 * fehler;
        if (doppelt >= dy) fehler += dy, p.x += sx;
        if (doppelt <= dx) fehler += dx, p.y += sy;
    }
    return geaendert;
}

Flaeche TextZeichnen(const Zeichenziel& ziel, const Schrift& schrift, POINTL p,
                     std::string_view text, std::uint32_t vorne, const std::uint32_t* hinten) {
    if (!ziel.puffer || text.empty()) return {};
    const Flaeche clip = Clip(ziel);
    const int stiftX = (ziel.x + p.x) * ziel.skala;
    const int grundlinie = ziel.puffer->hoehe - (ziel.y + p.y) * ziel.skala;
    Flaeche geaendert{};
    if (hinten) {
        Flaeche zellen{stiftX, grundlinie - schrift.aufstieg, stiftX + TextVorschub(schrift, text),
                       grundlinie + schrift.abstieg};
        geaendert = Fuellen(ziel, zellen, *hinten);
    }
    int stift = stiftX;
    for (unsigned char zeichen : text) {
        const Glyphe& g = schrift.glyphen[zeichen];
        geaendert = Vereinigung(geaendert, GlypheZeichnen(*ziel.puffer, schrift, g, stift,
                                                          grundlinie, clip, vorne));
        stift += g.vorschub;
    }
    return geaendert;
}

LONG TextBreite(const Schrift& schrift, int skala, std::string_view text) {
    return (TextVorschub(schrift, text) + skala - 1) / skala;
}
