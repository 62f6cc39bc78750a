// The drawing module: what needs the font and picture libraries (FreeType, fontconfig, libpng
// and what they pull in), in the shared module zk_zeichnen.so, loaded when the first window or
// picture is made. A program that draws nothing (the text modes) maps none of them.
#pragma once

#include "platform/schrift.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct Zeichenmodul {
    // SchriftLaden's work (schrift.h).
    std::string (*schriftLaden)(Schrift& schrift, int skala, const char* familie, int pixel);
    // breite x hoehe pixels (0xRRGGBB, rows zeilenAbstand apart) as an 8-bit RGB PNG in memory;
    // false with the reason in grund.
    bool (*pngKodieren)(const std::uint32_t* pixel, int breite, int hoehe, int zeilenAbstand,
                        std::vector<unsigned char>& png, std::string& grund);
    // A PNG of at most hoechstens x hoechstens pixels as R, G, B, A bytes, rows from the top;
    // false for anything else.
    bool (*pngLesen)(const unsigned char* png, std::size_t laenge, int hoechstens,
                     std::vector<std::uint8_t>& rgba, int& breite, int& hoehe);
};

// The module exports extern "C" const Zeichenmodul* ZkZeichenmodul(), and nothing else: its own
// functions must not be confused with the program's of the same purpose.
inline constexpr const char* kZeichenmodulFabrik = "ZkZeichenmodul";

// The module, loaded at the first call and kept (found as the hosts are, kern.h); nullptr with
// the reason in fehler when it cannot be loaded.
const Zeichenmodul* ZeichenmodulLaden(std::string& fehler);
