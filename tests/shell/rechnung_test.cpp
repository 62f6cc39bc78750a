// The bill (--bill) and the cheapest start (--cheapest) on the command line: the bill's totals
// against the independent oracle call by call, bad lines reported with their numbers while the
// rest is computed, the bounded line reader, and the options.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "aufrufe.h"
#include "basis/meldung.h"
#include "common/deutsch.h"
#include "common/gebuehrenorakel.h"
#include "common/temp_verzeichnis.h"
#include "common/zeitzone.h"
#include "shell/befehlszeile.h"
#include "shell/kosten.h"
#include "shell/ortszeit.h"
#include "shell/rechnung.h"
#include "tarif/gebuehren.h"

namespace {

using nlohmann::json;
using namespace std::string_literals;

// What one bill run leaves behind: the bill's text, the error lines' text and the counts
// RechnungSchreiben returns. The oracle has a type of the same name, orakel::Lauf, which is a
// stretch of one call within one tariff time; the first test uses both.
struct Lauf {
    std::string aus, fehler;
    Rechnungsbilanz bilanz;
};

// The bill of eingabe in form, as the program writes it, with its error lines.
Lauf Rechnen(const std::string& eingabe, Rechnungsform form) {
    // The length is passed along, so a NUL inside eingabe reaches the line reader as an ordinary
    // byte instead of ending the input. The stream reads eingabe's own memory, which therefore has
    // to outlive it; mode "r" writes nothing there, hence the const_cast.
    std::FILE* ein = fmemopen(const_cast<char*>(eingabe.data()), eingabe.size(), "r");
    // fmemopen may refuse a size of zero, so an empty input is read from /dev/null, which is at
    // its end at once.
    if (eingabe.empty()) ein = std::fopen("/dev/null", "r");
    Lauf l;
    std::string fehler;
    // Two captures, one inside the other: the outer lambda gets the stream for the bill, the inner
    // one the stream for the error lines. Each Ausgabe returns the text written to its own stream,
    // so the tests can check that bill and errors do not mix.
    l.aus = Ausgabe([&](std::FILE* aus) {
        fehler =
            Ausgabe([&](std::FILE* err) { l.bilanz = RechnungSchreiben(ein, "calls.csv", form, aus, err); });
    });
    l.fehler = fehler;
    std::fclose(ein);
    return l;
}

// Splits at LF and drops it. An empty line in the middle is kept, but a final LF opens no further
// line: "a\n\nb\n" gives "a", "", "b", and an empty text gives no lines at all. The tests rely on
// this when they count lines.
std::vector<std::string> Zeilen(const std::string& text) {
    std::vector<std::string> zeilen;
    for (std::size_t p = 0; p < text.size();) {
        const std::size_t nl = text.find('\n', p);
        // Without a last LF, nl is npos and the length nl - p is far too large; substr cuts it at
        // the end of the text.
        zeilen.push_back(text.substr(p, nl - p));
        p = nl == std::string::npos ? text.size() : nl + 1;
    }
    return zeilen;
}

// The zone words as the input file spells them. The index is the zone number given to the oracle,
// so this order, that of namen below and the oracle's numbering have to stay the same.
constexpr const char* schluessel[] = {"city", "region50", "region200", "fern"};
constexpr const char* namen[] = {"City", "Region 50", "Region 200", "Fern"};

// A few hundred calls across 1996 and 1997, in any order, of up to two hours, each compared with
// the oracle's count of the same call, and the totals with the oracle's sums.
TEST(Rechnung, SummenWieDieEinzelnenAnrufeDesOrakels) {
    // Set before the first use of local time: Lokal, localtime_r and the bill itself all work in
    // the zone in force.
    ZeitzoneWaechter tz("Europe/Berlin");
    const Deutsch deutsch; // the German total line
    // A fixed seed gives the same calls on each run, and the standard prescribes this generator's
    // sequence. The values are cut to range with % because the results of the standard
    // distributions may differ between libraries.
    std::mt19937_64 zufall(1996);
    const std::time_t anfang = Lokal(1996, 1, 1), ende = Lokal(1998, 1, 1);
    // One call as it was drawn: its length in seconds, its zone as an index into schluessel and
    // namen, and the oracle's count for it.
    struct Erwartet {
        std::int64_t dauer;
        int zone;
        orakel::Gespraech g;
    };
    std::vector<Erwartet> erwartet;
    std::string csv = "beginn,dauer,zone\n";
    // Filled from the oracle alone. proTarifzeit gets a key only for a tariff time that some call
    // touched, and the comparison of maps further down requires the bill to list exactly those.
    std::map<int, std::int64_t> proZone, proTarifzeit;
    std::int64_t summe = 0;
    for (int i = 0; i < 400; ++i) {
        const std::time_t beginn =
            anfang + static_cast<std::time_t>(zufall() % static_cast<std::uint64_t>(ende - anfang));
        // The 1 keeps the length from being zero, which the bill rejects. Every tenth call may
        // last up to 7 * 24 * 3600 = 604800 seconds, the longest the bill accepts, so that some
        // calls run through many tariff times; the others end within 7200 seconds.
        const auto dauer = static_cast<std::int64_t>(1 + zufall() % (i % 10 == 0 ? 7 * 24 * 3600 : 7200));
        const int zone = static_cast<int>(zufall() % 4);
        // The forms --at takes, and durations in seconds or H:MM:SS.
        std::tm t{};
        localtime_r(&beginn, &t);
        char zeit[32];
        std::strftime(zeit, sizeof zeit, i % 2 ? "%Y-%m-%d %H:%M:%S" : "%Y-%m-%dT%H:%M:%S", &t);
        char laenge[32];
        // Hours are not padded, minutes and seconds are: 3725 seconds become "1:02:05". The casts
        // are there because the type behind std::int64_t differs between platforms, while %lld
        // wants long long.
        std::snprintf(laenge, sizeof laenge, "%lld:%02lld:%02lld", static_cast<long long>(dauer / 3600),
                      static_cast<long long>(dauer / 60 % 60), static_cast<long long>(dauer % 60));
        // The time's form changes with i % 2 and the duration's with i % 3, so any six calls in a
        // row show all four combinations of the two.
        csv += std::string(zeit) + "," + (i % 3 ? std::to_string(dauer) : laenge) + "," + schluessel[zone] +
               "\n";
        // The oracle gets the moment itself, in seconds since 1970, not the text in the CSV. An
        // error in reading the local time thus shows up as a difference instead of affecting both
        // sides.
        erwartet.push_back(
            {dauer, zone,
             orakel::AnrufKosten(orakel::sys_seconds{std::chrono::seconds{beginn}}, dauer, zone)});
        proZone[zone] += erwartet.back().g.einheiten;
        summe += erwartet.back().g.einheiten;
        // A call that crosses a tariff boundary has several runs, and each run's units go to its
        // own tariff time. The sum over proTarifzeit should therefore agree with the sum over
        // proZone.
        for (const orakel::Lauf& l : erwartet.back().g.laeufe) proTarifzeit[l.tarifzeit] += l.einheiten;
    }
    const Lauf lauf = Rechnen(csv, Rechnungsform::Json);
    EXPECT_EQ(lauf.fehler, "");
    EXPECT_EQ(lauf.bilanz.anrufe, 400);
    EXPECT_EQ(lauf.bilanz.fehlerhaft, 0);
    const json j = json::parse(lauf.aus);
    ASSERT_EQ(j["anrufe"].size(), erwartet.size());
    for (std::size_t i = 0; i < erwartet.size(); ++i) {
        const json& a = j["anrufe"][i];
        SCOPED_TRACE(a.dump());
        EXPECT_EQ(a["zeile"], i + 2);
        EXPECT_EQ(a["dauer"], erwartet[i].dauer);
        EXPECT_EQ(a["zone"], namen[erwartet[i].zone]);
        EXPECT_EQ(a["einheiten"], erwartet[i].g.einheiten);
        // A unit costs 12 pfennigs. The amount is rounded to whole pfennigs before the comparison,
        // since a double cannot hold most decimal fractions exactly: 18 units read as 2.16 give
        // 216 = 18 * 12.
        EXPECT_EQ(std::llround(a["dm"].get<double>() * 100), erwartet[i].g.einheiten * 12);
    }
    // All four zones are listed whether or not they had calls, in the order of namen; the tariff
    // times below depend on the calls.
    ASSERT_EQ(j["proZone"].size(), 4u);
    for (int z = 0; z < 4; ++z) {
        EXPECT_EQ(j["proZone"][z]["zone"], namen[z]);
        EXPECT_EQ(j["proZone"][z]["einheiten"], proZone[z]);
    }
    std::map<int, std::int64_t> gelesen;
    // Gathered in a map, so the order in which the bill lists the tariff times does not matter
    // here.
    for (const json& t : j["proTarifzeit"])
        gelesen[t["tarifzeit"].get<int>()] = t["einheiten"].get<std::int64_t>();
    EXPECT_EQ(gelesen, proTarifzeit);
    EXPECT_EQ(j["summe"]["anrufe"], 400);
    EXPECT_EQ(j["summe"]["einheiten"], summe);
    EXPECT_EQ(std::llround(j["summe"]["dm"].get<double>() * 100), summe * 12);

    // The same calls as text and as CSV: the same units, line by line, and the same sum.
    const std::vector<std::string> csvZeilen = Zeilen(Rechnen(csv, Rechnungsform::Csv).aus);
    // One line for each call and the header; the call i is therefore at i + 1 here, though its
    // number in the input is i + 2.
    ASSERT_EQ(csvZeilen.size(), erwartet.size() + 1);
    EXPECT_EQ(csvZeilen[0], "zeile,beginn,dauer,zone,einheiten,dm");
    for (std::size_t i = 0; i < erwartet.size(); ++i) {
        const std::string& z = csvZeilen[i + 1];
        const std::string te = std::to_string(erwartet[i].g.einheiten);
        EXPECT_EQ(z.substr(0, z.find(',')), std::to_string(i + 2));
        // The commas on both sides make the fields match whole: ",Fern,18," is found neither in a
        // line with 118 units nor in one with 180.
        EXPECT_NE(z.find("," + std::string(namen[erwartet[i].zone]) + "," + te + ","), std::string::npos)
            << z;
    }
    const std::string text = Rechnen(csv, Rechnungsform::Text).aus;
    // The literal is broken after \xa4 because a hex escape takes in every hex digit that follows,
    // and the c of "che" is one. The expected texts further down are broken for the same reason.
    const std::regex summenzeile("\nSumme +400 Gespr\xc3\xa4"
                                 "che +" +
                                 std::to_string(summe) + " TE +" + DmText(summe * 12, ',') + " DM\n$");
    EXPECT_TRUE(std::regex_search(text, summenzeile)) << text.substr(text.size() - 200);
}

// A bill by hand: the worked examples of --cost, the forms a spreadsheet writes, the totals.
TEST(Rechnung, VonHandGerechnet) {
    ZeitzoneWaechter tz("Europe/Berlin");
    const Deutsch deutsch; // the bill's German words
    const std::string csv = "\xEF\xBB\xBF"
                            "Zone, Beginn ,DAUER\r\n"
                            "# a comment, and a blank line\r\n"
                            "\r\n"
                            "fern,1996-07-01 17:58,5:00\r\n"
                            "\"city\",\"1996-07-01 19:00\",\"600\"\r\n"
                            "  region50 ,  1996-12-27T10:30  , 1h\n"
                            "fern,1996-07-01 17:59:30,2:35";
    const Lauf l = Rechnen(csv, Rechnungsform::Text);
    EXPECT_EQ(l.fehler, "");
    // The units add up the same both ways: 5 + 101 + 0 + 27 = 133 by zone and 20 + 12 + 101 = 133
    // by tariff time, and 133 * 0,12 = 15,96 DM. The call at 17:58 crosses 18:00, so its units are
    // split between tariff times 3 and 1. A zone without calls is still listed, and a single call
    // takes the singular.
    EXPECT_EQ(l.aus, "Rechnung aus calls.csv, Zeitzone Europe/Berlin\n"
                     "\n"
                     " Zeile  Beginn                            Dauer  Zone            TE         DM\n"
                     "     4  01.07.1996 17:58:00 +02:00      0:05:00  Fern            18       2,16\n"
                     "     5  01.07.1996 19:00:00 +02:00      0:10:00  City             5       0,60\n"
                     "     6  27.12.1996 10:30:00 +01:00      1:00:00  Region 50      101      12,12\n"
                     "     7  01.07.1996 17:59:30 +02:00      0:02:35  Fern             9       1,08\n"
                     "\n"
                     "Summe je Zone\n"
                     "  City                1 Gespr\xc3\xa4"
                     "ch         5 TE        0,60 DM\n"
                     "  Region 50           1 Gespr\xc3\xa4"
                     "ch       101 TE       12,12 DM\n"
                     "  Region 200          0 Gespr\xc3\xa4"
                     "che        0 TE        0,00 DM\n"
                     "  Fern                2 Gespr\xc3\xa4"
                     "che       27 TE        3,24 DM\n"
                     "\n"
                     "Summe je Tarifzeit\n"
                     "  Tarifzeit  1                          20 TE        2,40 DM  Freizeittarif\n"
                     "  Tarifzeit  3                          12 TE        1,44 DM  Nachmittagstarif\n"
                     "  Tarifzeit 11                         101 TE       12,12 DM  27.12. bis 30.12. "
                     "\xe2\x94\x80\xe2\x94\x80> "
                     "Vor- und Nachmittagstarif\n"
                     "\n"
                     "Summe                 4 Gespr\xc3\xa4"
                     "che      133 TE       15,96 DM\n");
}

// ISO 8601 with an offset names the moment even in the hour the clocks go back through twice.
TEST(Rechnung, BeginnMitVersatz) {
    ZeitzoneWaechter tz("Europe/Berlin");
    // The first two lines share the wall time 02:30 and lie an hour apart; only the offset
    // separates them. The third is given in UTC, where 01:30 is the later 02:30, so it has to come
    // out like the second.
    const Lauf l =
        Rechnen("beginn,dauer,zone\n1996-10-27 02:30+02:00,60,fern\n1996-10-27T02:30+01:00,60,fern\n"
                "1996-10-27T01:30:00Z,60,fern\n",
                Rechnungsform::Csv);
    EXPECT_EQ(l.fehler, "");
    // The bill writes local time with its offset, whatever form the input had. CSV amounts use a
    // decimal point, where the text form has a comma.
    EXPECT_EQ(l.aus, "zeile,beginn,dauer,zone,einheiten,dm\n"
                     "2,1996-10-27T02:30:00+02:00,60,Fern,3,0.36\n"
                     "3,1996-10-27T02:30:00+01:00,60,Fern,3,0.36\n"
                     "4,1996-10-27T02:30:00+01:00,60,Fern,3,0.36\n");
}

// A local time that occurs twice, in a zone: the wall time as written and what date -d makes of it.
struct DoppelteZeit {
    std::string zone, text;
    // Zero until MitDateLesen fills it in; DoppelteZeiten supplies only the zone and the text.
    Augenblick erwartet = 0;
};

// The zones of the time-zone database (zone1970.tab), each that goes back in 1996 or 2024 with
// the first second and the middle of its repeated span, found by stepping through the year.
std::vector<DoppelteZeit> DoppelteZeiten() {
    std::vector<DoppelteZeit> faelle;
    // If the table cannot be opened, the loop reads nothing and the list stays empty. The test's
    // check for more than 100 cases turns that into a failure, so it cannot pass without having
    // tested anything.
    std::ifstream tabelle("/usr/share/zoneinfo/zone1970.tab");
    std::set<std::string> zonen;
    for (std::string zeile; std::getline(tabelle, zeile);) {
        if (zeile.empty() || zeile[0] == '#') continue;
        std::istringstream felder(zeile);
        std::string land, ort, zone;
        // The columns are country codes, coordinates and zone name, so the zone is the third word;
        // comments after it are ignored.
        felder >> land >> ort >> zone;
        zonen.insert(zone);
    }
    // Seconds east of UTC at t, in the zone set last. Setzen therefore has to come before any call
    // of it.
    const auto versatz = [](Augenblick t) {
        std::tm ort{};
        Ortszeit(t, ort);
        return ort.tm_gmtoff;
    };
    for (const std::string& zone : zonen) {
        // The zone stays set after the function returns; the test sets each zone again before it
        // reads any time in it.
        ZeitzoneWaechter::Setzen(zone.c_str());
        for (const Augenblick jahresbeginn : {Augenblick{820454400}, Augenblick{1704067200}}) { // 1996, 2024
            // Both years are leap years, hence 366 days. Comparing offsets three hours apart takes
            // 2928 steps a year, and the exact second is searched only within a step where the
            // offset fell.
            constexpr Augenblick kSchritt = Augenblick{3} * 3600, kJahr = Augenblick{366} * 86400;
            for (Augenblick t = jahresbeginn; t < jahresbeginn + kJahr; t += kSchritt) {
                Augenblick vorher = t, nachher = t + kSchritt;
                const long alt = versatz(vorher), neu = versatz(nachher);
                // Only a falling offset repeats wall times. An equal one means no change, and a
                // rising one skips an hour instead.
                if (neu >= alt) continue;
                // Halves the step while vorher keeps the old offset and nachher has another. At a
                // distance of one second, nachher is the first second after the change; the 10800
                // seconds of a step need at most 14 rounds.
                while (nachher - vorher > 1) {
                    const Augenblick mitte = vorher + (nachher - vorher) / 2;
                    (versatz(mitte) == alt ? vorher : nachher) = mitte;
                }
                // The wall times from nachher + neu to nachher + alt come twice.
                for (const Augenblick wand : {nachher + neu, nachher + neu + (alt - neu) / 2}) {
                    const std::time_t w = wand;
                    std::tm utc{};
                    // gmtime_r adds no offset, which is right here: wand already contains it, and
                    // localtime_r would add it a second time.
                    gmtime_r(&w, &utc);
                    char text[32];
                    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &utc);
                    faelle.push_back({zone, text});
                }
                break; // one change back a year is enough
            }
        }
    }
    return faelle;
}

