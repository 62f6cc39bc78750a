// The font's stored form: the rendered glyphs of one scale as bytes, for the glyph cache on disk
// and for a build that carries its glyphs in the program instead of rendering them.
#pragma once

#include "platform/schrift.h"

#include <cstdint>
#include <vector>

// Appends the font: ascent, descent and em size (three int32), the 256 Glyphe records as they lie
// in memory, the coverage's length (uint32), then the coverage with each run of zeros written as
// 0 and the run's length (1 to 255). Native byte order: the form is read where it was written.
void SchriftAblegen(const Schrift& schrift, std::vector<std::uint8_t>& aus);

// Reads one font from [p, ende) and moves p past it. False, with the font emptied, for anything
// cut short or inconsistent (a glyph reaching past the coverage, sizes out of range): the bytes
// may come from a file anyone could have changed.
bool SchriftEntnehmen(const std::uint8_t*& p, const std::uint8_t* ende, Schrift& schrift);
