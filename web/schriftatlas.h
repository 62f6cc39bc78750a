// The glyph atlas: the window system's font at every scale, rendered by the desktop build and
// read by the browser build, which has no FreeType. Per scale 1 to 4: ascent, descent and em size
// (three int32), the 256 Glyphe records as they lie in memory, the coverage's length (uint32),
// then the coverage with each run of zeros written as 0 and the run's length (1 to 255).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/schrift.h"

inline constexpr int kAtlasSkalen = 4;
static_assert(sizeof(Glyphe) == 16, "the atlas holds the records as they lie in memory");

void AtlasSchreiben(const Schrift& schrift, std::vector<std::uint8_t>& aus);

// Reads the font of one scale (1 to 4) from the atlas; an error text, empty on success.
std::string AtlasLesen(const std::uint8_t* atlas, std::size_t laenge, int skala, Schrift& schrift);
