// The drawing module: what needs the font and picture libraries (FreeType, fontconfig, libpng
// and what they pull in), in the shared module zk_zeichnen.so, loaded when a font is rendered or
// a picture written. A program that draws nothing (the text modes) maps none of them.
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
};

// The module exports extern "C" const Zeichenmodul* ZkZeichenmodul(), and nothing else: its own
// functions must not be confused with the program's of the same purpose.
inline constexpr const char* kZeichenmodulFabrik = "ZkZeichenmodul";
inline constexpr const char* kZeichenmodulDatei = "zk_zeichnen.so";

// The module, loaded at the first call and kept (found as the hosts are, kern.h); nullptr with
// the reason in fehler when it cannot be loaded.
const Zeichenmodul* ZeichenmodulLaden(std::string& fehler);

// The module's file as ZeichenmodulLaden would load it, "" when there is none.
std::string ZeichenmodulOrt();
