// The live display: each item is first blanked by a mask drawn in the background colour, then
// drawn anew in dark blue, so a shorter text leaves nothing of a longer one behind.
#include "anzeige.h"

#include <cstring>

#include "layout.h"
#include "uhr.h"

Anzeigetexte anzeigetexte;

namespace {

// The masks: as wide as the widest text of each item (full blocks, 0xDB, where the item is
// digits and names).
constexpr const char* maskeTag = "\xDB\xDB\xDB\xDB\xDB\xDB\xDB\xDB\xDB\xDB";
constexpr const char* maskeTagArt = "Zeit vom 27.12. bis 30.12.";
constexpr const char* maskeDatum = "\xDB\xDB\xDB\xDB\xDB\xDB\xDB\xDB\xDB\xDB";
constexpr const char* maskeUhrzeit = "\xDB\xDB\xDB\xDB\xDB\xDB\xDB\xDB";
constexpr const char* maskeTarifName = "27.12. bis 30.12. \xC4\xC4> Vor- und Nachmittagstarif";
constexpr const char* maskeTarifStunden = "(05:00:00 bis 08:59:59  sowie  18:00:00 bis 20:59:59)";
constexpr const char* maskeZone = ":  22,5 sek/TE;  0,96 DM/(3 min); 14,40 DM/h";

void Zeichnen(HPS hps, const POINTL& punkt, const char* text) {
    POINTL p = punkt;
    GpiCharStringAt(hps, &p, static_cast<LONG>(std::strlen(text)), text);
}

void Posten(HPS hps, const POINTL& punkt, const char* maske, const char* text) {
    GpiSetColor(hps, CLR_PALEGRAY);
    Zeichnen(hps, punkt, maske);
    GpiSetColor(hps, CLR_DARKBLUE);
    Zeichnen(hps, punkt, text);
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

void AnzeigeZuruecksetzen() { anzeigetexte = Anzeigetexte{}; }
