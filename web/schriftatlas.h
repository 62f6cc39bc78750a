// The glyph atlas: the window system's font at each scale from 1 to kAtlasSkalen in the font's
// stored form (platform/schriftform.h), one file a scale, rendered by the desktop build
// (zk-schriftatlas) for the browser build, which has no FreeType. The page fetches the scale it
// shows and hands it over before the window system starts.
#pragma once

#include <cstddef>
#include <cstdint>

inline constexpr int kAtlasSkalen = 4; // the largest scale the window system takes

// Keeps a copy of the atlas of one scale for SchriftLaden; a scale handed over twice keeps the last.
void SchriftatlasNehmen(int skala, const std::uint8_t* daten, std::size_t laenge);
