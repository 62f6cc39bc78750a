// The text mode: the live values of one refresh, laid out as the window reads, for terminals,
// scripts and status bars.
#include "shell/textmodus.h"

#include <nlohmann/json.hpp>

#include <string>

#include "basis/cp437.h"
#include "basis/meldung.h"
#include "basis/textkatalog.h"
#include "basis/uebersetzung.h"
#include "calendar/wechsel.h"
#include "calendar/zeitwotag.h"
#include "shell/ortszeit.h"
#include "tarif/gebuehren.h"
#include "tarif/tariftext.h"
#include "tarif/textwahl.h"

namespace {

// What the window would show at the moment, and the next change of period.
struct Stand {
    Anzeigestand anzeige{};
    Wechsel wechsel{};
};

Stand StandBerechnen(Augenblick moment) {
    return {AnzeigeBerechnen(moment, Anzeigestand{}), NaechsterWechsel(moment)};
}

std::string Utf8(std::string_view cp437) { return Cp437ZuUtf8(cp437); }
std::string Katalog(std::uint32_t id) { return Utf8(KatalogTextSicht(id)); }

std::string Formatiert(Augenblick t, const char* format) {
    std::tm zeit{};
    Ortszeit(t, zeit);
    char puffer[64];
    std::size_t n = std::strftime(puffer, sizeof puffer, format, &zeit);
    return std::string(puffer, n);
}

// A label padded so that the values of a group start in one column.
std::string Beschriftung(std::uint32_t id, std::size_t breite) {
    std::string text = Katalog(id);
    if (text.size() < breite) text.append(breite - text.size(), ' ');
    return text;
}

std::string WechselText(const Wechsel& w) {
    if (w.keiner) return Einsetzen(Uebersetzt("next change: none before 31.12.%d"), kLetztesJahr);
    const Anzeigestand danach = AnzeigeBerechnen(w.wann, Anzeigestand{});
    std::tm ort{};
    Ortszeit(w.wann, ort);
    return Einsetzen(Uebersetzt("next change: %s, %s at %s → %s"), WochentagName(ort.tm_wday),
                     danach.status.datum, danach.uhrzeitText, Tarifname(w.tarifzeit).c_str());
}

} // namespace

std::string TextAnsicht(Augenblick moment) {
    moment = ImZeitbereich(moment); // past the calendar's end, its last second
    const Stand s = StandBerechnen(moment);
    const ZeitStatus& status = s.anzeige.status;
    const Anzeigetexte& texte = s.anzeige.texte;
    const std::string dp = Katalog(904);
    constexpr std::size_t kopf = 8, zone = 11;
    std::string text;
    // The tariff is that of the local time, so say whose.
    text += std::string(Uebersetzt("Time zone")) + dp + " " + Gekuerzt(ZeitzoneName()) + " (UTC" +
            UtcVersatz(moment) + ")\n";
    text += Beschriftung(901, kopf) + dp + " " + status.wotag + " " + Katalog(905) + " " +
            Utf8(texte.tagArtText) + "\n";
    text += Beschriftung(902, kopf) + dp + " " + status.datum + "\n";
    text += Beschriftung(903, kopf) + dp + " " + s.anzeige.uhrzeitText + "\n\n";
    text += Utf8(texte.tarifZeilen[0]) + "\n" + Utf8(texte.tarifZeilen[1]) + "\n\n";
    text += Katalog(900) + "\n\n";
    for (std::uint32_t k = 0; k < 4; ++k)
        text += Beschriftung(906 + k, zone) + Utf8(texte.tarifZeilen[2 + k]) + "\n";
    text += "\n" + WechselText(s.wechsel) + "\n";
    return text;
}

std::string JsonZeile(Augenblick moment) {
    moment = ImZeitbereich(moment); // past the calendar's end, its last second
    const Stand s = StandBerechnen(moment);
    const ZeitStatus& status = s.anzeige.status;
    nlohmann::ordered_json j;
    j["tarifzeit"] = status.tarifzeit;
    j["tagart"] = status.tagart;
    j["tag"] = status.tag;
    j["monat"] = status.monat;
    j["jahr"] = status.jahr;
    j["wotagKurz"] = status.wotagKurz;
    j["wotag"] = status.wotag;
    j["datum"] = status.datum;
    j["uhrzeit"] = s.anzeige.uhrzeitText;
    j["tagArtText"] = Utf8(s.anzeige.texte.tagArtText);
    j["tarifZeilen"] = nlohmann::ordered_json::array();
    for (const auto& zeile : s.anzeige.texte.tarifZeilen) j["tarifZeilen"].push_back(Utf8(zeile));
    // A change beyond the calendar's end is none.
    j["naechsterWechsel"] = nullptr;
    j["naechsteTarifzeit"] = nullptr;
    if (!s.wechsel.keiner) {
        j["naechsterWechsel"] = Formatiert(s.wechsel.wann, "%Y-%m-%dT%H:%M:%S");
        j["naechsteTarifzeit"] = s.wechsel.tarifzeit;
    }
    // The zone figures are added by hand, to keep the catalogue's digits ("19.20", "90.0").
    std::string text = j.dump();
    text.pop_back();
    text += ",\"zonen\":[";
    for (int i = 0; i < kZonenAnzahl; ++i) {
        const Zone zone = static_cast<Zone>(i);
        const Zonentexte& z = ZonenTexte(status.tarifzeit, zone);
        text += std::string(i ? "," : "") + "{\"name\":\"" + ZonenName(zone) +
                "\",\"sekProTE\":" + z.sekProTE + ",\"dmPro3Min\":" + z.dmPro3Min +
                ",\"dmProStunde\":" + z.dmProStunde + "}";
    }
    text +=
        "],\"sekundenBisWechsel\":" + (s.wechsel.keiner ? "null" : std::to_string(s.wechsel.wann - moment));
    text += ",\"zeitzone\":" +
            nlohmann::json(ZeitzoneName()).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    text += ",\"utcOffset\":\"" + UtcVersatz(moment) + "\"}\n";
    return text;
}

void TextAusgeben(Augenblick moment, std::FILE* aus) { std::fputs(TextAnsicht(moment).c_str(), aus); }

void JsonAusgeben(Augenblick moment, std::FILE* aus) { std::fputs(JsonZeile(moment).c_str(), aus); }
