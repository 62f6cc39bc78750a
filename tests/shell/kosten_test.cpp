// The call calculator and the time zone on the command line: durations, options, the --cost
// output and the added --json fields, checked against the independent oracle.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "aufrufe.h"
#include "basis/cp437.h"
#include "common/gebuehrenorakel.h"
#include "common/zeitzone.h"
#include "shell/befehlszeile.h"
#include "shell/kosten.h"
#include "shell/textmodus.h"
#include "tarif/gebuehren.h"
#include "tarif/tariftext.h"

namespace {

using namespace std::chrono;

// One row of the duration table. The value sekunden is also the switch between the two outcomes: 0
// can stand for a refusal because DauerLesen refuses a duration of zero anyway. The field
// fehlerteil is read for refused rows only, so accepted rows leave it empty.
struct Dauerfall {
    const char* text;
    std::int64_t sekunden; // 0: refused
    const char* fehlerteil;
};

// GoogleTest finds this function through the parameter's type, so it has to stay in the same
// namespace as Dauerfall. Without it a failed case would be named by the raw bytes of the struct
// instead of the text that was read.
void PrintTo(const Dauerfall& f, std::ostream* os) { *os << '"' << f.text << '"'; }

class DauerLesenTest : public ::testing::TestWithParam<Dauerfall> {};

// Checks the return value first, then either the seconds or the part of the message. The message
// must stay on one line in both cases.
TEST_P(DauerLesenTest, LiestOderNenntDasProblem) {
    const Dauerfall& f = GetParam();
    // No row expects -1, so a DauerLesen that reports success without storing a value fails the
    // comparison.
    std::int64_t s = -1;
    std::string fehler;
    const bool gelesen = DauerLesen(f.text, s, fehler);
    EXPECT_EQ(gelesen, f.sekunden != 0) << fehler;
    if (f.sekunden != 0)
        EXPECT_EQ(s, f.sekunden);
    else
        EXPECT_NE(fehler.find(f.fehlerteil), std::string::npos) << fehler;
    EXPECT_EQ(fehler.find('\n'), std::string::npos);
}

constexpr const char* keineDauer = "is not a duration";
constexpr const char* zuLang = "longer than 7 days";

// The limit itself is accepted: 7 * 24 * 3600 = 604800 seconds, and the same as "168h" or
// "168:00:00"; one second more is refused. The leading field may exceed 59, so "100:00" is 100 *
// 60 = 6000 seconds, but a later field may not, so "1:60" is malformed. "1:05:30" is 3600 + 300 +
// 30 = 3930. Units may be left out but not repeated or reversed. A leading minus decides before
// the digits are looked at: "-" alone counts as negative, not as malformed.
INSTANTIATE_TEST_SUITE_P(
    Formen, DauerLesenTest,
    ::testing::Values(
        // seconds
        Dauerfall{"900", 900, ""}, Dauerfall{"1", 1, ""}, Dauerfall{"604800", 604800, ""},
        // M:SS and H:MM:SS
        Dauerfall{"15:00", 900, ""}, Dauerfall{"0:30", 30, ""}, Dauerfall{"100:00", 6000, ""},
        Dauerfall{"1:05:30", 3930, ""}, Dauerfall{"0:00:01", 1, ""}, Dauerfall{"167:59:59", 604799, ""},
        Dauerfall{"168:00:00", 604800, ""},
        // units
        Dauerfall{"90s", 90, ""}, Dauerfall{"15m", 900, ""}, Dauerfall{"1h30m", 5400, ""},
        Dauerfall{"2h", 7200, ""}, Dauerfall{"1h05m", 3900, ""}, Dauerfall{"1h30m15s", 5415, ""},
        Dauerfall{"1h15s", 3615, ""}, Dauerfall{"90m", 5400, ""}, Dauerfall{"168h", 604800, ""},
        // zero-padded, as timers write a duration
        Dauerfall{"05:00", 300, ""}, Dauerfall{"01:05:30", 3930, ""}, Dauerfall{"00:30", 30, ""},
        Dauerfall{"00:00:45", 45, ""}, Dauerfall{"01h", 3600, ""}, Dauerfall{"090s", 90, ""},
        Dauerfall{"0900", 900, ""}, Dauerfall{"05m", 300, ""}, Dauerfall{"000001", 1, ""},
        Dauerfall{"00h05m", 300, ""}, Dauerfall{"0168:00:00", 604800, ""},
        // none at all
        Dauerfall{"00", 0, "no time at all"}, Dauerfall{"00:00:00", 0, "no time at all"},
        Dauerfall{"0", 0, "no time at all"}, Dauerfall{"0:00", 0, "no time at all"},
        Dauerfall{"0s", 0, "no time at all"}, Dauerfall{"0h0m0s", 0, "no time at all"},
        Dauerfall{"0:00:00", 0, "no time at all"},
        // negative
        Dauerfall{"-5", 0, "negative"}, Dauerfall{"-1:00", 0, "negative"}, Dauerfall{"-", 0, "negative"},
        // too long, also far beyond any integer
        Dauerfall{"604801", 0, zuLang}, Dauerfall{"168h1s", 0, zuLang}, Dauerfall{"168:00:01", 0, zuLang},
        Dauerfall{"99999999999999999999999999", 0, zuLang}, Dauerfall{"99999999999999999999h", 0, zuLang},
        Dauerfall{"9999999999999:59:59", 0, zuLang},
        // malformed
        Dauerfall{"", 0, keineDauer}, Dauerfall{"+5", 0, keineDauer}, Dauerfall{" 5", 0, keineDauer},
        Dauerfall{"5 ", 0, keineDauer}, Dauerfall{"1:5", 0, keineDauer}, Dauerfall{"1:005", 0, keineDauer},
        Dauerfall{"1:60", 0, keineDauer}, Dauerfall{"1:05:60", 0, keineDauer},
        Dauerfall{"1:02:03:04", 0, keineDauer}, Dauerfall{"1:02:", 0, keineDauer},
        Dauerfall{":30", 0, keineDauer}, Dauerfall{"1.5h", 0, keineDauer}, Dauerfall{"1,5", 0, keineDauer},
        Dauerfall{"1m1h", 0, keineDauer}, Dauerfall{"1h1h", 0, keineDauer}, Dauerfall{"1hm", 0, keineDauer},
        Dauerfall{"h", 0, keineDauer}, Dauerfall{"8d", 0, keineDauer}, Dauerfall{"5x", 0, keineDauer},
        Dauerfall{"1e3", 0, keineDauer}, Dauerfall{"15 m", 0, keineDauer}, Dauerfall{"1H", 0, keineDauer},
        Dauerfall{"0x10", 0, keineDauer}, Dauerfall{"\xd9\xa1\xd9\xa2", 0, keineDauer}));

// A huge argument must not flood the terminal. Of the 100001 characters the message repeats 60,
// then a mark for the cut inside the closing quote, and the whole message stays below 200 bytes.
TEST(DauerLesen, ZitiertHoechstensSechzigZeichen) {
    const std::string lang(100000, '7');
    std::int64_t s = 0;
    std::string fehler;
    ASSERT_FALSE(DauerLesen((lang + "x").c_str(), s, fehler));
    EXPECT_LT(fehler.size(), 200u);
    EXPECT_NE(fehler.find("\"" + std::string(60, '7') + "\xe2\x80\xa6\""), std::string::npos) << fehler;
}

// Reads accepted command lines and looks at the options they leave behind, and for --tz also at
// the TZ variable, which Lesen sets for the whole process.
TEST(Befehlszeile, KostenZoneZeitzoneUndFolgen) {
    ZeitzoneWaechter tz("Europe/Berlin");
    std::string fehler;
    Optionen k;
    ASSERT_TRUE(Lesen({"--cost", "1h30m", "--zone", "region200", "--json"}, k, fehler)) << fehler;
    EXPECT_TRUE(k.kosten);
    EXPECT_EQ(k.dauer, 5400);
    EXPECT_EQ(k.zone, Zone::Region200);
    EXPECT_EQ(k.modus, Modus::Json);

    Optionen f;
    ASSERT_TRUE(Lesen({"--json", "--follow"}, f, fehler)) << fehler;
    EXPECT_TRUE(f.folgen);

    // --tz applies to --at wherever it stands: 02:30 on 31.3.2024 is skipped in Berlin, not in New York.
    for (const auto& worte :
         {std::vector<std::string>{"--at", "2024-03-31 02:30", "--tz", "America/New_York"},
          std::vector<std::string>{"--tz", "America/New_York", "--at", "2024-03-31 02:30"}}) {
        // The previous pass left New York in TZ, so Berlin is set again. Otherwise the second
        // order of the words could succeed merely because the first one had already changed the
        // zone.
        ZeitzoneWaechter zurueck("Europe/Berlin");
        Optionen o;
        ASSERT_TRUE(Lesen(worte, o, fehler)) << fehler;
        EXPECT_EQ(o.zeitzone, "America/New_York");
        EXPECT_STREQ(std::getenv("TZ"), "America/New_York");
        EXPECT_EQ(o.zeit, 1711866600); // 2024-03-31 06:30 UTC
    }
}

TEST(Befehlszeile, FehlerBeiKostenZoneZeitzoneUndFolgen) {
    struct Fall {
        std::vector<std::string> worte;
        const char* fehlerteil;
    };
    const char* zonen = "city, region50, region200 or fern";
    // Zone names are compared with their case, so "City" is refused where "city" is taken. The
    // --tz rows show that only names of the database pass: not a path, a directory such as
    // "Europe", a detour such as "Europe/./Berlin", or a POSIX rule, although the C library would
    // understand such a rule in TZ.
    const Fall faelle[] = {
        {{"--cost", "900"}, zonen},
        {{"--cost", "900", "--zone", "mars"}, zonen},
        {{"--cost", "900", "--zone", "City"}, zonen},
        {{"--cost", "900", "--zone", ""}, zonen},
        {{"--zone", "fern"}, "--zone goes with --cost"},
        {{"--cost", "0", "--zone", "fern"}, "--cost: \"0\" is no time at all"},
        {{"--cost", "-5", "--zone", "fern"}, "--cost: \"-5\" is negative"},
        {{"--cost", "8d", "--zone", "fern"}, "is not a duration"},
        {{"--cost", "900", "--zone", "city", "--screenshot", "a.png"}, "only one of --cost and --screenshot"},
        {{"--cost", "900", "--zone", "city", "--json", "--follow"}, "--follow does not go with --cost"},
        {{"--cost"}, "--cost needs a value"},
        {{"--follow"}, "--follow goes with --json"},
        {{"--follow", "--screenshot", "a.png"}, "--follow goes with --json"},
        {{"--follow=1", "--json"}, "takes no value"},
        {{"--tz", "Mars/Olympus"}, "--tz: \"Mars/Olympus\" is not a zone of the time-zone database"},
        {{"--tz", ""}, "not a zone"},
        {{"--tz", "../../../etc/passwd"}, "not a zone"},
        {{"--tz", "/usr/share/zoneinfo/UTC"}, "not a zone"},
        {{"--tz", "Europe"}, "not a zone"},
        {{"--tz", "CET-1CEST,M3.5.0,M10.5.0/3"}, "not a zone"},
        {{"--tz", "Europe/./Berlin"}, "not a zone"},
    };
    for (const Fall& f : faelle) {
        // Set anew for each row, so that a row that wrongly changes TZ fails by itself and does
        // not disturb the next.
        ZeitzoneWaechter tz("Europe/Berlin");
        Optionen o;
        std::string fehler;
        EXPECT_FALSE(Lesen(f.worte, o, fehler)) << f.worte[0];
        EXPECT_NE(fehler.find(f.fehlerteil), std::string::npos) << fehler;
        EXPECT_EQ(fehler.find('\n'), std::string::npos) << fehler;
        EXPECT_STREQ(std::getenv("TZ"), "Europe/Berlin") << "a refused command line changed TZ";
    }
}

// The oracle's local time of a UTC moment plus ms milliseconds, in ISO 8601 with its offset.
std::string OrakelIso(sys_seconds utc, std::int64_t ms = 0) {
    orakel::Berlin berlin;
    // Whole seconds go into the moment, and the rest shows up only as ".5". For example 67500 ms
    // after 17:59:00 gives 67 seconds and a half, printed as 18:00:07.5. The units begin on
    // half-seconds at the finest, so no other fraction is provided for.
    const sys_seconds moment = utc + seconds{ms / 1000};
    const int utcStunde = static_cast<int>(floor<hours>(moment - floor<days>(moment)).count());
    // The offset is the difference between the oracle's local hour and the UTC hour. Adding 24
    // before the remainder carries it over midnight: local 0 at UTC 23 gives (0 - 23 + 24) % 24 =
    // 1. This holds for offsets of whole hours east of Greenwich, as Berlin has in the years
    // compared here.
    const int versatz = (berlin.Fuer(moment).stunde - utcStunde + 24) % 24;
    const sys_seconds lokal = moment + hours{versatz};
    const year_month_day datum{floor<days>(lokal)};
    const hh_mm_ss<seconds> zeit{lokal - floor<days>(lokal)};
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d%s+%02d:00", int{datum.year()},
                  unsigned{datum.month()}, unsigned{datum.day()}, int(zeit.hours().count()),
                  int(zeit.minutes().count()), int(zeit.seconds().count()), ms % 1000 == 500 ? ".5" : "",
                  versatz);
    return text;
}