// What date -d reads, each time in a process of its own: within one process (date -f) mktime,
// and with it date, reads a repeated hour by the one read before.
void MitDateLesen(std::vector<DoppelteZeit>& faelle) {
    const std::filesystem::path verzeichnis = NeuesVerzeichnis("zonaklok-date");
    // ASSERT_ leaves only the function it stands in and can be used only where that function
    // returns void, which is why the results come back through faelle.
    ASSERT_FALSE(verzeichnis.empty());
    const std::filesystem::path liste = verzeichnis / "faelle";
    {
        // The inner block closes the file, and so writes it out, before the shell below opens it.
        std::ofstream aus(liste);
        for (const DoppelteZeit& f : faelle) aus << f.zone << ' ' << f.text << '\n';
    }
    // read puts the first word into z and the rest, with the blank between date and time, into t.
    // TZ is set for that one date process alone. Where date rejects a time, echo x keeps the
    // output at one line per case, so that the later answers do not move up.
    const std::string befehl =
        "while read -r z t; do TZ=$z date -d \"$t\" +%s || echo x; done < " + liste.string();
    std::FILE* date = popen(befehl.c_str(), "r");
    ASSERT_NE(date, nullptr);
    char zeile[64];
    // Answers are matched to cases by position alone, so faelle must keep the order in which it
    // was written to the file. An "x" is read as 0, a moment that agrees with none of the times in
    // 1996 or 2024.
    for (DoppelteZeit& f : faelle) {
        ASSERT_NE(std::fgets(zeile, sizeof zeile, date), nullptr) << "date answered fewer lines";
        f.erwartet = std::strtoll(zeile, nullptr, 10);
    }
    // Checks the shell, not the single readings: a failing date is covered up by echo x and shows
    // only as the 0 above.
    EXPECT_EQ(pclose(date), 0);
    std::filesystem::remove_all(verzeichnis);
}

