// The painter: every logical pixel is a skala x skala block; y is flipped at the buffer's edge.
#include "platform/maler.h"

#include <algorithm>
#include <cstring>
#include <sys/mman.h>

void Bildpuffer::Anlegen(int neueBreite, int neueHoehe, std::uint32_t farbe) {
    breite = std::max(0, neueBreite);
    hoehe = std::max(0, neueHoehe);
    const std::size_t anzahl = static_cast<std::size_t>(breite) * hoehe;
    if (anzahl > pixel.capacity()) {
        pixel = {};
        pixel.reserve(anzahl);
#ifdef MADV_POPULATE_WRITE // not in a browser's memory
        // A new buffer's pages made present in one call before they are filled: one fault per
        // page costs several times more, on virtual machines most.
        const auto anfang = (reinterpret_cast<std::uintptr_t>(pixel.data()) + 4095) & ~std::uintptr_t{4095};
        const auto ende = (reinterpret_cast<std::uintptr_t>(pixel.data() + anzahl)) & ~std::uintptr_t{4095};
        // NOLINTNEXTLINE(performance-no-int-to-ptr): madvise wants the page-aligned address itself
        if (ende > anfang) madvise(reinterpret_cast<void*>(anfang), ende - anfang, MADV_POPULATE_WRITE);
#endif
    }
    pixel.assign(anzahl, farbe);
}

