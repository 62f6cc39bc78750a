// The canvas host: the headless host's frames as pictures for a web page's canvases.
#include "platform/canvas.h"

#include <algorithm>
#include <cstddef>
#include <map>
#include <vector>

#include "platform/kern.h"

namespace {

// The shown frames, bottom to top.
std::vector<Fenster*> Gezeigte(Fenstersystem& system) {
    std::vector<Fenster*> rahmen;
    for (const auto& f : system.fenster)
        if (f->bild && f->bild->sichtbar && Sichtbar(system, *f)) rahmen.push_back(f.get());
    return rahmen;
}

// What the page copied of each shown frame: the picture in its own words, which Geaendert
// compares the next one with, and as RGBA words (the bytes in the canvas's order).
struct Kopie {
    std::vector<std::uint32_t> gezeigt, rgba;
};
std::map<HWND, Kopie>& Kopien() {
    static std::map<HWND, Kopie> kopien;
    return kopien;
}

std::uint32_t AlsRgba(std::uint32_t farbe) {
    return (farbe >> 16 & 0xff) | (farbe & 0xff00) | (farbe & 0xff) << 16 | 0xff000000u;
}

// Brings the page's copy up to the picture (all of it when ganz, or when its size changed) and
// returns the part that changed: only that part is compared once and converted.
Flaeche Angleichen(const Bildpuffer& puffer, Kopie& kopie, bool ganz) {
    const Flaeche alles{0, 0, puffer.breite, puffer.hoehe};
    if (ganz || kopie.gezeigt.size() != puffer.pixel.size()) {
        kopie.gezeigt.resize(puffer.pixel.size());
        kopie.rgba.resize(puffer.pixel.size());
        ganz = true;
    }
    const Flaeche neu = ganz ? alles : Geaendert(puffer, kopie.gezeigt.data(), puffer.breite, alles);
    for (int zeile = neu.y0; zeile < neu.y1; ++zeile) {
        const auto von = static_cast<std::ptrdiff_t>(zeile) * puffer.breite + neu.x0;
        const auto bis = von + (neu.x1 - neu.x0);
        std::copy(puffer.pixel.begin() + von, puffer.pixel.begin() + bis, kopie.gezeigt.begin() + von);
        std::transform(puffer.pixel.begin() + von, puffer.pixel.begin() + bis, kopie.rgba.begin() + von,
                       AlsRgba);
    }
    return neu;
}

} // namespace

int CanvasRahmenZaehlen() {
    Fenstersystem* system = SystemFallsGestartet();
    if (!system) return 0;
    const std::vector<Fenster*> rahmen = Gezeigte(*system);
    std::erase_if(Kopien(), [&rahmen](const auto& kopie) {
        return std::none_of(rahmen.begin(), rahmen.end(),
                            [&kopie](const Fenster* f) { return f->hwnd == kopie.first; });
    });
    return static_cast<int>(rahmen.size());
}

bool CanvasRahmenBild(int i, CanvasKopie kopie, CanvasBild& bild) {
    Fenstersystem* system = SystemFallsGestartet();
    if (!system) return false;
    const std::vector<Fenster*> rahmen = Gezeigte(*system);
    if (i < 0 || i >= static_cast<int>(rahmen.size())) return false;
    const Rahmenbild& b = *rahmen[static_cast<std::size_t>(i)]->bild;
    const int s = system->skala;
    bild = {b.rahmen,        b.x * s,        (system->bildschirmCy - b.y - b.cy) * s,
            b.puffer.breite, b.puffer.hoehe, b.fassung};
    if (kopie == CanvasKopie::Keine) return true;
    Kopie& k = Kopien()[b.rahmen];
    const Flaeche neu = Angleichen(b.puffer, k, kopie == CanvasKopie::Ganz);
    bild.rgba = reinterpret_cast<const std::uint8_t*>(k.rgba.data());
    if (!neu.Leer()) {
        bild.aenderungX = neu.x0;
        bild.aenderungY = neu.y0;
        bild.aenderungBreite = neu.x1 - neu.x0;
        bild.aenderungHoehe = neu.y1 - neu.y0;
    }
    return true;
}

void CanvasMaus(HWND rahmen, CanvasMausart art, LONG x, LONG y) {
    Fenstersystem* system = SystemFallsGestartet();
    const Fenster* f = system ? FensterSuchen(*system, rahmen) : nullptr;
    if (!f || !f->bild) return;
    if (art == CanvasMausart::Druecken || art == CanvasMausart::RechtsDruecken) {
        ++system->eingabeStempel;
        if (system->aktiv != rahmen) EingabeFokus(*system, rahmen, true);
    }
    constexpr Mausart kArten[] = {Mausart::Bewegen, Mausart::Druecken, Mausart::Loslassen,
                                  Mausart::RechtsDruecken, Mausart::RechtsLoslassen};
    EingabeMaus(*system, rahmen, kArten[static_cast<int>(art)], x, y);
}
