// The live display: each item is first blanked by a mask drawn in the background colour, then
// drawn anew in dark blue, so a shorter text leaves nothing of a longer one behind.
#include "display/anzeige.h"

#include <cstring>

#include "shell/layout.h"
#include "platform/uhr.h"

Anzeigetexte anzeigetexte;

namespace {

void Posten(HPS hps, const POINTL& punkt, const char* maske, const char* text) {
    GpiSetColor(hps, CLR_PALEGRAY);
    TextAn(hps, punkt, maske);
    GpiSetColor(hps, CLR_DARKBLUE);
    TextAn(hps, punkt, text);
}

} // namespace

void UpdateAnz(HWND, HPS hps) {
    char uhrzeitText[9];
    AnzeigeBerechnen(UhrJetzt(), anzeigetexte, uhrzeitText);

    GpiSetBackMix(hps, BM_OVERPAINT);
    GpiSetTextAttribut(hps, 2);
    GpiSetBackColor(hps, CLR_PALEGRAY);
    const auto& z = anzeigetexte.tarifZeilen;
    Posten(hps, Layout.ptTagWert, maskeTag, v.wotag);
    Posten(hps, Layout.ptTagArt, maskeTagArt, anzeigetexte.tagArtText);
    Posten(hps, Layout.ptDatumWert, maskeDatum, v.datum);
    Posten(hps, Layout.ptUhrzeitWert, maskeUhrzeit, uhrzeitText);
    Posten(hps, Layout.ptTarifName, maskeTarifName, z[0]);
    Posten(hps, Layout.ptTarifStunden, maskeTarifStunden, z[1]);
    Posten(hps, Layout.ptCityWert, maskeZone, z[2]);
    Posten(hps, Layout.ptRegion50Wert, maskeZone, z[3]);
    Posten(hps, Layout.ptRegion200Wert, maskeZone, z[4]);
    Posten(hps, Layout.ptFernWert, maskeZone, z[5]);
}

void TextAn(HPS hps, const POINTL& punkt, const char* text) {
    POINTL p = punkt;
    GpiCharStringAt(hps, &p, static_cast<LONG>(std::strlen(text)), text);
}

void AnzeigeZuruecksetzen() { anzeigetexte = Anzeigetexte{}; }
