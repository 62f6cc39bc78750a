// The live display: the once-a-second redraw of the ten changing texts of the window.
#pragma once

#include "platform/pm.h"
#include "tarif/textwahl.h"

// The masks that blank each item before it is drawn anew: as wide as the widest text of the
// item (full blocks, 0xDB, where the item is digits and names).
inline constexpr const char* maskeTag = "\xDB\xDB\xDB\xDB\xDB\xDB\xDB\xDB\xDB\xDB";
inline constexpr const char* maskeTagArt = "Zeit vom 27.12. bis 30.12.";
inline constexpr const char* maskeDatum = "\xDB\xDB\xDB\xDB\xDB\xDB\xDB\xDB\xDB\xDB";
inline constexpr const char* maskeUhrzeit = "\xDB\xDB\xDB\xDB\xDB\xDB\xDB\xDB";
inline constexpr const char* maskeTarifName = "27.12. bis 30.12. \xC4\xC4> Vor- und Nachmittagstarif";
inline constexpr const char* maskeTarifStunden = "(05:00:00 bis 08:59:59  sowie  18:00:00 bis 20:59:59)";
inline constexpr const char* maskeZone = ":  22,5 sek/TE;  0,96 DM/(3 min); 14,40 DM/h";

// Where the ten live values are drawn: the start of each text's base line, client coordinates.
struct Anzeigepunkte {
    POINTL ptTagWert, ptTagArt, ptDatumWert, ptUhrzeitWert, ptTarifName, ptTarifStunden;
    POINTL ptCityWert, ptRegion50Wert, ptRegion200Wert, ptFernWert;
};

// Blanks and redraws the weekday, day type, date, time, tariff name and hours and the four zone
// lines of one refresh at the points given. With gezeigt (the refresh drawn last, nothing painted
// over it since) an item whose text is unchanged stays as it stands: most seconds only the time
// changes, and the rest would cost most of an idle clock's time.
void UpdateAnz(HWND hwnd, HPS hps, const Anzeigestand& stand, const Anzeigepunkte& punkte,
               const Anzeigestand* gezeigt = nullptr);

// Draws a NUL-ended text with its base line starting at punkt.
void TextAn(HPS hps, const POINTL& punkt, const char* text);
