// The glyph atlas's format, written by the desktop build and read by the browser build.
#include "schriftatlas.h"

#include <cstring>

namespace {

void Anhaengen(std::vector<std::uint8_t>& aus, const void* daten, std::size_t n) {
    const auto* p = static_cast<const std::uint8_t*>(daten);
    aus.insert(aus.end(), p, p + n);
}

// Reads n bytes at p, or false at the atlas's end.
struct Leser {
    const std::uint8_t* p;
    const std::uint8_t* ende;
    bool Lesen(void* ziel, std::size_t n) {
        if (static_cast<std::size_t>(ende - p) < n) return false;
        std::memcpy(ziel, p, n);
        p += n;
        return true;
    }
};

} // namespace

// Appends one scale's record: three measures, the glyph table, the length of the unpacked
// coverage, then the coverage with its zeros packed. Numbers go out as they lie in memory, so
// writer and reader must agree on byte order and on the layout of glyphen.
void AtlasSchreiben(const Schrift& schrift, std::vector<std::uint8_t>& aus) {
    const std::int32_t masse[3] = {schrift.aufstieg, schrift.abstieg, schrift.pixel};
    Anhaengen(aus, masse, sizeof masse);
    Anhaengen(aus, schrift.glyphen, sizeof schrift.glyphen);
    const auto laenge = static_cast<std::uint32_t>(schrift.deckung.size());
    Anhaengen(aus, &laenge, sizeof laenge);
    for (std::size_t i = 0; i < schrift.deckung.size();) {
        if (schrift.deckung[i] != 0) {
            aus.push_back(schrift.deckung[i++]);
            continue;
        }
        // A run of zeros becomes a 0 and its count, 1 to 255 to fit a byte; 300 zeros give 0 255 0
        // 45.
        std::uint8_t lauf = 0;
        while (i < schrift.deckung.size() && schrift.deckung[i] == 0 && lauf < 255) ++i, ++lauf;
        aus.push_back(0);
        aus.push_back(lauf);
    }
}

// Records have no index, so the scales before skala are unpacked too and overwritten in turn.
// After an error schrift may be half filled.
std::string AtlasLesen(const std::uint8_t* atlas, std::size_t laenge, int skala, Schrift& schrift) {
    Leser leser{atlas, atlas + laenge};
    for (int s = 1; s <= skala; ++s) {
        // Starts empty, or the coverage would be appended to the previous scale's.
        schrift = Schrift{};
        std::int32_t masse[3] = {};
        std::uint32_t n = 0;
        if (!leser.Lesen(masse, sizeof masse) || !leser.Lesen(schrift.glyphen, sizeof schrift.glyphen) ||
            !leser.Lesen(&n, sizeof n))
            return "the glyph atlas is cut short";
        schrift.aufstieg = masse[0];
        schrift.abstieg = masse[1];
        schrift.pixel = masse[2];
        schrift.datei = "glyph atlas";
        schrift.deckung.reserve(n);
        while (schrift.deckung.size() < n && leser.p < leser.ende) {
            const std::uint8_t b = *leser.p++;
            if (b != 0) {
                schrift.deckung.push_back(b);
            } else if (leser.p < leser.ende) {
                schrift.deckung.insert(schrift.deckung.end(), *leser.p++, 0);
            }
        }
        // Also catches a last run that overshoots: with n = 4, the pair 0 5 gives five bytes.
        if (schrift.deckung.size() != n) return "the glyph atlas is cut short";
    }
    return {};
}