// A figure of the catalogue as a JSON number: decimal point, no leading zero.
std::string AlsJsonZahl(std::string figur) {
    // The comparison with the JSON text is made digit by digit, so the figure is rewritten as text
    // and not parsed. "013,5" would become "13.5", while "0,96" keeps its zero because a point
    // follows it, and a lone "0" stays as it is.
    for (char& c : figur)
        if (c == ',') c = '.';
    while (figur.size() > 1 && figur[0] == '0' && figur[1] != '.') figur.erase(0, 1);
    return figur;
}

// Calculates one call with the program and with the oracle and compares every figure of the JSON.
// The number zone serves as the Zone value, as the oracle's index and as the index into namen, so
// all three must keep the same order.
void KostenVergleichen(std::time_t beginn, std::int64_t dauer, int zone) {
    SCOPED_TRACE(testing::Message() << "zone " << zone << " from " << beginn << " for " << dauer << " s");
    const std::string text = KostenJson(AnrufBerechnen(beginn, dauer, static_cast<Zone>(zone)));
    ASSERT_EQ(text.back(), '\n');
    // The first line break must also be the last character: the whole object is one line, which a
    // reader can take in line by line.
    ASSERT_EQ(text.find('\n'), text.size() - 1);
    const auto j = nlohmann::json::parse(text);
    const sys_seconds utc{seconds{beginn}};
    const orakel::Gespraech g = orakel::AnrufKosten(utc, dauer, zone);
    const char* namen[] = {"City", "Region 50", "Region 200", "Fern"};
    EXPECT_EQ(j["zone"], namen[zone]);
    EXPECT_EQ(j["beginn"], OrakelIso(utc));
    EXPECT_EQ(j["ende"], OrakelIso(utc + seconds{dauer}));
    EXPECT_EQ(j["dauer"], dauer);
    EXPECT_EQ(j["einheiten"], g.einheiten);
    // A unit costs 12 pfennigs, so 8 units are 0.96 DM. Rounding is needed because most such
    // decimals have no exact double, and 0.96 * 100 need not be exactly 96.
    EXPECT_EQ(std::llround(j["dm"].get<double>() * 100), g.einheiten * 12);
    // Two decimals, as written.
    const std::size_t dm = text.find("\"dm\":");
    const std::size_t punkt = text.find('.', dm);
    // A parsed number no longer shows whether 0.6 or 0.60 was written, so this looks at the text.
    // The first character that is not a digit must stand three places after the point.
    EXPECT_EQ(text.find_first_not_of("0123456789", punkt + 1), punkt + 3) << text;
    // The loop below indexes both lists with the same i, so a different length has to end the
    // comparison here.
    ASSERT_EQ(j["abschnitte"].size(), g.laeufe.size());
    for (std::size_t i = 0; i < g.laeufe.size(); ++i) {
        const auto& a = j["abschnitte"][i];
        const orakel::Lauf& l = g.laeufe[i];
        EXPECT_EQ(a["tarifzeit"], l.tarifzeit);
        // The catalogue's texts are in code page 437 but JSON is UTF-8, so the expected name is
        // converted first.
        EXPECT_EQ(a["tarifName"],
                  Cp437ZuUtf8(TarifText(static_cast<std::uint8_t>(l.tarifzeit), kTarifzeileName)));
        EXPECT_EQ(a["beginn"], OrakelIso(utc, l.beginnMs));
        EXPECT_EQ(std::llround(a["sekProTE"].get<double>() * 1000), l.msProTE);
        EXPECT_EQ(a["einheiten"], l.einheiten);
    }
}

