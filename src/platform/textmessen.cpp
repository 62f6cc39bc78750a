// Measuring a text on the font's glyphs: apart from the loading, so a build without FreeType (the
// browser's, with its glyph atlas) measures the same.
#include "platform/schrift.h"

#include <algorithm>

Textmass TextMessen(const Schrift& schrift, std::string_view text) {
    Textmass mass;
    bool tinte = false;
    for (unsigned char zeichen : text) {
        const Glyphe& g = schrift.glyphen[zeichen];
        if (g.breite > 0 && g.hoehe > 0) {
            int links = mass.zellen + g.links;
            int rechts = links + g.breite;
            mass.tinteLinks = tinte ? std::min(mass.tinteLinks, links) : links;
            mass.tinteRechts = tinte ? std::max(mass.tinteRechts, rechts) : rechts;
            mass.oben = tinte ? std::max(mass.oben, static_cast<int>(g.oben)) : g.oben;
            int unten = g.hoehe - g.oben;
            mass.unten = tinte ? std::max(mass.unten, unten) : unten;
            tinte = true;
        }
        mass.zellen += g.vorschub;
    }
    return mass;
}
