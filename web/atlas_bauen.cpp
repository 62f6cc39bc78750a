// Renders the window system's font at every scale into the glyph atlas the browser build embeds.
// Usage: zk-schriftatlas OUTPUT
#include <cstdio>
#include <vector>

#include "platform/schrift.h"
#include "platform/schriftform.h"
#include "schriftatlas.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: zk-schriftatlas OUTPUT\n", stderr);
        return 2;
    }
    std::vector<std::uint8_t> atlas;
    for (int skala = 1; skala <= kAtlasSkalen; ++skala) {
        Schrift schrift;
        if (const std::string fehler = SchriftLaden(schrift, skala); !fehler.empty()) {
            std::fprintf(stderr, "zk-schriftatlas: %s\n", fehler.c_str());
            return 1;
        }
        SchriftAblegen(schrift, atlas);
    }
    std::FILE* f = std::fopen(argv[1], "wb");
    if (!f || std::fwrite(atlas.data(), 1, atlas.size(), f) != atlas.size() || std::fclose(f) != 0) {
        std::fprintf(stderr, "zk-schriftatlas: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