// Every repeated hour of the database's zones in 1996 and 2024, as date -d reads it (an oracle
// apart from the program), is read so by --at and by a bill line, whether the line before it
// lies in summer or in winter and whichever came first.
TEST(Rechnung, DoppelteStundeWieDateDashD) {
    ZeitzoneWaechter tz("UTC");
    std::vector<DoppelteZeit> faelle = DoppelteZeiten();
    ASSERT_GT(faelle.size(), 100u) << "the zone table is missing or holds no daylight saving";
    MitDateLesen(faelle);
    // Holds pointers into faelle, which must not grow or be reordered from here on. Grouping by
    // zone lets one bill cover all cases of a zone.
    std::map<std::string, std::vector<const DoppelteZeit*>> jeZone;
    for (const DoppelteZeit& f : faelle) jeZone[f.zone].push_back(&f);
    int abweichend = 0;
    for (const auto& [zone, liste] : jeZone) {
        ZeitzoneWaechter::Setzen(zone.c_str());
        // Each line after one in January and after one in July, the two orders of a year's offsets.
        std::string csv = "beginn,dauer,zone\n";
        // Four lines for each case: a winter time of its year, the case, a summer time, the case
        // again. A reader that lets the previous time decide between the two passes would give
        // different answers for the two copies.
        for (const DoppelteZeit* f : liste)
            for (const char* davor : {"-01-15 12:00", "-07-15 12:00"})
                csv += f->text.substr(0, 4) + davor + ",60,city\n" + f->text + ",60,city\n";
        const Lauf l = Rechnen(csv, Rechnungsform::Csv);
        EXPECT_EQ(l.fehler, "") << zone;
        const std::vector<std::string> aus = Zeilen(l.aus);
        ASSERT_EQ(aus.size(), 1 + 4 * liste.size()) << zone;
        for (std::size_t i = 0; i < liste.size(); ++i) {
            const DoppelteZeit& f = *liste[i];
            // Written in the zone just set and with its offset, so the two passes of a repeated
            // hour differ in this text although their wall times are the same.
            const std::string iso = IsoZeit(f.erwartet);
            Augenblick gelesen = 0;
            std::string fehler;
            EXPECT_TRUE(ZeitLesen(f.text.c_str(), gelesen, fehler))
                << zone << " " << f.text << ": " << fehler;
            abweichend += gelesen != f.erwartet;
            EXPECT_EQ(IsoZeit(gelesen), iso) << "--at " << f.text << " in " << zone;
            for (const std::size_t k : {4 * i + 2, 4 * i + 4}) {
                // The start follows the line number, so it begins after the first comma; it is cut
                // to the length of iso.
                const std::string beginn = aus[k].substr(aus[k].find(',') + 1, iso.size());
                abweichend += beginn != iso;
                EXPECT_EQ(beginn, iso) << "bill line " << aus[k] << " in " << zone;
            }
        }
    }
    // Each case is read three times, once by ZeitLesen and twice by the bill, hence 3 *
    // faelle.size(). This line sums up the differences that the checks above report one by one.
    EXPECT_EQ(abweichend, 0) << "of " << 3 * faelle.size() << " readings";
}

