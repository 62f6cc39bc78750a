// The font of the window system: one face at one size, every code page 437 glyph rendered at start.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Monospaced, so a mask of n characters covers every text of n characters or fewer; 12 px is the
// largest size at which every display text fits its place at every layout.
inline constexpr const char* kSchriftFamilie = "DejaVu Sans Mono";
inline constexpr int kSchriftPixel = 12;

// Where Debian's font packages put a family's regular face, nullptr for a family not listed.
// Asking fontconfig means reading its whole configuration first, the larger part of a window's
// start-up: the file here is tried first, and only its glyphs are kept in the glyph cache.
inline const char* BekannteSchriftdatei(const char* familie) {
    constexpr struct {
        std::string_view familie;
        const char* datei;
    } kBekannteOrte[] = {
        {"DejaVu Sans Mono", "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf"},
    };
    for (const auto& ort : kBekannteOrte)
        if (ort.familie == familie) return ort.datei;
    return nullptr;
}

struct Glyphe {
    std::int16_t links = 0; // from the pen to the bitmap's left column
    std::int16_t oben = 0;  // from the base line up to the bitmap's top row
    std::uint16_t breite = 0;
    std::uint16_t hoehe = 0;
    std::int16_t vorschub = 0; // advance width
    std::uint32_t versatz = 0; // first byte of the bitmap in Schrift::deckung
};

// All sizes in physical pixels.
struct Schrift {
    Glyphe glyphen[256];               // by code page 437 byte
    std::vector<std::uint8_t> deckung; // coverage 0..255 of every glyph, rows from the top
    int aufstieg = 0;                  // a character cell above the base line
    int abstieg = 0;                   // and below it
    int pixel = 0;                     // the em size
    std::string datei;                 // the font file fontconfig found
};

// Finds the family through fontconfig and renders all 256 glyphs at pixel * skala, or a little
// smaller where the hinted advances would otherwise grow faster than the scale: a text keeps its
// width in logical pixels at every scale. Returns an error text, empty on success.
// The glyphs of a family at its known place are kept in the user's cache directory
// ($XDG_CACHE_HOME/zonaklok, else ~/.cache/zonaklok) and taken from there while the font file
// and the drawing module are the same files: rendering them is most of a window's start-up.
std::string SchriftLaden(Schrift& schrift, int skala, const char* familie = kSchriftFamilie,
                         int pixel = kSchriftPixel);

// The extent of a text drawn with its pen at 0: the character cells span [0, zellen); the ink
// spans columns [tinteLinks, tinteRechts) and rows from oben above to unten below the base line
// (all 0 when nothing is inked).
struct Textmass {
    int zellen = 0;
    int tinteLinks = 0;
    int tinteRechts = 0;
    int oben = 0;
    int unten = 0;
};
Textmass TextMessen(const Schrift& schrift, std::string_view text);
