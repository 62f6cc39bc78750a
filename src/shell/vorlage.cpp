// --format and --waybar. Each placeholder is one row of a table (its name and how its value is
// written), so the reading, the filling and the list in --help never disagree.
#include "shell/vorlage.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cassert>
#include <cstring>

#include "basis/cp437.h"
#include "basis/meldung.h"
#include "basis/uebersetzung.h"
#include "calendar/wechsel.h"
#include "calendar/zeitwotag.h"
#include "shell/ortszeit.h"
#include "tarif/tariftext.h"
#include "tarif/textwahl.h"

namespace {

// What the clock shows at a moment, and the next change: computed once per line.
struct Momentwerte {
    // The moment already limited to the calendar, not the one passed in, so that the seconds until
    // the change count from the same moment the display shows.
    Augenblick moment;
    Anzeigestand anzeige;
    Wechsel wechsel;
};

Momentwerte MomentBerechnen(Augenblick moment) {
    moment = ImZeitbereich(moment); // past the calendar's end, its last second
    return {moment, AnzeigeBerechnen(moment, Anzeigestand{}), NaechsterWechsel(moment)};
}

std::string Utf8(std::string_view cp437) { return Cp437ZuUtf8(cp437); }

// A number in the digits --json writes, with a decimal comma, or with its point as --json has it.
std::string Zahl(std::string text, bool json) {
    if (!json) std::replace(text.begin(), text.end(), '.', ',');
    return text;
}

std::string LokalFormatiert(Augenblick t, const char* format) {
    std::tm zeit{};
    Ortszeit(t, zeit);
    char puffer[64];
    // strftime returns the length without the terminating null, or 0 if the text does not fit. In
    // that case the buffer's content is unspecified, and the length 0 makes the result an empty
    // string.
    return std::string(puffer, std::strftime(puffer, sizeof puffer, format, &zeit));
}

// The next change's values are empty where there is none before the calendar ends.
template <class F> std::string MitWechsel(const Momentwerte& w, F f) { return w.wechsel.keiner ? "" : f(); }

using MomentWert = std::string (*)(const Momentwerte&, bool json);
// One placeholder of a moment. The functions are lambdas without captures, so they convert to
// plain pointers and the table needs no allocation.
struct MomentZeile {
    const char* name;
    MomentWert wert;
};

// A row's position is the number stored in Stueck::platzhalter, and the row order is also the
// order in PlatzhalterListe. The zone fields are numbered on from the size of this table, so a new
// row here moves them along by itself.
const std::array momentTabelle = {
    MomentZeile{"tarifName", [](const Momentwerte& w, bool) { return Utf8(w.anzeige.texte.tarifZeilen[0]); }},
    MomentZeile{"tarifzeit",
                [](const Momentwerte& w, bool) { return std::to_string(w.anzeige.status.tarifzeit); }},
    MomentZeile{"tarifStunden",
                [](const Momentwerte& w, bool) { return Utf8(w.anzeige.texte.tarifZeilen[1]); }},
    MomentZeile{"tagart", [](const Momentwerte& w, bool) { return std::to_string(w.anzeige.status.tagart); }},
    MomentZeile{"tagArtText", [](const Momentwerte& w, bool) { return Utf8(w.anzeige.texte.tagArtText); }},
    MomentZeile{
        "tagArtSchluessel",
        [](const Momentwerte& w, bool) { return std::string(TagartSchluessel(w.anzeige.status.tagart)); }},
    MomentZeile{"wotag", [](const Momentwerte& w, bool) { return std::string(w.anzeige.status.wotag); }},
    MomentZeile{"wotagKurz",
                [](const Momentwerte& w, bool) { return std::string(w.anzeige.status.wotagKurz); }},
    MomentZeile{"datum", [](const Momentwerte& w, bool) { return std::string(w.anzeige.status.datum); }},
    MomentZeile{"uhrzeit", [](const Momentwerte& w, bool) { return std::string(w.anzeige.uhrzeitText); }},
    MomentZeile{"naechsteTarifzeit",
                [](const Momentwerte& w, bool) {
                    return MitWechsel(w, [&] { return std::to_string(w.wechsel.tarifzeit); });
                }},
    MomentZeile{"naechsterTarifName",
                [](const Momentwerte& w, bool) {
                    return MitWechsel(w, [&] { return Tarifname(w.wechsel.tarifzeit); });
                }},
    MomentZeile{"naechsterWechsel",
                [](const Momentwerte& w, bool) {
                    return MitWechsel(w,
                                      [&] { return LokalFormatiert(w.wechsel.wann, "%Y-%m-%dT%H:%M:%S"); });
                }},
    MomentZeile{"wechselUhrzeit",
                [](const Momentwerte& w, bool) {
                    return MitWechsel(w, [&] { return LokalFormatiert(w.wechsel.wann, "%H:%M:%S"); });
                }},
    MomentZeile{"wechselDatum",
                [](const Momentwerte& w, bool) {
                    return MitWechsel(w, [&] { return LokalFormatiert(w.wechsel.wann, "%d.%m.%Y"); });
                }},
    MomentZeile{"sekundenBisWechsel",
                [](const Momentwerte& w, bool) {
                    return MitWechsel(w, [&] { return std::to_string(w.wechsel.wann - w.moment); });
                }},
    MomentZeile{"minutenBisWechsel",
                [](const Momentwerte& w, bool) {
                    // Whole minutes, rounded down: 119 seconds give 1, and the last 59 seconds
                    // before the change give 0.
                    return MitWechsel(w, [&] { return std::to_string((w.wechsel.wann - w.moment) / 60); });
                }},
    MomentZeile{"zeitzone", [](const Momentwerte&, bool) { return ZeitzoneName(); }},
    MomentZeile{"utcOffset", [](const Momentwerte& w, bool) { return UtcVersatz(w.moment); }},
};

// The zone placeholders: {ZONE.FELD} with ZONE as --zone takes it.
using ZonenWert = std::string (*)(const Momentwerte&, Zone, bool json);
struct ZonenZeile {
    const char* feld;
    ZonenWert wert;
};

// The figures are those of the tariff period in force at the moment, not of the next one.
const Zonentexte& Texte(const Momentwerte& w, Zone z) { return ZonenTexte(w.anzeige.status.tarifzeit, z); }
// The window's zone line without its leading colon and blanks.
std::string ZonenzeileText(const Momentwerte& w, Zone z) {
    // The first two tariff lines are the period's name and hours, so the zone lines start at index
    // 2, in the order of the Zone values.
    const std::string zeile = Utf8(w.anzeige.texte.tarifZeilen[2 + static_cast<int>(z)]);
    const std::size_t anfang = zeile.find_first_not_of(": ");
    // A line of nothing but colons and blanks gives an empty text; substr would throw if it were
    // handed npos.
    return anfang == std::string::npos ? "" : zeile.substr(anfang);
}

const std::array zonenTabelle = {
    ZonenZeile{"name", [](const Momentwerte&, Zone z, bool) { return std::string(ZonenName(z)); }},
    ZonenZeile{"sekProTE",
               [](const Momentwerte& w, Zone z, bool json) { return Zahl(Texte(w, z).sekProTE, json); }},
    ZonenZeile{"dmPro3Min",
               [](const Momentwerte& w, Zone z, bool json) { return Zahl(Texte(w, z).dmPro3Min, json); }},
    ZonenZeile{"dmProStunde",
               [](const Momentwerte& w, Zone z, bool json) { return Zahl(Texte(w, z).dmProStunde, json); }},
    ZonenZeile{"zeile", [](const Momentwerte& w, Zone z, bool) { return ZonenzeileText(w, z); }},
};

// Amounts are whole pfennigs, written with two decimals.
std::string Dm(std::int64_t pfennig, bool json) {
    char text[32];
    // 1205 pfennigs become 12,05, or 12.05 for JSON. The two-digit remainder keeps the zero, so 7
    // pfennigs become 0,07 and not 0,7.
    std::snprintf(text, sizeof text, "%lld%c%02lld", static_cast<long long>(pfennig / 100), json ? '.' : ',',
                  static_cast<long long>(pfennig % 100));
    return text;
}

using AnrufWert = std::string (*)(const Anruf&, bool json);
struct AnrufZeile {
    const char* name;
    AnrufWert wert;
};

// Numbered from 0 on its own, apart from the moment and zone tables: the same number means another
// placeholder here, so a template must be filled with the kind of value it was read for.
const std::array anrufTabelle = {
    AnrufZeile{"zone", [](const Anruf& a, bool) { return std::string(ZonenName(a.zone)); }},
    AnrufZeile{"beginn", [](const Anruf& a, bool) { return IsoZeit(a.beginn); }},
    AnrufZeile{"ende",
               [](const Anruf& a, bool) { return IsoZeit(a.beginn + static_cast<Augenblick>(a.dauer)); }},
    AnrufZeile{"dauer", [](const Anruf& a, bool) { return std::to_string(a.dauer); }},
    AnrufZeile{"einheiten", [](const Anruf& a, bool) { return std::to_string(a.einheiten); }},
    AnrufZeile{"dm", [](const Anruf& a, bool json) { return Dm(a.pfennig, json); }},
    AnrufZeile{"abschnitte", [](const Anruf& a, bool) { return std::to_string(a.abschnittAnzahl); }},
};

// The name must match exactly, including case. The -1 for no match is also the mark of a literal
// piece, so a failed lookup must not end up in a template.
template <class Tabelle> int Zeilennummer(const Tabelle& tabelle, std::string_view name) {
    for (std::size_t i = 0; i < tabelle.size(); ++i)
        if (name == tabelle[i].name) return static_cast<int>(i);
    return -1;
}

int ZonenFeldnummer(std::string_view feld) {
    for (std::size_t i = 0; i < zonenTabelle.size(); ++i)
        if (feld == zonenTabelle[i].feld) return static_cast<int>(i);
    return -1;
}

// Finds the placeholder name (without braces) in the table of art.
bool PlatzhalterFinden(std::string_view name, Vorlagenart art, Vorlage::Stueck& stueck) {
    stueck.json = false;
    // The suffix is 5 characters long and something must stand before it: "dm:json" becomes "dm"
    // with json set, while a bare ":json" stays whole and matches no row.
    if (name.size() > 5 && name.substr(name.size() - 5) == ":json") {
        stueck.json = true;
        name.remove_suffix(5);
    }
    // Calls have no dotted names; their zone is a plain row of the table.
    if (art == Vorlagenart::Anruf) {
        stueck.platzhalter = Zeilennummer(anrufTabelle, name);
        return stueck.platzhalter >= 0;
    }
    stueck.platzhalter = Zeilennummer(momentTabelle, name);
    if (stueck.platzhalter >= 0) return true;
    const std::size_t punkt = name.find('.');
    if (punkt == std::string_view::npos) return false;
    // ZoneLesen takes a null-terminated string, which a view into the middle of the template is
    // not, hence the copy.
    const std::string zone(name.substr(0, punkt));
    const int feld = ZonenFeldnummer(name.substr(punkt + 1));
    // An unknown field or an unknown zone makes the whole name unknown. ZoneLesen writes the zone
    // straight into the piece.
    if (feld < 0 || !ZoneLesen(zone.c_str(), stueck.zone)) return false;
    // Zone fields follow the moment rows in one number range. With the 19 rows above, dmPro3Min is
    // field 2 and gets 21; MomentFuellen subtracts the 19 again to find the row.
    stueck.platzhalter = static_cast<int>(momentTabelle.size()) + feld;
    return true;
}

// Appends to the last piece if that is literal and starts a new one only after a placeholder. So
// "a{{b", which arrives as three parts, ends up as the single piece "a{b".
void Literal(Vorlage& v, std::string_view text) {
    if (v.stuecke.empty() || v.stuecke.back().platzhalter >= 0)
        v.stuecke.push_back({"", -1, Zone::City, false});
    v.stuecke.back().text += text;
}

// waybar reads text and tooltip as Pango markup: the values must not be read as tags.
std::string OhneAuszeichnung(const std::string& text) {
    // Built in one pass over the input, so the & of an entity just written is not escaped a second
    // time.
    std::string aus;
    for (char c : text) {
        if (c == '&')
            aus += "&amp;";
        else if (c == '<')
            aus += "&lt;";
        else if (c == '>')
            aus += "&gt;";
        else
            aus += c;
    }
    return aus;
}

// With auszeichnung set only the inserted values are escaped. The template's literal text goes
// through as it is, so markup written in the template itself keeps working.
std::string MomentFuellen(const Vorlage& v, const Momentwerte& w, bool auszeichnung) {
    std::string zeile;
    for (const Vorlage::Stueck& s : v.stuecke) {
        if (s.platzhalter < 0) {
            zeile += s.text;
            continue;
        }
        const auto nummer = static_cast<std::size_t>(s.platzhalter);
        const std::string wert = nummer < momentTabelle.size()
                                     ? momentTabelle[nummer].wert(w, s.json)
                                     : zonenTabelle[nummer - momentTabelle.size()].wert(w, s.zone, s.json);
        zeile += auszeichnung ? OhneAuszeichnung(wert) : wert;
    }
    return zeile;
}

std::string JsonText(const std::string& text) {
    // Bytes that are not valid UTF-8 are replaced; with its default handler dump would throw on
    // them.
    return nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

} // namespace

const char* TagartSchluessel(int tagart) {
    // Index 0 is only a filler, so that the day kinds 1 to 5 index the table directly.
    static constexpr const char* schluessel[] = {"",         "werktag",          "wochenende",
                                                 "feiertag", "zwischen-werktag", "zwischen-wochenende"};
    return tagart >= 1 && tagart <= 5 ? schluessel[tagart] : "";
}

// Reads the template once from left to right into pieces that can then be filled any number of
// times. On false, v holds just the pieces before the error and is not to be filled.
bool VorlageLesen(std::string_view text, Vorlagenart art, Vorlage& v, std::string& fehler) {
    v = Vorlage{};
    v.art = art;
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        // Doubled braces are tested before single ones, so "{{dm}}" gives the text {dm}, while
        // "{{{dm}}}" gives the value of dm between braces.
        if ((c == '{' || c == '}') && i + 1 < text.size() && text[i + 1] == c) {
            Literal(v, std::string_view(&text[i], 1));
            i += 2;
        } else if (c == '}') {
            // Positions in the messages count bytes from 1: for "a}" the message names character
            // 2.
            fehler = Einsetzen(Uebersetzt("a lone } at character %zu (write }} for a brace)"), i + 1);
            return false;
        } else if (c == '{') {
            // Looks for either brace, so that in "{a{b}" the first { is reported as not closed
            // instead of "a{b" being taken for a name.
            const std::size_t ende = text.find_first_of("{}", i + 1);
            if (ende == std::string_view::npos || text[ende] != '}') {
                fehler = Einsetzen(Uebersetzt("the { at character %zu is not closed (write {{ for a brace)"),
                                   i + 1);
                return false;
            }
            // The name may be empty: "{}" matches no row and is reported as an unknown
            // placeholder.
            const std::string_view name = text.substr(i + 1, ende - i - 1);
            Vorlage::Stueck stueck{std::string(name), -1, Zone::City, false};
            if (!PlatzhalterFinden(name, art, stueck)) {
                fehler = Einsetzen(Uebersetzt("unknown placeholder %s (zonaklok --help lists them)"),
                                   Zitiert("{" + std::string(name) + "}").c_str());
                return false;
            }
            v.stuecke.push_back(std::move(stueck));
            i = ende + 1;
        } else {
            // Without a further brace the search gives npos, which min cuts to the end of the
            // text. The character at i is no brace, so each pass moves on by at least one.
            const std::size_t naechste = std::min(text.find_first_of("{}", i), text.size());
            Literal(v, text.substr(i, naechste - i));
            i = naechste;
        }
    }
    return true;
}

