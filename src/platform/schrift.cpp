// The font: rendered by the drawing module (zeichenmodul.h) at the first window; measured here.
#include "platform/schrift.h"

#include "platform/zeichenmodul.h"

#include <algorithm>

std::string SchriftLaden(Schrift& schrift, int skala, const char* familie, int pixel) {
    std::string fehler;
    const Zeichenmodul* modul = ZeichenmodulLaden(fehler);
    return modul ? modul->schriftLaden(schrift, skala, familie, pixel) : fehler;
}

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