// One bad input line and the reason expected for it. The reason is searched for as a part of the
// message, so a row may give just its telling words.
struct Schlechte {
    std::string zeile; // may hold a NUL
    const char* grund; // a part of the error line after "calls.csv:N: "
};

// GoogleTest finds this through the namespace of Schlechte, so it has to stay beside the type.
// Without it a failing case would be shown as the raw bytes of the struct.
void PrintTo(const Schlechte& s, std::ostream* os) { *os << Zitiert(s.zeile); }

class SchlechteZeile : public ::testing::TestWithParam<Schlechte> {};

// A bad line between two good ones: reported on its own line with its number and reason, the
// good ones computed, the totals theirs.
TEST_P(SchlechteZeile, GemeldetUndDerRestGerechnet) {
    ZeitzoneWaechter tz("Europe/Berlin");
    const Schlechte& s = GetParam();
    const std::string csv =
        "beginn,dauer,zone\n1996-07-01 19:00,10:00,city\n" + s.zeile + "\n1996-07-01 22:00,600,city\n";
    const Lauf l = Rechnen(csv, Rechnungsform::Json);
    EXPECT_EQ(l.bilanz.anrufe, 2);
    EXPECT_EQ(l.bilanz.fehlerhaft, 1);
    const std::vector<std::string> fehler = Zeilen(l.fehler);
    // Exactly one line, even for inputs with CR or escape characters: these have to appear in the
    // message as written-out escapes.
    ASSERT_EQ(fehler.size(), 1u) << l.fehler;
    EXPECT_EQ(fehler[0].rfind("zonaklok: calls.csv:3: ", 0), 0u) << fehler[0];
    EXPECT_NE(fehler[0].find(s.grund), std::string::npos) << fehler[0];
    // Bounds the message as a whole, since it quotes text from the input.
    EXPECT_LT(fehler[0].size(), 300u);
    const json j = json::parse(l.aus);
    ASSERT_EQ(j["anrufe"].size(), 2u);
    EXPECT_EQ(j["anrufe"][0]["zeile"], 2);
    EXPECT_EQ(j["anrufe"][1]["zeile"], 4);
    // Ten minutes in the City zone cost 5 units from 19:00 and 3 from 22:00; a bad line that was
    // billed as well would raise the sum.
    EXPECT_EQ(j["summe"]["einheiten"], 5 + 3);
}

