// The live display: each item is first blanked by a mask drawn in the background colour, then
// drawn anew in dark blue, so a shorter text leaves nothing of a longer one behind.
#include "display/anzeige.h"

#include <array>
#include <cstring>

namespace {

// Draws the ten texts of the clock, all of them or only those that differ from an earlier state.
// UpdateAnz collects the new and the earlier texts through Texte, compares them by position and
// passes each changed one to Posten, which draws mask and text through TextAn. The texts, masks
// and points are parallel arrays, so an item must have the same index in all three.
constexpr int kPosten = 10;

// Returns pointers, not copies, so s must outlive the array.
std::array<const char*, kPosten> Texte(const Anzeigestand& s) {
    const auto& z = s.texte.tarifZeilen;
    return {s.status.wotag, s.texte.tagArtText,
            s.status.datum, s.uhrzeitText,
            z[0],           z[1],
            z[2],           z[3],
            z[4],           z[5]};
}

void Posten(HPS hps, const POINTL& punkt, const char* maske, const char* text) {
    GpiSetColor(hps, CLR_PALEGRAY);
    TextAn(hps, punkt, maske);
    GpiSetColor(hps, CLR_DARKBLUE);
    TextAn(hps, punkt, text);
}

} // namespace

void UpdateAnz(HWND, HPS hps, const Anzeigestand& stand, const Anzeigepunkte& p,
               const Anzeigestand* gezeigt) {
    static constexpr std::array<const char*, kPosten> masken = {
        maskeTag,          maskeTagArt, maskeDatum, maskeUhrzeit, maskeTarifName,
        maskeTarifStunden, maskeZone,   maskeZone,  maskeZone,    maskeZone};
    const std::array<POINTL, kPosten> punkte = {
        p.ptTagWert,      p.ptTagArt,   p.ptDatumWert,    p.ptUhrzeitWert,   p.ptTarifName,
        p.ptTarifStunden, p.ptCityWert, p.ptRegion50Wert, p.ptRegion200Wert, p.ptFernWert};
    const std::array<const char*, kPosten> texte = Texte(stand);
    std::array<const char*, kPosten> vorher{};
    // Without an earlier state the entries stay null and every item is drawn.
    if (gezeigt) vorher = Texte(*gezeigt);
    GpiSetBackMix(hps, BM_OVERPAINT);
    GpiSetTextAttribut(hps, 2);
    GpiSetBackColor(hps, CLR_PALEGRAY);
    for (int i = 0; i < kPosten; ++i) {
        const auto k = static_cast<std::size_t>(i);
        // The null test must come before strcmp.
        if (vorher[k] && std::strcmp(vorher[k], texte[k]) == 0) continue;
        Posten(hps, punkte[k], masken[k], texte[k]);
    }
}

void TextAn(HPS hps, const POINTL& punkt, const char* text) {
    POINTL p = punkt;
    GpiCharStringAt(hps, &p, static_cast<LONG>(std::strlen(text)), text);
}
