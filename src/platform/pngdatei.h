// Writing a part of a framebuffer as a PNG file.
#pragma once

#include <cstdint>
#include <string>

// Writes breite x hoehe pixels (0xRRGGBB, rows from the top, zeilenAbstand pixels apart) as an
// 8-bit RGB PNG. A regular file (or a new one) is replaced only when the whole picture has been
// written: it goes to a temporary file beside it first, so on any failure the old file stays as
// it was. Anything else (a device, a FIFO, /dev/stdout) is written directly and never removed.
// On failure returns false and says why in grund ("No space left on device").
bool PngSchreiben(const char* pfad, const std::uint32_t* pixel, int breite, int hoehe, int zeilenAbstand,
                  std::string& grund);
