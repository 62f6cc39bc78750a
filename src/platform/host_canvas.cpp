// The canvas host: the headless host's frames as pictures for a web page's canvases.
#include "platform/canvas.h"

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

// One picture for the page at a time: the canvas copies it before it asks for the next.
std::vector<std::uint8_t>& Rgba() {
    static std::vector<std::uint8_t> rgba;
    return rgba;
}

// The picture as the canvas takes it.
const std::uint8_t* AlsRgba(const Bildpuffer& puffer) {
    std::vector<std::uint8_t>& rgba = Rgba();
    rgba.resize(puffer.pixel.size() * 4);
    for (std::size_t p = 0; p < puffer.pixel.size(); ++p) {
        const std::uint32_t farbe = puffer.pixel[p];
        rgba[4 * p] = static_cast<std::uint8_t>(farbe >> 16);
        rgba[4 * p + 1] = static_cast<std::uint8_t>(farbe >> 8);
        rgba[4 * p + 2] = static_cast<std::uint8_t>(farbe);
        rgba[4 * p + 3] = 255;
    }
    return rgba.data();
}

} // namespace

int CanvasRahmenZaehlen() {
    Fenstersystem* system = SystemFallsGestartet();
    return system ? static_cast<int>(Gezeigte(*system).size()) : 0;
}

bool CanvasRahmenBild(int i, bool mitPixeln, CanvasBild& bild) {
    Fenstersystem* system = SystemFallsGestartet();
    if (!system) return false;
    const std::vector<Fenster*> rahmen = Gezeigte(*system);
    if (i < 0 || i >= static_cast<int>(rahmen.size())) return false;
    const Rahmenbild& b = *rahmen[static_cast<std::size_t>(i)]->bild;
    const int s = system->skala;
    bild = {b.rahmen,       b.x * s,   (system->bildschirmCy - b.y - b.cy) * s, b.puffer.breite,
            b.puffer.hoehe, b.fassung, mitPixeln ? AlsRgba(b.puffer) : nullptr};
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