std::string VorlageFuellen(const Vorlage& v, Augenblick moment) {
    return MomentFuellen(v, MomentBerechnen(moment), false);
}

// The number indexes anrufTabelle without a check, so v must have been read with
// Vorlagenart::Anruf.
std::string VorlageFuellen(const Vorlage& v, const Anruf& anruf) {
    std::string zeile;
    for (const Vorlage::Stueck& s : v.stuecke)
        zeile += s.platzhalter < 0
                     ? s.text
                     : anrufTabelle[static_cast<std::size_t>(s.platzhalter)].wert(anruf, s.json);
    return zeile;
}

namespace {

// The built-in text for when no further change comes, read at the first call and kept for later
// ones.
const Vorlage& OhneWechsel() {
    static const Vorlage vorlage = [] {
        Vorlage v;
        std::string fehler;
        const bool gelesen = VorlageLesen(kWaybarVorlageOhneWechsel, Vorlagenart::Moment, v, fehler);
        // The reading stands outside the assert, since with NDEBUG defined the assert's expression
        // is not evaluated and the template would stay empty.
        assert(gelesen && "waybar's own text is a template");
        (void)gelesen;
        return v;
    }();
    return vorlage;
}

} // namespace

// Computes the moment once and takes text, tooltip, class and alt from it, so the parts of one
// line cannot disagree across a change of period.
std::string WaybarZeile(const Vorlage& v, Augenblick moment) {
    const Momentwerte w = MomentBerechnen(moment);
    std::string tooltip;
    for (int i = 0; i < kZonenAnzahl; ++i) {
        const Zone zone = static_cast<Zone>(i);
        tooltip += std::string(i ? "\n" : "") + ZonenName(zone) + ": " + ZonenzeileText(w, zone);
    }
    const std::string tagart = TagartSchluessel(w.anzeige.status.tagart);
    // The order of the two escapings matters: values are made plain for Pango first, then the
    // finished text is quoted as JSON. Only the standard template is swapped when there is no next
    // change; a user's own keeps its form, with the placeholders of the change empty. The day
    // kind's key goes in unquoted because it comes from a fixed table of plain words.
    return "{\"text\":" +
           JsonText(MomentFuellen(v.waybarStandard && w.wechsel.keiner ? OhneWechsel() : v, w, true)) +
           ",\"tooltip\":" + JsonText(OhneAuszeichnung(tooltip)) + ",\"class\":[\"tarif" +
           std::to_string(w.anzeige.status.tarifzeit) + "\",\"" + tagart + "\"],\"alt\":\"" + tagart +
           "\"}\n";
}

std::string PlatzhalterListe(Vorlagenart art) {
    std::string liste;
    // Sets a blank before every entry but the first, giving a list such as "{zone} {beginn}".
    const auto hinzu = [&](const std::string& name) { liste += (liste.empty() ? "{" : " {") + name + "}"; };
    if (art == Vorlagenart::Anruf) {
        for (const AnrufZeile& z : anrufTabelle) hinzu(z.name);
        return liste;
    }
    for (const MomentZeile& z : momentTabelle) hinzu(z.name);
    // ZONE is written out literally here and stands for a zone's name; as a placeholder it is
    // accepted only if ZoneLesen knows such a zone.
    for (const ZonenZeile& z : zonenTabelle) hinzu(std::string("ZONE.") + z.feld);
    return liste;
}
