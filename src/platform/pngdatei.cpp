// Writing PNG files through libpng's simplified interface.
#include "pngdatei.h"

#include <png.h>
#include <vector>

bool PngSchreiben(const char* pfad, const std::uint32_t* pixel, int breite, int hoehe,
                  int zeilenAbstand) {
    if (!pfad || !pixel || breite <= 0 || hoehe <= 0) return false;
    std::vector<png_byte> rgb(static_cast<std::size_t>(breite) * hoehe * 3);
    png_byte* ziel = rgb.data();
    for (int zeile = 0; zeile < hoehe; ++zeile) {
        const std::uint32_t* quelle = pixel + static_cast<std::ptrdiff_t>(zeile) * zeilenAbstand;
        for (int x = 0; x < breite; ++x) {
            *ziel++ = static_cast<png_byte>(quelle[x] >> 16);
            *ziel++ = static_cast<png_byte>(quelle[x] >> 8);
            *ziel++ = static_cast<png_byte>(quelle[x]);
        }
    }
    png_image bild{};
    bild.version = PNG_IMAGE_VERSION;
    bild.width = static_cast<png_uint_32>(breite);
    bild.height = static_cast<png_uint_32>(hoehe);
    bild.format = PNG_FORMAT_RGB;
    bool ok = png_image_write_to_file(&bild, pfad, 0, rgb.data(), breite * 3, nullptr) != 0;
    png_image_free(&bild);
    return ok;
}
