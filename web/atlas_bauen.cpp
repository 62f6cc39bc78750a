// Renders the window system's font at every scale into the glyph atlas the page loads, one file a
// scale: DIR/schrift-1.bin to DIR/schrift-4.bin (schriftatlas.h).
// Usage: zk-schriftatlas DIR
#include <cstdio>
#include <string>
#include <vector>

#include "platform/schrift.h"
#include "platform/schriftform.h"
#include "schriftatlas.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: zk-schriftatlas DIR\n", stderr);
        return 2;
    }
    for (int skala = 1; skala <= kAtlasSkalen; ++skala) {
        Schrift schrift;
        if (const std::string fehler = SchriftLaden(schrift, skala); !fehler.empty()) {
            std::fprintf(stderr, "zk-schriftatlas: %s\n", fehler.c_str());
            return 1;
        }
        std::vector<std::uint8_t> atlas;
        SchriftAblegen(schrift, atlas);
        const std::string datei = std::string(argv[1]) + "/schrift-" + std::to_string(skala) + ".bin";
        std::FILE* f = std::fopen(datei.c_str(), "wb");
        if (!f || std::fwrite(atlas.data(), 1, atlas.size(), f) != atlas.size() || std::fclose(f) != 0) {
            std::fprintf(stderr, "zk-schriftatlas: cannot write %s\n", datei.c_str());
            return 1;
        }
    }
    return 0;
}
