// The font's stored form: the rendered glyphs of one scale as bytes, for the glyph cache on disk
// and for a build that carries its glyphs in the program instead of rendering them.
#pragma once

#include "platform/schrift.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

// Appends the font: ascent, descent and em size (three int32), the 256 Glyphe records as they lie
// in memory, the coverage's length (uint32), then the coverage with each run of zeros written as
// 0 and the run's length (1 to 255). Native byte order: the form is read where it was written.
void SchriftAblegen(const Schrift& schrift, std::vector<std::uint8_t>& aus);

// Reads one font from [p, ende) and moves p past it. False, with the font emptied, for anything
// cut short or inconsistent (a glyph reaching past the coverage, sizes out of range): the bytes
// may come from a file anyone could have changed.
bool SchriftEntnehmen(const std::uint8_t*& p, const std::uint8_t* ende, Schrift& schrift);

// A glyph cache file: a key that names what the glyphs were rendered from (it begins with
// kCacheForm), the stored font, and a checksum over all of that (FNV-1a, 64 bits, native byte
// order), so that a file changed by anyone or anything is never drawn.
inline constexpr std::string_view kCacheForm = "zonaklok glyphs 2\n";
void CacheAblegen(std::string_view schluessel, const Schrift& schrift, std::vector<std::uint8_t>& aus);

enum class Cachezustand {
    Gut,         // the font, read
    Fremd,       // whole, but another key or another form: rendered from something else
    Beschaedigt, // cut short, changed, or not a cache at all
};
// Reads the font of a cache file of the given key from [daten, daten + laenge); schrift is
// emptied unless the file is Gut.
Cachezustand CacheLesen(const std::uint8_t* daten, std::size_t laenge, std::string_view schluessel,
                        Schrift& schrift);

// The checksum of the cache: FNV-1a over the bytes.
std::uint64_t Pruefsumme(const std::uint8_t* daten, std::size_t laenge);
