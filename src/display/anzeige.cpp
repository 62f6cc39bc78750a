// The live display: each item is first blanked by a mask drawn in the background colour, then
// drawn anew in dark blue, so a shorter text leaves nothing of a longer one behind.
#include "display/anzeige.h"

#include <cstring>

namespace {

void Posten(HPS hps, const POINTL& punkt, const char* maske, const char* text) {
    GpiSetColor(hps, CLR_PALEGRAY);
    TextAn(hps, punkt, maske);
    GpiSetColor(hps, CLR_DARKBLUE);
    TextAn(hps, punkt, text);
}

} // namespace

void UpdateAnz(HWND, HPS hps, const Anzeigestand& stand, const Anzeigepunkte& p) {
    GpiSetBackMix(hps, BM_OVERPAINT);
    GpiSetTextAttribut(hps, 2);
    GpiSetBackColor(hps, CLR_PALEGRAY);
    const auto& z = stand.texte.tarifZeilen;
    Posten(hps, p.ptTagWert, maskeTag, stand.status.wotag);
    Posten(hps, p.ptTagArt, maskeTagArt, stand.texte.tagArtText);
    Posten(hps, p.ptDatumWert, maskeDatum, stand.status.datum);
    Posten(hps, p.ptUhrzeitWert, maskeUhrzeit, stand.uhrzeitText);
    Posten(hps, p.ptTarifName, maskeTarifName, z[0]);
    Posten(hps, p.ptTarifStunden, maskeTarifStunden, z[1]);
    Posten(hps, p.ptCityWert, maskeZone, z[2]);
    Posten(hps, p.ptRegion50Wert, maskeZone, z[3]);
    Posten(hps, p.ptRegion200Wert, maskeZone, z[4]);
    Posten(hps, p.ptFernWert, maskeZone, z[5]);
}

void TextAn(HPS hps, const POINTL& punkt, const char* text) {
    POINTL p = punkt;
    GpiCharStringAt(hps, &p, static_cast<LONG>(std::strlen(text)), text);
}
