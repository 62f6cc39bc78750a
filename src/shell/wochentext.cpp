// The week overview as one JSON object, texts in UTF-8, unit lengths with the catalogue's digits.
#include "shell/wochentext.h"

#include <nlohmann/json.hpp>

#include "basis/cp437.h"
#include "tarif/tariftext.h"
#include "tarif/wochenplan.h"

namespace {

// Cp437ZuUtf8 has to come first, since dump() throws on bytes that are not valid UTF-8. The result
// already carries its quotes and escapes, so callers append it as a complete JSON value.
std::string Zeichenkette(std::string_view cp437) { return nlohmann::json(Cp437ZuUtf8(cp437)).dump(); }

} // namespace

std::string WocheJson(Augenblick moment, Zone zone) {
    const Wochenplan plan = WochenplanBerechnen(moment);
    std::string text = "{\"zone\":" + Zeichenkette(ZonenName(zone)) + ",\"tage\":[";
    for (int i = 0; i < 7; ++i) {
        const Plantag& tag = plan.tage[i];
        if (i > 0) text += ",";
        text += "{\"datum\":" + Zeichenkette(tag.status.datum) +
                ",\"wotag\":" + Zeichenkette(tag.status.wotag) +
                ",\"tagArtText\":" + Zeichenkette(tag.tagArtText) + ",\"abschnitte\":[";
        // A day without stretches yields an empty array; the comma goes before each later element
        // because JSON allows none after the last.
        for (int k = 0; k < tag.streckenAnzahl; ++k) {
            const Tagesstrecke& s = tag.strecken[k];
            char von[kUhrzeitTextGroesse], bis[kUhrzeitTextGroesse];
            UhrzeitText(s.von, tag, von);
            UhrzeitText(s.bis, tag, bis);
            if (k > 0) text += ",";
            // The std::string makes this a string concatenation, as a literal and a char array
            // cannot be added.
            text += "{\"von\":\"" + std::string(von) + "\",\"bis\":\"" + bis +
                    "\",\"tarifzeit\":" + std::to_string(s.tarifzeit) +
                    ",\"tarifName\":" + Zeichenkette(TarifText(s.tarifzeit, kTarifzeileName)) +
                    ",\"sekProTE\":" + ZonenTexte(s.tarifzeit, zone).sekProTE + "}";
        }
        text += "]}";
    }
    return text + "]}\n";
}
