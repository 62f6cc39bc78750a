// The call calculator's output. Times are local times of TZ; amounts are whole pfennigs written
// with two decimals, never floating point.
#include "shell/kosten.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

#include "basis/meldung.h"
#include "basis/uebersetzung.h"
#include "calendar/augenblick.h"
#include "shell/ortszeit.h"
#include "tarif/tariftext.h"
#include "tarif/textwahl.h"

namespace {

// "Monday, 01.07.1996 17:59:00" (with ",5" half a second later): the weekday in the user's
// language, date and time as the window shows them.
std::string Zeitpunkt(Augenblick moment, bool halbeSekunde) {
    // The date and time texts come from the display's own calculation, started from an empty
    // Anzeigestand; ort is needed only for the weekday's number.
    const Anzeigestand s = AnzeigeBerechnen(moment, Anzeigestand{});
    std::tm ort{};
    Ortszeit(moment, ort);
    return std::string(WochentagName(ort.tm_wday)) + ", " + s.status.datum + " " + s.uhrzeitText +
           (halbeSekunde ? ",5" : "");
}

// Hours are not wrapped into days: 3661 gives "1:01:01 (3661 seconds)" and 90000 gives "25:00:00
// (90000 seconds)".
std::string DauerText(std::int64_t sekunden) {
    char text[64];
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", static_cast<long long>(sekunden / 3600),
                  static_cast<long long>(sekunden / 60 % 60), static_cast<long long>(sekunden % 60));
    // n goes in twice, once to pick the singular or plural form and once as the number printed;
    // its type has to match the %lld in both forms.
    const auto n = static_cast<long long>(sekunden);
    return std::string(text) + " (" +
           Einsetzen(UebersetztMehrzahl("%lld second", "%lld seconds", static_cast<unsigned long>(n)), n) +
           ")";
}

// Pads on the left by bytes, not characters, so it suits figures; words in the user's language go
// through Aufgefuellt. A text already as wide as breite comes back unchanged, which also keeps the
// unsigned subtraction from wrapping.
std::string Rechtsbuendig(const std::string& text, std::size_t breite) {
    return text.size() < breite ? std::string(breite - text.size(), ' ') + text : text;
}

// "1 TE = 0,12 DM", both figures right-aligned as those of a call of breite units are.
std::string TeUndDm(std::int64_t einheiten, std::int64_t breite) {
    // breite is a number of units, not of columns: the widths are those that this many units and
    // their price would take. At 12 pfennigs per TE, 9 units with breite 120 are padded to the
    // widths of "120" and "14,40", giving "  9 TE =  1,08 DM".
    return Rechtsbuendig(std::to_string(einheiten), std::to_string(breite).size()) + " TE = " +
           Rechtsbuendig(DmText(einheiten * kPfennigProTE, ','), DmText(breite * kPfennigProTE, ',').size()) +
           " DM";
}

// {"beginn", "einheiten", "dm"} of a call.
std::string BeginnUndKostenJson(const Anruf& a) {
    // dm stands without quotes and so is a JSON number, which is why it takes a point and not the
    // comma of the text output.
    return "{\"beginn\":\"" + IsoZeit(a.beginn) + "\",\"einheiten\":" + std::to_string(a.einheiten) +
           ",\"dm\":" + DmText(a.pfennig, '.') + "}";
}

} // namespace

std::size_t Zeichen(const std::string& text) {
    std::size_t zeichen = 0;
    // Counts every byte except UTF-8 continuation bytes, whose top two bits are 10. "für" has four
    // bytes, but the second byte of its ü is skipped, so the result is 3.
    for (unsigned char c : text) zeichen += (c & 0xC0) != 0x80;
    return zeichen;
}

// The width is measured in characters while the blanks are appended as bytes, which agrees because
// a blank is one byte. Longer texts are left whole, never cut.
std::string Aufgefuellt(std::string text, std::size_t breite) {
    if (const std::size_t n = Zeichen(text); n < breite) text.append(breite - n, ' ');
    return text;
}

// Expects an amount of 0 or more, since the remainder takes the sign of the amount. The padding to
// two digits turns 5 pfennigs into "0,05"; 216 become "2,16".
std::string DmText(std::int64_t pfennig, char komma) {
    char text[32];
    std::snprintf(text, sizeof text, "%lld%c%02lld", static_cast<long long>(pfennig / 100), komma,
                  static_cast<long long>(pfennig % 100));
    return text;
}