Flaeche Schnitt(const Flaeche& a, const Flaeche& b) {
    return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

Flaeche Vereinigung(const Flaeche& a, const Flaeche& b) {
    if (a.Leer()) return b;
    if (b.Leer()) return a;
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

Flaeche Geaendert(const Bildpuffer& bild, const std::uint32_t* alt, int altBreite, Flaeche f) {
    constexpr std::uint32_t kFarbe = 0xFFFFFF;
    f = Schnitt(f, {0, 0, bild.breite, bild.hoehe});
    if (f.Leer()) return {};
    Flaeche g{f.x1, f.y1, f.x0, f.y0}; // grows from nothing
    for (int zeile = f.y0; zeile < f.y1; ++zeile) {
        const std::uint32_t* neu = &bild.pixel[static_cast<std::size_t>(zeile) * bild.breite];
        const std::uint32_t* vorher = alt + static_cast<std::size_t>(zeile) * altBreite;
        int links = f.x0;
        while (links < f.x1 && neu[links] == (vorher[links] & kFarbe)) ++links;
        if (links == f.x1) continue;
        int rechts = f.x1;
        while (neu[rechts - 1] == (vorher[rechts - 1] & kFarbe)) --rechts;
        g = {std::min(g.x0, links), std::min(g.y0, zeile), std::max(g.x1, rechts), std::max(g.y1, zeile + 1)};
    }
    return g.Leer() ? Flaeche{} : g;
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

Flaeche ZielFlaeche(const Zeichenziel& ziel) {
    const int s = ziel.skala;
    const int h = ziel.puffer->hoehe;
    Flaeche fenster{ziel.x * s, h - (ziel.y + ziel.cy) * s, (ziel.x + ziel.cx) * s, h - ziel.y * s};
    return Schnitt(fenster, {0, 0, ziel.puffer->breite, h});
}

namespace {

// Logical window coordinates, both corners included, to physical pixels.
Flaeche Physisch(const Zeichenziel& ziel, LONG x0, LONG y0, LONG x1, LONG y1) {
    const int s = ziel.skala;
    const int h = ziel.puffer->hoehe;
    return {(ziel.x + x0) * s, h - (ziel.y + y1 + 1) * s, (ziel.x + x1 + 1) * s, h - (ziel.y + y0) * s};
}

Flaeche Fuellen(const Zeichenziel& ziel, Flaeche f, std::uint32_t farbe) {
    f = Schnitt(f, ZielFlaeche(ziel));
    if (f.Leer()) return {};
    // The first row pixel by pixel, the others copied from it (memcpy is the faster loop).
    const std::uint32_t* erste = &ziel.puffer->At(f.x0, f.y0);
    std::fill_n(&ziel.puffer->At(f.x0, f.y0), f.x1 - f.x0, farbe);
    for (int zeile = f.y0 + 1; zeile < f.y1; ++zeile)
        std::memcpy(&ziel.puffer->At(f.x0, zeile), erste, static_cast<std::size_t>(f.x1 - f.x0) * 4);
    return f;
}

// Per channel (v * deckung + h * (255 - deckung) + 127) / 255, rounded down: red and blue side
// by side in one word, each sum below 65536, and x / 255 as (x + 1 + (x >> 8)) >> 8, which is
// exact there. Every glyph edge of every refresh passes through here.
std::uint32_t Mischen(std::uint32_t vorne, std::uint32_t hinten, unsigned deckung) {
    const unsigned rest = 255 - deckung;
    std::uint32_t rb = (vorne & 0xFF00FF) * deckung + (hinten & 0xFF00FF) * rest + 0x7F007F;
    std::uint32_t g = (vorne & 0xFF00) * deckung + (hinten & 0xFF00) * rest + 0x7F00;
    rb = ((rb + 0x10001 + ((rb >> 8) & 0xFF00FF)) >> 8) & 0xFF00FF;
    g >>= 8;
    g = ((g + 1 + (g >> 8)) >> 8) & 0xFF;
    return rb | g << 8;
}

Flaeche GlypheZeichnen(Bildpuffer& ziel, const Schrift& schrift, const Glyphe& g, int stiftX, int grundlinie,
                       const Flaeche& clip, std::uint32_t farbe) {
    Flaeche bild{stiftX + g.links, grundlinie - g.oben, stiftX + g.links + g.breite,
                 grundlinie - g.oben + g.hoehe};
    Flaeche f = Schnitt(bild, clip);
    if (f.Leer()) return {};
    const int breite = f.x1 - f.x0;
    for (int zeile = f.y0; zeile < f.y1; ++zeile) {
        const std::uint8_t* deckung =
            &schrift.deckung[g.versatz + static_cast<std::size_t>(zeile - bild.y0) * g.breite +
                             (f.x0 - bild.x0)];
        std::uint32_t* pixel = &ziel.At(f.x0, zeile);
        for (int x = 0; x < breite; ++x) {
            const unsigned d = deckung[x];
            if (d == 255)
                pixel[x] = farbe;
            else if (d != 0)
                pixel[x] = Mischen(farbe, pixel[x], d);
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
    return Fuellen(
        ziel, Physisch(ziel, std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)),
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

Flaeche FaseZeichnen(const Zeichenziel& ziel, POINTL a, POINTL b, const Fase& fase) {
    const LONG x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y), x1 = std::max(a.x, b.x),
               y1 = std::max(a.y, b.y);
    Flaeche geaendert{};
    const auto box = [&](LONG farbe, POINTL p, POINTL q) {
        if (farbe != kOhneFarbe) geaendert = Vereinigung(geaendert, BoxFuellen(ziel, p, q, FarbeRgb(farbe)));
    };
    box(fase.flaeche, {x0, y0}, {x1, y1});
    const bool erhaben = fase.relief == Relief::Erhaben;
    LONG i = 0; // the ring being drawn, from the outside in
    for (const Fasenband& band : fase.baender)
        for (LONG k = 0; k < band.breite && 2 * i <= x1 - x0 && 2 * i <= y1 - y0; ++k, ++i) {
            const LONG l = x0 + i, r = x1 - i, u = y0 + i, o = y1 - i;
            const struct {
                LONG farbe;
                POINTL p, q;
            } seiten[] = {// the top and left, then the bottom and right, each from corner to corner
                          {FasenFarbe(band, fase.relief, true), {l, o}, {r, o}},
                          {FasenFarbe(band, fase.relief, true), {l, u}, {l, o}},
                          {FasenFarbe(band, fase.relief, false), {l, u}, {r, u}},
                          {FasenFarbe(band, fase.relief, false), {r, u}, {r, o}}};
            // The lit sides first: the shadowed ones take the corners.
            for (int n = 0; n < 4; ++n) {
                const auto& seite = seiten[erhaben ? n : (n + 2) % 4];
                box(seite.farbe, seite.p, seite.q);
            }
        }
    return geaendert;
}

Flaeche TextZeichnen(const Zeichenziel& ziel, const Schrift& schrift, POINTL p, std::string_view text,
                     std::uint32_t vorne, const std::uint32_t* hinten) {
    if (!ziel.puffer || text.empty()) return {};
    const Flaeche clip = ZielFlaeche(ziel);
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
        // A glyph in the colour its cell was just filled with changes nothing inside the cell
        // (a mask of full blocks drawn over its own background).
        const bool unsichtbar = hinten && *hinten == vorne && g.links >= 0 &&
                                g.links + g.breite <= g.vorschub && g.oben <= schrift.aufstieg &&
                                g.hoehe - g.oben <= schrift.abstieg;
        if (!unsichtbar)
            geaendert = Vereinigung(geaendert,
                                    GlypheZeichnen(*ziel.puffer, schrift, g, stift, grundlinie, clip, vorne));
        stift += g.vorschub;
    }
    return geaendert;
}

LONG TextBreite(const Schrift& schrift, int skala, std::string_view text) {
    return (TextVorschub(schrift, text) + skala - 1) / skala;
}
