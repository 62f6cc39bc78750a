// --format and --waybar against --json for the same moment: every placeholder over a sweep of
// moments, the escapes, the refused templates, and waybar's objects.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>

#include "common/zeitzone.h"
#include "shell/befehlszeile.h"
#include "shell/kosten.h"
#include "shell/textmodus.h"
#include "shell/vorlage.h"
#include "tarif/gebuehren.h"

namespace {

using nlohmann::json;

// Reads and fills a template in one go. The check is an EXPECT because ASSERT cannot be used in a
// function that returns a value; a refused template is reported with its reason and the filling
// still runs.
std::string Gefuellt(const std::string& text, std::time_t moment) {
    Vorlage v;
    std::string fehler;
    EXPECT_TRUE(VorlageLesen(text, Vorlagenart::Moment, v, fehler)) << text << ": " << fehler;
    return VorlageFuellen(v, moment);
}

// A JSON value as the template writes it: strings bare, numbers in the digits --json has, null empty.
std::string Wert(const json& j) {
    // The null test comes first, since dump() would write the word null. dump() also gives the
    // shortest digits of a parsed number, 1.8 for 1.80, so amounts are compared with the raw text
    // elsewhere.
    if (j.is_null()) return "";
    return j.is_string() ? j.get<std::string>() : j.dump();
}

std::string Komma(std::string text) {
    std::replace(text.begin(), text.end(), '.', ',');
    return text;
}

// Cuts the padding in front of a price line: ":   150 sek/TE; ..." becomes "150 sek/TE; ...". The
// line must hold something besides colons and blanks, or substr throws.
std::string OhneDoppelpunkt(const std::string& zeile) { return zeile.substr(zeile.find_first_not_of(": ")); }

// A text as Pango markup reads it back: the three characters it gives meaning, escaped.
std::string Auszeichnung(const std::string& text) {
    // One pass over the input, so the ampersand of an inserted "&lt;" is not escaped again. Going
    // byte by byte is fine for UTF-8, whose multi-byte characters contain no ASCII bytes.
    std::string aus;
    for (char c : text) aus += c == '&' ? "&amp;" : c == '<' ? "&lt;" : c == '>' ? "&gt;" : std::string(1, c);
    return aus;
}

const char* const zonenSchluessel[] = {"city", "region50", "region200", "fern"};

// The oracle: each placeholder's value from the --json object of the same moment.
using Orakel = std::function<std::string(const json&)>;
// Builds the table from placeholder name to a function that works out its value from the JSON
// object. A new placeholder needs an entry here, or the comparison of names in
// JederPlatzhalterGibtDenWertVonJson fails.
std::map<std::string, Orakel> MomentOrakel() {
    std::map<std::string, Orakel> o;
    // These placeholders bear the name of their JSON key. The lambda keeps only the pointer, which
    // stays valid after the loop because it points to a string literal.
    for (const char* schluessel :
         {"tarifzeit", "tagart", "tagArtText", "wotag", "wotagKurz", "datum", "uhrzeit", "naechsteTarifzeit",
          "naechsterWechsel", "sekundenBisWechsel", "zeitzone", "utcOffset"})
        o[schluessel] = [schluessel](const json& j) { return Wert(j[schluessel]); };
    o["tarifName"] = [](const json& j) { return Wert(j["tarifZeilen"][0]); };
    o["tarifStunden"] = [](const json& j) { return Wert(j["tarifZeilen"][1]); };
    o["tagArtSchluessel"] = [](const json& j) {
        static const std::map<int, std::string> namen = {{1, "werktag"},
                                                         {2, "wochenende"},
                                                         {3, "feiertag"},
                                                         {4, "zwischen-werktag"},
                                                         {5, "zwischen-wochenende"}};
        // at() throws for a kind of day outside 1 to 5, so a new kind cannot pass unnoticed with
        // an empty key.
        return namen.at(j["tagart"].get<int>());
    };
    o["minutenBisWechsel"] = [](const json& j) {
        // Whole minutes, rounded down: 90 seconds give 1, 59 give 0. Without a coming change the
        // value is empty, not 0.
        return j["sekundenBisWechsel"].is_null()
                   ? ""
                   : std::to_string(j["sekundenBisWechsel"].get<long long>() / 60);
    };
    o["wechselUhrzeit"] = [](const json& j) {
        // The time starts at index 11 of "1996-07-01T21:00:00". With no change the string is
        // empty, and min turns the start into 0, because substr(11) on an empty string would
        // throw.
        return Wert(j["naechsterWechsel"])
            .substr(std::min<std::size_t>(11, Wert(j["naechsterWechsel"]).size()));
    };
    o["wechselDatum"] = [](const json& j) {
        const std::string iso = Wert(j["naechsterWechsel"]);
        // Turns the ISO order round by position: "1996-07-01T21:00:00" becomes "01.07.1996". This
        // relies on a year of four digits.
        return iso.empty() ? "" : iso.substr(8, 2) + "." + iso.substr(5, 2) + "." + iso.substr(0, 4);
    };
    // The period after the change: what --json says one second into it.
    o["naechsterTarifName"] = [](const json& j) {
        // Returns std::string() and not "", since both returns of the lambda must have the same
        // type for its deduction.
        if (j["sekundenBisWechsel"].is_null()) return std::string();
        std::tm zeit{};
        std::istringstream(Wert(j["naechsterWechsel"])) >> std::get_time(&zeit, "%Y-%m-%dT%H:%M:%S");
        // The JSON time carries no offset; -1 lets mktime find out whether daylight saving time
        // applies. The zero left by the initialisation would mean standard time and move a summer
        // change by an hour.
        zeit.tm_isdst = -1;
        // Asks for the very second of the change, so this also relies on that second belonging to
        // the new period.
        return Wert(json::parse(JsonZeile(std::mktime(&zeit)))["tarifZeilen"][0]);
    };
    // Each zone gets five placeholders, such as "fern.zeile" or "city.sekProTE". The lambdas copy
    // i, as they run long after the loop has ended.
    for (int i = 0; i < kZonenAnzahl; ++i) {
        const std::string zone = zonenSchluessel[i];
        o[zone + ".name"] = [i](const json& j) { return Wert(j["zonen"][i]["name"]); };
        o[zone + ".zeile"] = [i](const json& j) { return OhneDoppelpunkt(Wert(j["tarifZeilen"][2 + i])); };
        for (const char* feld : {"sekProTE", "dmPro3Min", "dmProStunde"})
            o[zone + "." + feld] = [i, feld](const json& j) { return Wert(j["zonen"][i][feld]); };
    }
    return o;
}

// The names a list of --help gives, with ZONE spelled out.
std::set<std::string> Namen(Vorlagenart art) {
    std::set<std::string> namen;
    std::istringstream liste(PlatzhalterListe(art));
    for (std::string wort; liste >> wort;) {
        // Strips the braces from a word of the list. "{ZONE.name}" becomes "ZONE.name", and
        // substr(4) keeps ".name" with its point, which gives "city.name" and its three siblings.
        const std::string name = wort.substr(1, wort.size() - 2);
        if (name.rfind("ZONE.", 0) == 0)
            for (const char* zone : zonenSchluessel) namen.insert(zone + name.substr(4));
        else
            namen.insert(name);
    }
    return namen;
}

// Moments over the calendar: every period and kind of day (a sweep of hours over holidays and
// the days between Christmas and New Year), the calendar's end, and random seconds.
std::vector<std::time_t> Momente() {
    std::vector<std::time_t> momente;
    // The extra 17 seconds shift each step against the hour. After 334 steps the shift is 5678
    // seconds, so the sweep meets many different minutes and seconds and not just full hours.
    for (std::time_t t = Lokal(1996, 12, 20); t < Lokal(1997, 1, 3); t += 3600 + 17) momente.push_back(t);
    for (std::time_t t = Lokal(1996, 5, 15); t < Lokal(1996, 5, 21); t += 5400) momente.push_back(t);
    // The case without a next change, for which the placeholders about it must come out empty.
    momente.push_back(Lokal(9999, 12, 31, 23, 30));
    // A fixed seed, so a failure comes back at the same moments when the test is run again with
    // the same library.
    std::mt19937_64 zufall(22);
    std::uniform_int_distribution<std::time_t> verteilung(Lokal(1583, 1, 1), Lokal(9999, 12, 31));
    for (int i = 0; i < 100; ++i) momente.push_back(verteilung(zufall));
    return momente;
}

TEST(Vorlage, JederPlatzhalterGibtDenWertVonJson) {
    const ZeitzoneWaechter tz("Europe/Berlin");
    const auto orakel = MomentOrakel();
    std::set<std::string> mitOrakel;
    for (const auto& [name, f] : orakel) mitOrakel.insert(name);
    // Compared in both directions before any value is: the loops below walk the oracle's names and
    // would miss a placeholder that has no entry there.
    ASSERT_EQ(Namen(Vorlagenart::Moment), mitOrakel)
        << "a placeholder without an oracle, or one that is gone";
    for (const std::time_t moment : Momente()) {
        // The raw line is kept beside the parsed object because parsing loses the digits as
        // written.
        const std::string roh = JsonZeile(moment);
        const json j = json::parse(roh);
        for (const auto& [name, f] : orakel) {
            const std::string erwartet = f(j);
            const std::string mitPunkt = Gefuellt("{" + name + ":json}", moment);
            const std::string mitKomma = Gefuellt("{" + name + "}", moment);
            const std::size_t punkt = name.find('.');
            const std::string feld = punkt == std::string::npos ? "" : name.substr(punkt + 1);
            // Only the zones' number fields get a decimal comma. Names without a point leave feld
            // empty and go to the other branch, where :json must make no difference.
            if (feld == "sekProTE" || feld.rfind("dm", 0) == 0) {
                // The number, in the digits --json writes (parsing would drop "1.80"'s zero); without
                // :json with the window's decimal comma.
                EXPECT_DOUBLE_EQ(std::stod(mitPunkt), std::stod(erwartet)) << name;
                // The key in front keeps the digits of another field from matching. The search
                // does not tell the zones apart; the numeric comparison above does that.
                const std::string paar = "\"" + feld + "\":";
                EXPECT_NE(roh.find(paar + mitPunkt), std::string::npos) << name << " " << mitPunkt;
                EXPECT_EQ(mitKomma, Komma(mitPunkt)) << name;
            } else {
                EXPECT_EQ(mitPunkt, erwartet) << name << " at " << j["datum"];
                EXPECT_EQ(mitKomma, erwartet) << name;
            }
        }
    }
}

TEST(Vorlage, ZonenZahlenWieImFenster) {
    const ZeitzoneWaechter tz("Europe/Berlin");
    // The last two placeholders are one value, once with the window's comma and once with :json
    // and its point.
    EXPECT_EQ(Gefuellt("{city.sekProTE}|{region200.sekProTE}|{fern.dmPro3Min}|{fern.dmProStunde}|{fern."
                       "dmProStunde:json}",
                       Lokal(1996, 7, 1, 19)),
              "150|22,5|1,08|20,16|20.16");
    // From 20:58:30 to 21:00:00 there are 90 seconds, which is 1 whole minute.
    EXPECT_EQ(Gefuellt("{tarifName} {minutenBisWechsel} min, {sekundenBisWechsel} s bis {wechselUhrzeit} "
                       "{naechsterTarifName}",
                       Lokal(1996, 7, 1, 20, 58, 30)),
              "Freizeittarif 1 min, 90 s bis 21:00:00 Mondscheintarif");
}

// One row of the table below. ergebnis decides which of the two checks runs; fehlerteil is read
// only for a refused template and needs to be just a part of the message.
struct Vorlagenfall {
    const char* vorlage;
    const char* ergebnis; // nullptr: refused
    const char* fehlerteil;
};

// googletest finds this by argument-dependent lookup, so it must stay in the namespace of
// Vorlagenfall. Without it a failing case would be printed as the bytes of its pointers.
void PrintTo(const Vorlagenfall& f, std::ostream* os) { *os << '"' << f.vorlage << '"'; }

class VorlagenTest : public ::testing::TestWithParam<Vorlagenfall> {};

TEST_P(VorlagenTest, LiestOderNenntDasProblem) {
    const ZeitzoneWaechter tz("Europe/Berlin");
    const Vorlagenfall& f = GetParam();
    Vorlage v;
    std::string fehler;
    const bool gelesen = VorlageLesen(f.vorlage, Vorlagenart::Moment, v, fehler);
    if (f.ergebnis) {
        ASSERT_TRUE(gelesen) << fehler;
        EXPECT_EQ(VorlageFuellen(v, Lokal(1996, 7, 1, 19)), f.ergebnis);
    } else {
        EXPECT_FALSE(gelesen);
        EXPECT_NE(fehler.find(f.fehlerteil), std::string::npos) << fehler;
    }
}

// A doubled brace stands for one brace, and pairs are taken from the left: "{{{tarifzeit}}}" is an
// escaped brace, the placeholder, and another escaped brace. In "{{{" the first two form a pair,
// so the third, at character 3, is the open one. Positions count from 1, and for "ab{tarif{zeit}"
// the first open brace is named, not the second.
INSTANTIATE_TEST_SUITE_P(
    Faelle, VorlagenTest,
    ::testing::Values(Vorlagenfall{"", "", ""}, Vorlagenfall{"ohne Platzhalter", "ohne Platzhalter", ""},
                      Vorlagenfall{"{{", "{", ""}, Vorlagenfall{"}}", "}", ""},
                      Vorlagenfall{"{{tarifName}}", "{tarifName}", ""},
                      Vorlagenfall{"{{{tarifzeit}}}", "{1}", ""},
                      Vorlagenfall{"a{tarifzeit}b{tagart}c", "a1b1c", ""},
                      Vorlagenfall{"ÄÖÜ € {uhrzeit}", "ÄÖÜ € 19:00:00", ""},
                      Vorlagenfall{"{foo}", nullptr, "unknown placeholder \"{foo}\""},
                      Vorlagenfall{"x {tarifname}", nullptr, "unknown placeholder \"{tarifname}\""},
                      Vorlagenfall{"{fern.foo}", nullptr, "\"{fern.foo}\""},
                      Vorlagenfall{"{mond.sekProTE}", nullptr, "\"{mond.sekProTE}\""},
                      Vorlagenfall{"{Fern.sekProTE}", nullptr, "\"{Fern.sekProTE}\""},
                      Vorlagenfall{"{tarifzeit:xml}", nullptr, "\"{tarifzeit:xml}\""},
                      Vorlagenfall{"{dm}", nullptr, "unknown placeholder \"{dm}\""},
                      Vorlagenfall{"{}", nullptr, "unknown placeholder \"{}\""},
                      Vorlagenfall{"{", nullptr, "the { at character 1 is not closed"},
                      Vorlagenfall{"ab{tarif{zeit}", nullptr, "the { at character 3 is not closed"},
                      Vorlagenfall{"a}b", nullptr, "a lone } at character 2"},
                      Vorlagenfall{"{{{", nullptr, "the { at character 3 is not closed"}));

TEST(Vorlage, AnrufGibtDieWerteVonKostenJson) {
    const ZeitzoneWaechter tz("Europe/Berlin");
    ASSERT_EQ(Namen(Vorlagenart::Anruf),
              (std::set<std::string>{"zone", "beginn", "ende", "dauer", "einheiten", "dm", "abschnitte"}));
    Vorlage v;
    std::string fehler;
    ASSERT_TRUE(VorlageLesen("{zone}|{beginn}|{ende}|{dauer}|{einheiten}|{dm:json}|{abschnitte}|{dm}",
                             Vorlagenart::Anruf, v, fehler));
    // The three tuples must have the same type, so the durations are all int. The second call
    // starts 30 seconds before 18:00 and ends at 18:02:05; the third runs for three days over
    // Christmas, from 24.12. to 27.12.
    for (const auto& [beginn, dauer, zone] :
         {std::tuple{Lokal(1996, 7, 1, 19), 600, Zone::City},
          std::tuple{Lokal(1996, 7, 1, 17, 59, 30), 155, Zone::Fern},
          std::tuple{Lokal(1996, 12, 24, 13), 3 * 86400, Zone::Region200}}) {
        const Anruf a = AnrufBerechnen(beginn, dauer, zone);
        const std::string text = KostenJson(a);
        const json j = json::parse(text);
        // Cuts the amount out of the raw text to keep its digits, such as a final zero. The 5 is
        // the length of "dm": with its quotes, and "abschnitte" has to follow "dm" directly in the
        // object.
        const std::string dm =
            text.substr(text.find("\"dm\":") + 5, text.find(",\"abschnitte\"") - text.find("\"dm\":") - 5);
        const std::string erwartet = Wert(j["zone"]) + "|" + Wert(j["beginn"]) + "|" + Wert(j["ende"]) + "|" +
                                     Wert(j["dauer"]) + "|" + Wert(j["einheiten"]) + "|" + dm + "|" +
                                     std::to_string(j["abschnitte"].size()) + "|" + Komma(dm);
        EXPECT_EQ(VorlageFuellen(v, a), erwartet);
    }
    // A name that is valid for a moment is refused in a call's template: the two kinds have
    // separate lists.
    EXPECT_FALSE(VorlageLesen("{tarifName}", Vorlagenart::Anruf, v, fehler));
    EXPECT_NE(fehler.find("\"{tarifName}\""), std::string::npos);
}

// The options of a command line that reads.
Optionen Gelesen(const std::vector<const char*>& argumente) {
    // Built like the argv of main: the program's name first and a null pointer last, which the
    // count passed on leaves out. The const_casts are there only because argv is not const.
    std::vector<char*> argv = {const_cast<char*>("zonaklok")};
    for (const char* a : argumente) argv.push_back(const_cast<char*>(a));
    argv.push_back(nullptr);
    Optionen o;
    std::string fehler;
    EXPECT_TRUE(BefehlszeileLesen(static_cast<int>(argv.size() - 1), argv.data(), o, fehler)) << fehler;
    return o;
}

TEST(Vorlage, WaybarZeileIstJsonWieJson) {
    const ZeitzoneWaechter tz("Europe/Berlin");
    const Vorlage v = Gelesen({"--waybar"}).vorlage;
    for (const std::time_t moment : Momente()) {
        const std::string zeile = WaybarZeile(v, moment);
        // A line break inside a value must be escaped in the JSON, since a reader that goes line
        // by line would see two broken objects.
        ASSERT_EQ(zeile.back(), '\n');
        ASSERT_EQ(zeile.find('\n'), zeile.size() - 1) << "one object a line";
        const json w = json::parse(zeile);
        const json j = json::parse(JsonZeile(moment));
        const std::string minuten = j["sekundenBisWechsel"].is_null()
                                        ? ""
                                        : std::to_string(j["sekundenBisWechsel"].get<long long>() / 60);
        // Without a change to come, the name alone: no unit without its number.
        std::string text = Wert(j["tarifZeilen"][0]);
        if (!minuten.empty()) text += " " + minuten + " min";
        EXPECT_EQ(w["text"], Auszeichnung(text));
        std::string tooltip;
        // One line for each zone, joined without a break at the end, as in "City: 150 sek/TE;
        // ...".
        for (int i = 0; i < kZonenAnzahl; ++i)
            tooltip += (i ? "\n" : "") + Wert(j["zonen"][i]["name"]) + ": " +
                       OhneDoppelpunkt(Wert(j["tarifZeilen"][2 + i]));
        EXPECT_EQ(w["tooltip"], Auszeichnung(tooltip));
        ASSERT_EQ(w["class"].size(), 2u);
        EXPECT_EQ(w["class"][0], "tarif" + std::to_string(j["tarifzeit"].get<int>()));
        // The second class is the kind of day as a word, taken from the template code, whose value
        // the oracle test checks against the JSON.
        EXPECT_EQ(w["class"][1], Gefuellt("{tagArtSchluessel}", moment));
        EXPECT_EQ(w["alt"], w["class"][1]);
    }
}

TEST(Vorlage, WaybarNimmtEineEigeneVorlageWieGeschrieben) {
    const ZeitzoneWaechter tz("Europe/Berlin");
    // The same text as the built-in template, but given by --format, so it counts as the user's
    // own and " min" is not dropped.
    const Vorlage v = Gelesen({"--waybar", "--format", kWaybarVorlage}).vorlage;
    EXPECT_EQ(json::parse(WaybarZeile(v, Lokal(9999, 12, 31, 22)))["text"], "Feiertags-Mondscheintarif  min")
        << "a template of one's own keeps its text where the minutes are empty";
    // From 22:00 to 05:00 on New Year's Day are 7 hours, 420 minutes.
    EXPECT_EQ(json::parse(WaybarZeile(v, Lokal(1996, 12, 31, 22)))["text"],
              "Feiertags-Mondscheintarif 420 min");
}

TEST(Vorlage, WaybarSchuetztDieWerteVorAuszeichnung) {
    // A TZ value with all three markup characters in it, so that a placeholder has something to
    // escape.
    const ZeitzoneWaechter tz("<b&>-01");
    Vorlage v;
    std::string fehler;
    ASSERT_TRUE(VorlageLesen("<i>{zeitzone}</i>", Vorlagenart::Moment, v, fehler));
    const json w = json::parse(WaybarZeile(v, Lokal(1996, 7, 1, 19)));
    // Only the inserted value is escaped. The template's own <i> tags stay, so users can format
    // their text with markup.
    EXPECT_EQ(w["text"], "<i>&lt;b&amp;&gt;-01</i>");
}

struct Aufruffall {
    std::vector<const char*> argumente;
    Modus modus; // with an empty fehlerteil
    const char* fehlerteil;
};

TEST(Vorlage, Befehlszeile) {
    // An empty fehlerteil marks a command line that must be accepted. In the refused rows
    // Modus::Fenster only fills the field and is not compared. With --cost the template is read as
    // a call's, so {dm} is known there and {uhrzeit} is not.
    const std::vector<Aufruffall> faelle = {
        {{"--format", "{uhrzeit}"}, Modus::Zeile, ""},
        {{"--print", "--format", "{uhrzeit}"}, Modus::Zeile, ""},
        {{"--follow", "--format", "{uhrzeit}"}, Modus::Zeile, ""},
        {{"--cost", "90", "--zone", "fern", "--format", "{dm}"}, Modus::Zeile, ""},
        {{"--waybar"}, Modus::Waybar, ""},
        {{"--waybar", "--follow", "--format", "{fern.sekProTE}"}, Modus::Waybar, ""},
        {{"--format", "{bogus}"}, Modus::Fenster, "--format: unknown placeholder \"{bogus}\""},
        {{"--cost", "90", "--zone", "fern", "--format", "{uhrzeit}"}, Modus::Fenster, "\"{uhrzeit}\""},
        {{"--json", "--format", "{uhrzeit}"}, Modus::Fenster, "--format does not go with --json"},
        {{"--waybar", "--json"}, Modus::Fenster, "--waybar does not go with --json"},
        {{"--waybar", "--print"}, Modus::Fenster, "--waybar does not go with --print"},
        {{"--waybar", "--cost", "90", "--zone", "fern"}, Modus::Fenster, "--waybar does not go with --cost"},
        {{"--screenshot", "x.png", "--format", "{uhrzeit}"},
         Modus::Fenster,
         "--format does not go with --screenshot"},
        {{"--week", "--format", "{uhrzeit}"}, Modus::Fenster, "--week goes alone"},
        {{"--format"}, Modus::Fenster, "needs a value"},
    };
    for (const Aufruffall& f : faelle) {
        std::vector<char*> argv = {const_cast<char*>("zonaklok")};
        for (const char* a : f.argumente) argv.push_back(const_cast<char*>(a));
        argv.push_back(nullptr);
        Optionen o;
        std::string fehler;
        const bool gelesen = BefehlszeileLesen(static_cast<int>(argv.size() - 1), argv.data(), o, fehler);
        if (*f.fehlerteil == '\0') {
            EXPECT_TRUE(gelesen) << f.argumente.back() << ": " << fehler;
            EXPECT_EQ(o.modus, f.modus) << f.argumente.back();
        } else {
            EXPECT_FALSE(gelesen) << f.argumente.back();
            EXPECT_NE(fehler.find(f.fehlerteil), std::string::npos) << fehler;
        }
    }
}

TEST(Vorlage, HilfeNenntJedenPlatzhalter) {
    const std::string hilfe = Hilfetext();
    for (const Vorlagenart art : {Vorlagenart::Moment, Vorlagenart::Anruf}) {
        // The words are looked for as the list has them, braces included and ZONE not spelled out,
        // unlike in Namen.
        std::istringstream liste(PlatzhalterListe(art));
        for (std::string wort; liste >> wort;) EXPECT_NE(hilfe.find(wort), std::string::npos) << wort;
    }
}

} // namespace