// Zone words are matched exactly, so "City" is rejected, although the header accepts any case.
// Tabs around a field are trimmed, one inside it stays and is quoted. Rows with a NUL need the
// suffix s, because a plain literal would end there when turned into a string; the suffix holds
// for all the joined pieces. The row with 9 and NUL is broken in two because \0 followed by 00
// would be read as a single octal escape.
INSTANTIATE_TEST_SUITE_P(
    Faelle, SchlechteZeile,
    ::testing::Values(
        Schlechte{"1996-07-01 10:00,1:00,nah",
                  "zone: \"nah\" is not a zone: choose city, region50, region200 or fern"},
        Schlechte{"1996-07-01 10:00,1:00,City", "zone: \"City\" is not a zone"},
        Schlechte{"1996-07-01 10:00,1:00,", "zone: \"\" is not a zone"},
        Schlechte{"1996-13-01 10:00,1:00,city", "beginn: \"1996-13-01 10:00\": there is no day 01.13.1996"},
        Schlechte{"01.07.1996 10:00,1:00,city", "beginn: \"01.07.1996 10:00\" is not a time of the form"},
        Schlechte{"1996-03-31 02:30,1:00,city", "does not exist in time zone Europe/Berlin"},
        Schlechte{"1996-07-01 10:00,x,city", "dauer: \"x\" is not a duration"},
        Schlechte{"1996-07-01 10:00,0,city", "dauer: \"0\" is no time at all"},
        Schlechte{"1996-07-01 10:00,169h,city", "dauer: \"169h\" is longer than 7 days"},
        Schlechte{"1996-07-01 10:00,1:00",
                  "2 fields where a call has 3 (beginn,dauer,zone): \"1996-07-01 10:00,1:00\""},
        Schlechte{"1996-07-01 10:00", "1 field where a call has 3"},
        Schlechte{"1996-07-01 10:00,1:00,city,extra", "4 fields where a call has 3"},
        Schlechte{"1996-07-01 10:00,1:00,city,,,,,", "8 fields where a call has 3"},
        Schlechte{"\"1996-07-01 10:00,1:00,city", "field 1 opens a quote that it does not close"},
        Schlechte{"\"1996-07-01 10:00\"x,1:00,city", "field 1 goes on after its closing quote"},
        Schlechte{"9999-12-31 23:00,2h,city", "the call would end after 31.12.9999 23:59:59"},
        // A control character cuts no field short and hides in none, quoted or not; a tab is a blank.
        Schlechte{"1996-07-01 10:00,9\0"s
                  "00,city",
                  "field 2 holds a control character: \"9\\x0000\""},
        Schlechte{"1996-07-01 10:00,900,city\0junk"s, "field 3 holds a control character: \"city\\x00junk\""},
        Schlechte{"1996-07-01 10:00,900,city\0"s, "field 3 holds a control character: \"city\\x00\""},
        Schlechte{"\0"s, "field 1 holds a control character: \"\\x00\""},
        Schlechte{"\"1996-07-01\x1B[2J 10:00\",900,city",
                  "field 1 holds a control character: \"1996-07-01\\x1B[2J"},
        Schlechte{"1996-07-01 10:00,900\r,city", "field 2 holds a control character: \"900\\r\""},
        Schlechte{"1996-07-01 10:00,900,ci\x7Fty", "field 3 holds a control character: \"ci\\x7Fty\""},
        Schlechte{"1996-07-01 10:00,\t900\t,\tcity\tx", "zone: \"city\\tx\" is not a zone"}));

