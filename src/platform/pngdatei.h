// Writing a part of a framebuffer as a PNG file.
#pragma once

#include <cstdint>

// Writes breite x hoehe pixels (0xRRGGBB, rows from the top, zeilenAbstand pixels apart) as an
// 8-bit RGB PNG. False if the file cannot be written.
bool PngSchreiben(const char* pfad, const std::uint32_t* pixel, int breite, int hoehe,
                  int zeilenAbstand);
