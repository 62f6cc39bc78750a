// A build tool: decodes an icon's PNG into the bytes PlattformIconHinterlegen takes (R, G, B, A per
// pixel, rows from the top), so that a program shows its icon without loading the PNG library.
// Usage: zk-icon-roh ICON.png SIZE OUTPUT   (the PNG must be SIZE x SIZE pixels)
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

bool Lesen(const char* pfad, int groesse, std::vector<png_byte>& rgba) {
    png_image bild{};
    bild.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&bild, pfad)) {
        std::fprintf(stderr, "zk-icon-roh: %s: %s\n", pfad, bild.message);
        return false;
    }
    if (bild.width != static_cast<png_uint_32>(groesse) || bild.height != static_cast<png_uint_32>(groesse)) {
        std::fprintf(stderr, "zk-icon-roh: %s is %ux%u, not %dx%d\n", pfad, bild.width, bild.height, groesse,
                     groesse);
        png_image_free(&bild);
        return false;
    }
    bild.format = PNG_FORMAT_RGBA;
    rgba.resize(PNG_IMAGE_SIZE(bild));
    if (!png_image_finish_read(&bild, nullptr, rgba.data(), 0, nullptr)) {
        std::fprintf(stderr, "zk-icon-roh: %s: %s\n", pfad, bild.message);
        png_image_free(&bild);
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    const int groesse = argc == 4 ? std::atoi(argv[2]) : 0;
    if (groesse < 1 || groesse > 256) {
        std::fputs("usage: zk-icon-roh ICON.png SIZE OUTPUT   (SIZE 1 to 256)\n", stderr);
        return 2;
    }
    std::vector<png_byte> rgba;
    if (!Lesen(argv[1], groesse, rgba)) return 1;
    std::FILE* aus = std::fopen(argv[3], "wb");
    if (!aus || std::fwrite(rgba.data(), 1, rgba.size(), aus) != rgba.size() || std::fclose(aus) != 0) {
        std::fprintf(stderr, "zk-icon-roh: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