TEST(Kosten, JsonWieDasOrakel) {
    ZeitzoneWaechter tz("Europe/Berlin");
    // Across a period change with fractional units, into a holiday, across both daylight-saving days.
    KostenVergleichen(Lokal(1996, 7, 1, 17, 59), 120, 3);
    KostenVergleichen(Lokal(1996, 12, 23, 20, 0), 7L * 3600, 2);
    KostenVergleichen(Lokal(1996, 3, 30, 22, 0), 8L * 3600, 1);
    KostenVergleichen(Lokal(1996, 10, 26, 22, 0), 8L * 3600, 0);
    KostenVergleichen(Lokal(1996, 12, 26, 23, 59, 59), kAnrufHoechstdauer, 3);
    // A fixed seed makes a failure come back on the next run.
    std::mt19937_64 zufall(11);
    std::uniform_int_distribution<std::time_t> moment(Lokal(1996, 1, 1), Lokal(2030, 1, 1));
    // The logarithm is drawn evenly, not the duration. Durations drawn evenly up to seven days
    // would nearly all be longer than an hour; this way seconds, minutes, hours and days all get
    // their share.
    std::uniform_real_distribution<double> groessenordnung(0, std::log(double(kAnrufHoechstdauer)));
    // The first failed comparison ends the loop, so that one mistake is not reported hundreds of
    // times. The remainder i % 4 takes the zones in turn, 75 calls for each.
    for (int i = 0; i < 300 && !HasFailure(); ++i)
        KostenVergleichen(moment(zufall),
                          std::max<std::int64_t>(1, std::llround(std::exp(groessenordnung(zufall)))), i % 4);
}