std::string KostenText(const Anruf& a) {
    // The duration is added to the instant, not to the local time. If the UTC offset changes
    // during the call, the two local times differ by more or less than the duration, so each is
    // printed with its own offset.
    const Augenblick ende = a.beginn + static_cast<Augenblick>(a.dauer);
    // The labels in the user's language, padded to one width so that their values line up.
    const std::string beginn = Uebersetzt("Start"), endet = Uebersetzt("End"), dauer = Uebersetzt("Duration"),
                      summe = Uebersetzt("Total");
    // The extra column leaves a blank between the longest label and its colon.
    const std::size_t spalte =
        std::max({Zeichen(beginn), Zeichen(endet), Zeichen(dauer), Zeichen(summe)}) + 1;
    const auto marke = [spalte](const std::string& name) { return Aufgefuellt(name, spalte) + ": "; };
    std::string text = Einsetzen(Uebersetzt("Call in the zone %s, time zone %s\n"), ZonenName(a.zone),
                                 Gekuerzt(ZeitzoneName()).c_str());
    text += marke(beginn) + Zeitpunkt(a.beginn, false) + " (UTC" + UtcVersatz(a.beginn) + ")\n";
    text += marke(endet) + Zeitpunkt(ende, false) + " (UTC" + UtcVersatz(ende) + ")\n";
    text += marke(dauer) + DauerText(a.dauer) + "\n\n";
    // One line per stretch, in columns as wide as this call needs.
    struct Zeile {
        std::string ab, name, sek, te;
    };
    // The rows are collected first and written in a second pass, because the column widths are
    // known only after the last stretch.
    std::vector<Zeile> zeilen;
    std::size_t breite[4] = {};
    for (int i = 0; i < a.abschnittAnzahl; ++i) {
        const Abschnitt& x = a.abschnitte[i];
        // beginnHalbe counts half seconds from the start of the call. 241 means 120 whole seconds,
        // and the odd remainder adds the ",5".
        const Augenblick erste = a.beginn + static_cast<Augenblick>(x.beginnHalbe / 2);
        zeilen.push_back({Einsetzen(Uebersetzt("from %s"), Zeitpunkt(erste, x.beginnHalbe % 2 != 0).c_str()),
                          Tarifname(x.tarifzeit), ZonenTexte(x.tarifzeit, a.zone).sekProTEAnzeige,
                          std::to_string(x.einheiten)});
        const Zeile& z = zeilen.back();
        breite[0] = std::max(breite[0], Zeichen(z.ab));
        breite[1] = std::max(breite[1], Zeichen(z.name));
        // Measured in bytes because Rechtsbuendig pads these two columns by bytes; the two text
        // columns above are measured in characters for Aufgefuellt.
        breite[2] = std::max(breite[2], z.sek.size());
        breite[3] = std::max(breite[3], z.te.size());
    }
    for (const Zeile& z : zeilen)
        text += Aufgefuellt(z.ab, breite[0]) + "  " + Aufgefuellt(z.name, breite[1]) + "  " +
                Einsetzen(Uebersetzt("%s s/TE"), Rechtsbuendig(z.sek, breite[2]).c_str()) + "  " +
                Rechtsbuendig(z.te, breite[3]) + " TE\n";
    text += "\n" + marke(summe) + std::to_string(a.einheiten) + " TE = " + DmText(a.pfennig, ',') + " DM\n";
    return text;
}

std::string KostenJson(const Anruf& a) {
    using nlohmann::json;
    // Assembled by hand: the amounts keep two decimals and the unit lengths the catalogue's digits.
    std::string text = "{\"zone\":" + json(ZonenName(a.zone)).dump();
    // Times are put between quotes as they are, whereas names pass through json().dump(), which
    // adds the quotes and escapes what JSON requires.
    text += ",\"beginn\":\"" + IsoZeit(a.beginn) + "\"";
    text += ",\"ende\":\"" + IsoZeit(a.beginn + static_cast<Augenblick>(a.dauer)) + "\"";
    text += ",\"dauer\":" + std::to_string(a.dauer);
    text += ",\"einheiten\":" + std::to_string(a.einheiten);
    text += ",\"dm\":" + DmText(a.pfennig, '.');
    text += ",\"abschnitte\":[";
    for (int i = 0; i < a.abschnittAnzahl; ++i) {
        const Abschnitt& x = a.abschnitte[i];
        // The comma precedes every entry but the first, so a call without stretches yields an
        // empty array.
        if (i > 0) text += ",";
        text += "{\"tarifzeit\":" + std::to_string(x.tarifzeit);
        text += ",\"tarifName\":" + json(Tarifname(x.tarifzeit)).dump();
        text += ",\"beginn\":\"" +
                IsoZeit(a.beginn + static_cast<Augenblick>(x.beginnHalbe / 2), x.beginnHalbe % 2 != 0) + "\"";
        // Inserted unquoted and unchanged, so the catalogue's text must itself be a valid JSON
        // number. KostenText shows sekProTEAnzeige instead.
        text += ",\"sekProTE\":" + std::string(ZonenTexte(x.tarifzeit, a.zone).sekProTE);
        text += ",\"einheiten\":" + std::to_string(x.einheiten) + "}";
    }
    text += "]}\n";
    return text;
}

