// The glyph atlas: the window system's font at each scale from 1 to kAtlasSkalen, one after the
// other in the font's stored form (platform/schriftform.h), rendered by the desktop build
// (zk-schriftatlas) and built into the browser build, which has no FreeType.
#pragma once

inline constexpr int kAtlasSkalen = 4; // the largest scale the window system takes