TEST(Kosten, TextNenntAbschnitteUndSumme) {
    ZeitzoneWaechter tz("Europe/Berlin");
    // Units of 13.5 s begin at 0, 13.5, 27, 40.5 and 54 seconds. The fifth began before 18:00 and
    // keeps its length, so the new period starts at 67.5 s, that is 18:00:07,5. From there units
    // of 21.5 s begin at 67.5, 89 and 110.5. Together 5 + 3 = 8 units at 12 pfennigs make 0,96 DM.
    const std::string text = KostenText(AnrufBerechnen(Lokal(1996, 7, 1, 17, 59), 120, Zone::Fern));
    // In the texts' own language, English (the German of de.po is checked on the program).
    EXPECT_EQ(text, "Call in the zone Fern, time zone Europe/Berlin\n"
                    "Start    : Monday, 01.07.1996 17:59:00 (UTC+02:00)\n"
                    "End      : Monday, 01.07.1996 18:01:00 (UTC+02:00)\n"
                    "Duration : 0:02:00 (120 seconds)\n"
                    "\n"
                    "from Monday, 01.07.1996 17:59:00    Nachmittagstarif  13,5 s/TE  5 TE\n"
                    "from Monday, 01.07.1996 18:00:07,5  Freizeittarif     21,5 s/TE  3 TE\n"
                    "\n"
                    "Total    : 8 TE = 0,96 DM\n");
    // Five units make 60 pfennigs, a sum whose last zero must be written: 0,60 and not 0,6.
    const std::string ortsgespraech = KostenText(AnrufBerechnen(Lokal(1996, 7, 1, 19, 0), 600, Zone::City));
    EXPECT_NE(ortsgespraech.find("Total    : 5 TE = 0,60 DM\n"), std::string::npos) << ortsgespraech;
    EXPECT_NE(ortsgespraech.find("(600 seconds)"), std::string::npos);
}