std::string GuenstigstText(const Guenstigst& g, std::int64_t spanne) {
    // spanne counts the starts looked at, one per second and including the first, hence the - 1:
    // from 18:00:00 a spanne of 3600 ends at 18:59:59. It must be at least 1.
    const Augenblick letzter = g.sofort.beginn + static_cast<Augenblick>(spanne - 1);
    std::string sofort = Zeitpunkt(g.sofort.beginn, false) + " (UTC" + UtcVersatz(g.sofort.beginn) + ")";
    std::string guenstigst =
        Zeitpunkt(g.guenstigst.beginn, false) + " (UTC" + UtcVersatz(g.guenstigst.beginn) + ")";
    // Weekday names differ in length, so both starts are padded to the longer one to keep the
    // amounts after them in line.
    const std::size_t breite = std::max(Zeichen(sofort), Zeichen(guenstigst));
    // The labels in the user's language, padded to one width so that their values line up.
    const std::string dauer = Uebersetzt("Duration"), gesucht = Uebersetzt("Searched"),
                      jetzt = Uebersetzt("At once"), billigst = Uebersetzt("Cheapest"),
                      ersparnis = Uebersetzt("Saving");
    const std::size_t spalte =
        std::max({Zeichen(dauer), Zeichen(gesucht), Zeichen(jetzt), Zeichen(billigst), Zeichen(ersparnis)}) +
        1;
    const auto marke = [spalte](const std::string& name) { return Aufgefuellt(name, spalte) + ": "; };
    std::string text = Einsetzen(Uebersetzt("Cheapest start of a call in the zone %s, time zone %s\n"),
                                 ZonenName(g.sofort.zone), Gekuerzt(ZeitzoneName()).c_str());
    text += marke(dauer) + DauerText(g.sofort.dauer) + "\n";
    text += marke(gesucht) +
            Einsetzen(Uebersetzt("start from %s to %s"), Zeitpunkt(g.sofort.beginn, false).c_str(),
                      Zeitpunkt(letzter, false).c_str()) +
            "\n\n";
    text += marke(jetzt) + Aufgefuellt(sofort, breite) + "  " +
            TeUndDm(g.sofort.einheiten, g.sofort.einheiten) + "\n";
    // The widths again come from the call begun at once, so that the figures of both rows stand
    // under each other.
    text += marke(billigst) + Aufgefuellt(guenstigst, breite) + "  " +
            TeUndDm(g.guenstigst.einheiten, g.sofort.einheiten) + "\n";
    // A breite of 0 asks for the widths of "0" and "0,00", the shortest figures possible, so the
    // saving is printed without padding.
    text += marke(ersparnis) + TeUndDm(g.sofort.einheiten - g.guenstigst.einheiten, 0) + "\n";
    return text;
}

std::string GuenstigstJson(const Guenstigst& g, std::int64_t spanne) {
    using nlohmann::json;
    // The saving is taken in units and priced below with kPfennigProTE, the same way TeUndDm does
    // it for the text.
    const std::int64_t ersparnis = g.sofort.einheiten - g.guenstigst.einheiten;
    std::string text = "{\"zone\":" + json(ZonenName(g.sofort.zone)).dump();
    text += ",\"dauer\":" + std::to_string(g.sofort.dauer);
    text += ",\"von\":\"" + IsoZeit(g.sofort.beginn) + "\"";
    text += ",\"bis\":\"" + IsoZeit(g.sofort.beginn + static_cast<Augenblick>(spanne - 1)) + "\"";
    text += ",\"jetzt\":" + BeginnUndKostenJson(g.sofort);
    text += ",\"guenstigst\":" + BeginnUndKostenJson(g.guenstigst);
    text += ",\"ersparnis\":{\"einheiten\":" + std::to_string(ersparnis) +
            ",\"dm\":" + DmText(ersparnis * kPfennigProTE, '.') + "}}\n";
    return text;
}