// A line of 10 MB: reported with its first 60 characters, the rest skipped as it is read, the
// lines after it counted on; so is an overlong last line without its line end.
TEST(Rechnung, ZehnMegabyteInEinerZeile) {
    ZeitzoneWaechter tz("Europe/Berlin");
    const std::string lang(10 << 20, 'x');
    const std::string csv = "beginn,dauer,zone\n" + lang + "\n1996-07-01 19:00,10:00,city\n" +
                            std::string(kZeileHoechstlaenge, 'y') + "\n" +
                            std::string(kZeileHoechstlaenge + 1, 'z') + "\n1996-07-01 22:00,600,city\n" +
                            lang;
    const Lauf l = Rechnen(csv, Rechnungsform::Csv);
    EXPECT_EQ(l.bilanz.anrufe, 2);
    EXPECT_EQ(l.bilanz.fehlerhaft, 4);
    const std::vector<std::string> fehler = Zeilen(l.fehler);
    // The message is cut to 2000 bytes, so that a failure here does not print megabytes.
    ASSERT_EQ(fehler.size(), 4u) << l.fehler.substr(0, 2000);
    const std::string sechzig(60, 'x');
    // The last three bytes before the closing quote are the UTF-8 ellipsis that marks the text as
    // cut after 60 characters.
    EXPECT_EQ(fehler[0],
              "zonaklok: calls.csv:2: the line is longer than 1024 bytes: \"" + sechzig + "\xE2\x80\xA6\"");
    EXPECT_EQ(fehler[1].rfind("zonaklok: calls.csv:4: 1 field where a call has 3", 0), 0u) << fehler[1];
    EXPECT_EQ(fehler[2].rfind("zonaklok: calls.csv:5: the line is longer than 1024 bytes", 0), 0u)
        << fehler[2];
    EXPECT_EQ(fehler[3].rfind("zonaklok: calls.csv:7: the line is longer than 1024 bytes", 0), 0u)
        << fehler[3];
    const std::vector<std::string> aus = Zeilen(l.aus);
    ASSERT_EQ(aus.size(), 3u);
    EXPECT_EQ(aus[1].rfind("3,", 0), 0u);
    EXPECT_EQ(aus[2].rfind("6,", 0), 0u);
}

// The limit counts a line without its line end, LF, CRLF or none at the input's end; also where
// the reader's buffer of 64 KB ends between the line's CR and its LF.
TEST(Rechnung, GrenzeOhneZeilenende) {
    ZeitzoneWaechter tz("Europe/Berlin");
    const std::string kopf = "beginn,dauer,zone\n";
    // Comment lines that bring the next line's CR to the last byte of the buffer's first filling.
    std::string bisZumPufferende;
    // 65536 - 18 bytes of header - 1025 = 64493 bytes to fill. A line of 1024 bytes then ends one
    // byte before the buffer does, and its CR takes the last place. With 1025 bytes the line
    // itself reaches the end, and the CR opens the next filling.
    for (std::size_t rest = (std::size_t{1} << 16) - kopf.size() - (kZeileHoechstlaenge + 1); rest > 0;) {
        // A comment line needs at least two bytes, the # and the LF; with n = 1 the n - 2 below
        // would wrap around. Cutting 1000 from a rest of 1001 would leave 1, so a rest of up to
        // 1002 is taken whole, which still stays under the limit for a line.
        const std::size_t n = rest > 1002 ? 1000 : rest; // never 1: 64 493 = 64 * 1000 + 493
        bisZumPufferende += "#" + std::string(n - 2, '-') + "\n";
        rest -= n;
    }
    for (const bool amPufferende : {false, true})
        for (const char* ende : {"\n", "\r\n", ""})
            for (const std::size_t laenge : {kZeileHoechstlaenge, kZeileHoechstlaenge + 1}) {
                std::string zeile = "1996-07-01 19:00,10:00,city";
                // The call itself has 27 bytes; the rest is blanks, which are trimmed from the
                // zone. The line is thus a valid call at any length, and only the limit decides
                // whether it is billed.
                zeile.resize(laenge, ' ');
                std::string csv = kopf;
                if (amPufferende) csv += bisZumPufferende;
                csv += zeile;
                csv += ende;
                const Lauf l = Rechnen(csv, Rechnungsform::Csv);
                const bool passt = laenge <= kZeileHoechstlaenge;
                std::string fall = std::to_string(laenge) + " bytes and " + Zitiert(ende);
                if (amPufferende) fall += " at the buffer's end";
                EXPECT_EQ(l.bilanz.anrufe, passt ? 1 : 0) << fall << ": " << l.fehler;
                EXPECT_EQ(l.bilanz.fehlerhaft, passt ? 0 : 1) << fall;
                // Compares two truth values: the message has to be there when the line is too long
                // and absent when it fits.
                EXPECT_EQ(l.fehler.find("the line is longer than 1024 bytes") != std::string::npos, !passt)
                    << fall << ": " << l.fehler;
            }
}