// The oracle's next change: the first full hour after the moment with another period.
std::int64_t OrakelSekundenBisWechsel(sys_seconds utc) {
    orakel::Berlin berlin;
    const int jetzt = berlin.Fuer(utc).tarifzeit;
    // The added second keeps a moment on the full hour from being its own change: from 18:00:00
    // the search begins at 19:00:00. Stepping by hours is enough because Berlin's changes fall on
    // full hours in the years this is used for.
    for (sys_seconds t = ceil<hours>(utc + seconds{1});; t += hours{1})
        if (berlin.Fuer(t).tarifzeit != jetzt) return (t - utc).count();
}

TEST(Textmodus, JsonHatZonenWechselZeitzoneUndVersatzWieDasOrakel) {
    ZeitzoneWaechter tz("Europe/Berlin");
    const orakel::Zonenliste& linien = orakel::Zonenlinien();
    std::mt19937_64 zufall(9);
    std::uniform_int_distribution<std::time_t> zufallsmoment(Lokal(1996, 1, 1), Lokal(2030, 1, 1));
    // The random moments are unlikely to hit the edges, so these are given: the last second before
    // the spring jump, the hour that occurs twice in autumn, and the last second of a year.
    std::vector<std::time_t> momente = {Lokal(1996, 12, 27, 10, 30), Lokal(1996, 3, 31, 1, 59, 59),
                                        Lokal(1996, 10, 27, 2, 30), Lokal(1996, 12, 31, 23, 59, 59)};
    momente.reserve(momente.size() + 200);
    for (int i = 0; i < 200; ++i) momente.push_back(zufallsmoment(zufall));
    const char* namen[] = {"City", "Region 50", "Region 200", "Fern"};
    for (std::time_t moment : momente) {
        SCOPED_TRACE(moment);
        const std::string text = Ausgabe([&](std::FILE* aus) { JsonAusgeben(moment, aus); });
        // An ordered_json keeps the keys as written. The plain json type sorts them, and the check
        // for the first key further down would then say nothing about the output.
        const auto j = nlohmann::ordered_json::parse(text);
        const sys_seconds utc{seconds{moment}};
        orakel::Berlin berlin;
        const auto e = berlin.Fuer(utc);
        // The period is the index into the oracle's table below, so a difference ends the test
        // before the wrong row is compared.
        ASSERT_EQ(j["tarifzeit"], e.tarifzeit);
        ASSERT_EQ(j["zonen"].size(), 4u);
        for (int z = 0; z < 4; ++z) {
            const orakel::Zonenlinie& l = linien[e.tarifzeit][z];
            const auto& zone = j["zonen"][z];
            EXPECT_EQ(zone["name"], namen[z]);
            // The oracle counts in whole milliseconds and pfennigs. Scaling and rounding the
            // parsed numbers avoids comparing doubles; the digits as written are checked
            // separately on the text.
            EXPECT_EQ(std::llround(zone["sekProTE"].get<double>() * 1000), l.msProTE);
            EXPECT_EQ(std::llround(zone["dmPro3Min"].get<double>() * 100), l.pfennigPro3Min);
            EXPECT_EQ(std::llround(zone["dmProStunde"].get<double>() * 100), l.pfennigProStunde);
            // The figures with the catalogue's digits.
            for (const std::string& figur :
                 {"\"sekProTE\":" + AlsJsonZahl(l.sek), "\"dmPro3Min\":" + AlsJsonZahl(l.dm3),
                  "\"dmProStunde\":" + AlsJsonZahl(l.dmStunde)})
                EXPECT_NE(text.find(figur), std::string::npos) << figur;
        }
        EXPECT_EQ(j["sekundenBisWechsel"], OrakelSekundenBisWechsel(utc));
        EXPECT_EQ(j["zeitzone"], "Europe/Berlin");
        const std::string iso = OrakelIso(utc);
        // The last six characters of the ISO text are the offset, for example "+01:00".
        EXPECT_EQ(j["utcOffset"], iso.substr(iso.size() - 6));
        // Every earlier key is still there, in its place.
        EXPECT_EQ(j.begin().key(), "tarifzeit");
        EXPECT_TRUE(j.contains("naechsterWechsel") && j.contains("naechsteTarifzeit") &&
                    j.contains("tarifZeilen"));
        // The expectations above do not end the test, so this stops after the first moment that
        // failed.
        if (HasFailure()) return;
    }
    {
        // An offset with a half hour, which OrakelIso cannot express, so the expected text is
        // written out.
        ZeitzoneWaechter andere("Asia/Kolkata");
        const auto j =
            nlohmann::json::parse(Ausgabe([](std::FILE* aus) { JsonAusgeben(Lokal(1996, 7, 1, 12), aus); }));
        EXPECT_EQ(j["zeitzone"], "Asia/Kolkata");
        EXPECT_EQ(j["utcOffset"], "+05:30");
    }
}

TEST(Textmodus, ErsteZeileNenntDieZeitzone) {
    ZeitzoneWaechter tz("America/New_York");
    const std::string text = Ausgabe([](std::FILE* aus) { TextAusgeben(Lokal(1996, 7, 1, 12), aus); });
    // New York is on daylight-saving time in July, hence four hours behind UTC and not five.
    EXPECT_EQ(text.substr(0, text.find('\n')), "Time zone: America/New_York (UTC-04:00)");
}

} // namespace

// A zone's own offset changes fall on any minute and second: Berlin left its mean time at
// 00:06:32 CET on Saturday 1 April 1893, Singapore jumped from 00:00 to 01:30 on 16 February 1942.
// The next change, the cost's unit lengths and the offset follow them.
TEST(Textmodus, WechselAbseitsDerVollenStunde) {
    ZeitzoneWaechter tz("Europe/Berlin");
    // Writes the JSON for a moment and parses it. The moment is captured by value, and TZ is read
    // when the lambda runs, so the same lambda serves for Singapore after the zone is changed
    // below.
    auto json = [](std::time_t moment) {
        return nlohmann::json::parse(Ausgabe([=](std::FILE* aus) { JsonAusgeben(moment, aus); }));
    };
    // The next second would be midnight in mean time, but the clocks then go forward by 6:32, the
    // difference between +00:53:28 and +01:00. So the change is one second away and yet carries
    // the time 00:06:32.
    const auto karfreitag = json(Lokal(1893, 3, 31, 23, 59, 59));
    EXPECT_EQ(karfreitag["naechsterWechsel"], "1893-04-01T00:06:32");
    EXPECT_EQ(karfreitag["sekundenBisWechsel"], 1);
    EXPECT_EQ(karfreitag["naechsteTarifzeit"], 7);
    EXPECT_EQ(karfreitag["utcOffset"], "+00:53:28");
    // 50 units of 36 s up to 00:06:32, then the weekend period's 30 s units.
    const Anruf anruf = AnrufBerechnen(Lokal(1893, 3, 31, 23, 30), 3600, Zone::Fern);
    // The half hour up to the change holds 1800 / 36 = 50 units. In the 1800 seconds after it
    // units of 30 s begin at 0, 30 and so on up to 1800, which are 61, because the unit that
    // begins at the very end of the call counts too. That gives 111 units, and 111 * 12 = 1332
    // pfennigs.
    EXPECT_EQ(anruf.einheiten, 111);
    EXPECT_EQ(anruf.pfennig, 1332);

    // Changes TZ without a second guard. Lokal must be called after this line, since it takes the
    // date in the zone that is set.
    ZeitzoneWaechter::Setzen("Asia/Singapore");
    const auto singapur = json(Lokal(1942, 2, 15, 23, 59, 59));
    EXPECT_EQ(singapur["naechsterWechsel"], "1942-02-16T01:30:00");
    EXPECT_EQ(singapur["naechsteTarifzeit"], 4);
}

// Offsets of a day and more are printed whole, as date prints them.
TEST(Textmodus, VersatzVonEinemTagUndMehr) {
    // In a POSIX zone the sign is turned round: "XXX-24:59:59" lies east of Greenwich and prints
    // with a plus. Seconds appear only where there are some, so "XXX+24" gives "-24:00".
    for (auto [tz, versatz] :
         {std::pair{"XXX-24:59:59", "+24:59:59"}, {"XXX+24", "-24:00"}, {"XXX-23:59:59", "+23:59:59"}}) {
        ZeitzoneWaechter waechter(tz);
        const auto j =
            nlohmann::json::parse(Ausgabe([](std::FILE* aus) { JsonAusgeben(Lokal(1996, 7, 1, 12), aus); }));
        EXPECT_EQ(j["utcOffset"], versatz) << tz;
    }
}