// Nothing, a header alone, comments alone: an empty bill, no error. A first line that is no
// header is said, and the calls after it are read in the order beginn,dauer,zone.
TEST(Rechnung, LeerOderOhneKopf) {
    ZeitzoneWaechter tz("Europe/Berlin");
    for (const char* leer : {"", "beginn,dauer,zone\n", "# nothing yet\n\n   \n", "beginn,dauer,zone"}) {
        const Lauf l = Rechnen(leer, Rechnungsform::Json);
        EXPECT_EQ(l.fehler, "") << leer;
        EXPECT_EQ(l.bilanz.anrufe + l.bilanz.fehlerhaft, 0);
        const json j = json::parse(l.aus);
        EXPECT_TRUE(j["anrufe"].empty());
        EXPECT_TRUE(j["proTarifzeit"].empty());
        EXPECT_EQ(j["proZone"].size(), 4u);
        // The numbers are compared by value, so only the amounts count here, not how many decimals
        // the bill writes.
        EXPECT_EQ(j["summe"], json::parse(R"({"anrufe":0,"einheiten":0,"dm":0.00})"));
    }
    // The first line would be a valid call, but it stands in the header's place: it is reported
    // and not billed, which leaves one call and one error.
    const Lauf ohneKopf =
        Rechnen("1996-07-01 19:00,10:00,city\n1996-07-01 22:00,600,city\n", Rechnungsform::Csv);
    EXPECT_EQ(ohneKopf.fehler,
              "zonaklok: calls.csv:1: \"1996-07-01 19:00,10:00,city\" is not the header: the "
              "first line names the columns beginn,dauer,zone\n");
    EXPECT_EQ(ohneKopf.bilanz.anrufe, 1);
    EXPECT_EQ(ohneKopf.bilanz.fehlerhaft, 1);
    // A column named twice, one missing, one too many, and unknown names. No calls follow, so the
    // single error is the header's own.
    for (const char* kopf :
         {"beginn,dauer,dauer", "beginn,dauer", "beginn,dauer,zone,preis", "start,duration,zone"})
        EXPECT_EQ(Rechnen(std::string(kopf) + "\n", Rechnungsform::Csv).bilanz.fehlerhaft, 1) << kopf;
}

// The words of the bill and of the cheapest start follow the user's language: German as the book
// shows them, English with its own labels lined up.
TEST(Rechnung, WorteInDerSpracheDesBenutzers) {
    ZeitzoneWaechter tz("Europe/Berlin");
    constexpr std::int64_t kTag = 86400;
    // Searched once, before any language is chosen, and used for both texts below: the words are
    // picked when the text is written, not during the search.
    const Guenstigst g = GuenstigstenBeginnSuchen(Lokal(1996, 7, 1, 17), kTag, 3600, Zone::Fern);
    const std::string csv = "beginn,dauer,zone\n1996-07-01 17:58,5:00,fern\n1996-07-01 19:00,600,city\n";
    {
        // German holds until the end of this block; the checks after it depend on deutsch being
        // gone.
        const Deutsch deutsch;
        // 267 - 31 = 236 units saved, and 236 * 0,12 = 28,32 DM. The search covers starts from
        // 17:00:00 up to one second before the same time next day, so the last one shown is
        // 16:59:59.
        EXPECT_EQ(GuenstigstText(g, kTag),
                  "G\xc3\xbcnstigster Beginn eines Gespr\xc3\xa4"
                  "chs in der Zone Fern, Zeitzone Europe/Berlin\n"
                  "Dauer     : 1:00:00 (3600 Sekunden)\n"
                  "Gesucht   : Beginn von Montag, 01.07.1996 17:00:00 bis Dienstag, 02.07.1996 16:59:59\n\n"
                  "Sofort    : Montag, 01.07.1996 17:00:00 (UTC+02:00)    267 TE = 32,04 DM\n"
                  "G\xc3\xbcnstigst : Dienstag, 02.07.1996 01:59:30 (UTC+02:00)   31 TE =  3,72 DM\n"
                  "Ersparnis : 236 TE = 28,32 DM\n");
        const std::string rechnung = Rechnen(csv, Rechnungsform::Text).aus;
        EXPECT_TRUE(rechnung.starts_with("Rechnung aus calls.csv, Zeitzone Europe/Berlin\n\n Zeile  Beginn"))
            << rechnung;
        EXPECT_NE(rechnung.find("\nSumme je Tarifzeit\n  Tarifzeit  1"), std::string::npos) << rechnung;
    }
    const std::string text = GuenstigstText(g, kTag);
    // Takes the first two lines, up to the line end after "Duration". The labels are padded to a
    // shorter width than the German ones, but the amounts below keep their decimal comma.
    EXPECT_EQ(text.substr(0, text.find('\n', text.find("Duration"))),
              "Cheapest start of a call in the zone Fern, time zone Europe/Berlin\n"
              "Duration : 1:00:00 (3600 seconds)");
    EXPECT_NE(text.find("\nAt once  : Monday, 01.07.1996 17:00:00 (UTC+02:00)   267 TE"), std::string::npos)
        << text;
    EXPECT_NE(text.find("\nSaving   : 236 TE = 28,32 DM\n"), std::string::npos) << text;
    const std::string rechnung = Rechnen(csv, Rechnungsform::Text).aus;
    EXPECT_TRUE(rechnung.starts_with("Bill from calls.csv, time zone Europe/Berlin\n\n  Line  Start"))
        << rechnung;
    EXPECT_NE(rechnung.find("\nTotals by zone\n  City                1 call "), std::string::npos)
        << rechnung;
    EXPECT_NE(rechnung.find("\nTotal                 2 calls"), std::string::npos) << rechnung;
}

// Option sets that Lesen accepts, with the values it stores. Without --within the span is 24
// hours, and the order of the options is free: --within may stand before the --cheapest it belongs
// to.
TEST(Befehlszeile, GuenstigstUndRechnung) {
    ZeitzoneWaechter tz("Europe/Berlin");
    Optionen o;
    std::string fehler;
    ASSERT_TRUE(Lesen({"--cheapest", "1h", "--zone", "fern", "--at", "1996-07-01 17:00"}, o, fehler))
        << fehler;
    EXPECT_TRUE(o.guenstigst);
    EXPECT_EQ(o.dauer, 3600);
    EXPECT_EQ(o.spanne, 24 * 3600);
    EXPECT_EQ(o.zone, Zone::Fern);
    // Lesen fills the object it is given, so each reading starts from a fresh one; otherwise
    // values from the one before could satisfy the checks.
    o = Optionen{};
    // Durations know no unit for days, so a week has to be written as 168h.
    ASSERT_TRUE(Lesen({"--cheapest", "5:00", "--zone", "city", "--within", "7d", "--json"}, o, fehler) ==
                false);
    EXPECT_NE(fehler.find("--within: \"7d\" is not a duration"), std::string::npos) << fehler;
    o = Optionen{};
    // 168 hours are exactly 7 days and still allowed; the next test has 169h refused.
    ASSERT_TRUE(Lesen({"--within", "168h", "--cheapest", "5:00", "--zone", "city", "--json"}, o, fehler))
        << fehler;
    EXPECT_EQ(o.spanne, 7 * 24 * 3600);
    EXPECT_EQ(o.modus, Modus::Json);
    o = Optionen{};
    ASSERT_TRUE(Lesen({"--bill", "-", "--csv"}, o, fehler)) << fehler;
    EXPECT_TRUE(o.rechnung);
    EXPECT_TRUE(o.csv);
    EXPECT_EQ(o.rechnungDatei, "-");
}

// Option sets that Lesen must refuse, each with a part of the message it has to give: missing or
// empty values, options without the one they belong to, and pairs that exclude each other. A row
// whose options break several rules also fixes which one is reported.
TEST(Befehlszeile, FehlerBeiGuenstigstUndRechnung) {
    ZeitzoneWaechter tz("Europe/Berlin");
    const std::pair<std::vector<std::string>, const char*> faelle[] = {
        {{"--cheapest", "1h"}, "--cheapest needs --zone: city, region50, region200 or fern"},
        {{"--cheapest", "0", "--zone", "city"}, "--cheapest: \"0\" is no time at all"},
        {{"--cheapest", "1h", "--zone", "city", "--within", "169h"},
         "--within: \"169h\" is longer than 7 days"},
        {{"--within", "1h"}, "--within goes with --cheapest"},
        {{"--within", "1h", "--cost", "5:00", "--zone", "city"}, "--within goes with --cheapest"},
        {{"--cost", "1h", "--cheapest", "1h", "--zone", "city"},
         "choose only one of --cost, --cheapest and --bill"},
        {{"--bill", "a.csv", "--cheapest", "1h", "--zone", "city"},
         "choose only one of --cost, --cheapest and --bill"},
        {{"--cheapest", "1h", "--zone", "city", "--follow", "--json"},
         "--cheapest does not go with --meter, --week"},
        {{"--cheapest", "1h", "--zone", "city", "--week"}, "--cheapest does not go with --meter, --week"},
        {{"--bill", "a.csv", "--screenshot", "a.png"}, "--bill does not go with --meter, --week"},
        {{"--bill", "a.csv", "--zone", "city"}, "--bill takes each call's start and zone from its file"},
        {{"--bill", "a.csv", "--at", "1996-07-01 10:00"},
         "--bill takes each call's start and zone from its file"},
        {{"--bill", ""}, "--bill: the file name is empty (- reads standard input)"},
        {{"--bill", "a.csv", "--json", "--csv"}, "choose only one of --print, --json and --csv"},
        {{"--csv"}, "--csv goes with --bill"},
        {{"--cheapest", "1h", "--zone", "city", "--csv"}, "--csv goes with --bill"},
        {{"--bill"}, "option --bill needs a value"},
        {{"--csv=x", "--bill", "a.csv"}, "option --csv takes no value"},
    };
    // Each row gets its own Optionen and error text, so nothing from an earlier row can make a
    // later one pass.
    for (const auto& [worte, erwartet] : faelle) {
        Optionen o;
        std::string fehler;
        EXPECT_FALSE(Lesen(worte, o, fehler)) << worte[0];
        EXPECT_NE(fehler.find(erwartet), std::string::npos) << fehler;
    }
}

} // namespace
