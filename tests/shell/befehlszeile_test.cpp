// The command line: reading local times and options, and the one-line errors for bad input.
#include <gtest/gtest.h>

#include <vector>

#include "aufrufe.h"
#include "basis/meldung.h"
#include "common/zeitzone.h"
#include "shell/befehlszeile.h"
#include "shell/ortszeit.h"

namespace {

// One text for ZeitLesen with the expected verdict. fehlerteil matters only when gueltig is false;
// the valid rows leave it empty.
struct Zeitfall {
    const char* text;
    bool gueltig;
    const char* fehlerteil; // a part of the error message that names the problem
};

// GoogleTest finds this by argument-dependent lookup and uses it to show the parameter in its
// messages; without it a failing row would appear as raw bytes.
void PrintTo(const Zeitfall& f, std::ostream* os) { *os << '"' << f.text << '"'; }

class ZeitLesenTest : public ::testing::TestWithParam<Zeitfall> {};

TEST_P(ZeitLesenTest, LiestOderNenntDasProblem) {
    // The zone is part of the cases: Berlin skips 02:30 on 2024-03-31 and has it twice on
    // 2024-10-27, and one expected error names the zone.
    ZeitzoneWaechter tz("Europe/Berlin");
    const Zeitfall& f = GetParam();
    std::time_t t = 0;
    std::string fehler;
    EXPECT_EQ(ZeitLesen(f.text, t, fehler), f.gueltig) << f.text << ": " << fehler;
    // Only a part of the message is compared, so its wording may change around the words that name
    // the problem.
    if (!f.gueltig) {
        EXPECT_NE(fehler.find(f.fehlerteil), std::string::npos) << fehler;
    }
}

// The rows sit at the edges of the rules. 2000 is a leap year since 400 divides it, 1900 is not;
// years run from 1583 to 9999; every field has a fixed width, so "1996-1-1" and a year of five
// digits are no times. A wrong form, an impossible day, an impossible time of day, a year out of
// range and a skipped hour each have their own message.
INSTANTIATE_TEST_SUITE_P(
    Faelle, ZeitLesenTest,
    ::testing::Values(
        Zeitfall{"1996-12-27 10:30", true, ""}, Zeitfall{"1996-12-27T10:30:59", true, ""},
        Zeitfall{"2000-02-29 00:00", true, ""}, Zeitfall{"1583-01-01 00:00", true, ""},
        Zeitfall{"9999-12-31 23:59:59", true, ""},
        // the repeated hour of the autumn change exists (twice)
        Zeitfall{"2024-10-27 02:30", true, ""}, Zeitfall{"1997-02-29 10:00", false, "no day 29.02.1997"},
        Zeitfall{"1900-02-29 10:00", false, "no day"}, Zeitfall{"1996-04-31 10:00", false, "no day"},
        Zeitfall{"1996-13-01 10:00", false, "no day"}, Zeitfall{"1996-00-10 10:00", false, "no day"},
        Zeitfall{"1996-01-00 10:00", false, "no day"}, Zeitfall{"1996-01-01 24:00", false, "no time of day"},
        Zeitfall{"1996-01-01 10:60", false, "no time of day"},
        Zeitfall{"1996-01-01 10:00:60", false, "no time of day"},
        Zeitfall{"1582-12-31 10:00", false, "out of range"},
        Zeitfall{"2024-03-31 02:30", false, "does not exist in time zone Europe/Berlin"},
        Zeitfall{"", false, "not a time"}, Zeitfall{"1996-1-1 10:00", false, "not a time"},
        Zeitfall{"1996-01-01", false, "not a time"}, Zeitfall{"1996-01-01 10", false, "not a time"},
        Zeitfall{"1996-01-01 10:00:", false, "not a time"},
        Zeitfall{"1996-01-01 10:00 ", false, "not a time"}, Zeitfall{"1996-01-01_10:00", false, "not a time"},
        Zeitfall{"+996-01-01 10:00", false, "not a time"},
        Zeitfall{"10996-01-01 10:00", false, "not a time"}));

TEST(ZeitLesen, GibtDenLokalenMomentInDerZeitzone) {
    std::time_t t = 0;
    std::string fehler;
    {
        ZeitzoneWaechter tz("UTC");
        ASSERT_TRUE(ZeitLesen("1996-12-27 10:30", t, fehler));
        EXPECT_EQ(t, 851682600);
    }
    {
        ZeitzoneWaechter tz("Europe/Berlin");
        ASSERT_TRUE(ZeitLesen("1996-12-27 10:30", t, fehler));
        // Berlin is an hour ahead of UTC in winter, so the same wall time comes 3600 seconds
        // earlier there.
        EXPECT_EQ(t, 851682600 - 3600);
    }
}

// A local hour that occurs twice is read as mktime and date -d read it; an offset after the time
// names the moment exactly. Each row: the zone, the text, the moment as the clock shows it.
TEST(ZeitLesen, DoppelteStundeUndAusdruecklicherVersatz) {
    struct Fall {
        const char* zone;
        const char* text;
        const char* iso; // "" where the text is refused
    };
    // An offset fixes the moment, and the zone then only decides how it is shown: 12:00+05:30 is
    // 06:30 UTC and thus 08:30 in Berlin's summer. In the skipped hour, 02:30+01:00 is 01:30 UTC,
    // shown as 03:30+02:00. The range of years applies to the local date after this conversion, so
    // 00:30+05:00 on 1583-01-01 is refused because Berlin still has the evening before.
    const Fall faelle[] = {
        {"Europe/Berlin", "1996-10-27 02:30", "1996-10-27T02:30:00+01:00"}, // the later one
        {"Europe/Berlin", "1996-10-27 02:30+02:00", "1996-10-27T02:30:00+02:00"},
        {"Europe/Berlin", "1996-10-27 02:30+01:00", "1996-10-27T02:30:00+01:00"},
        {"Europe/Berlin", "1996-10-27T02:30:15+02:00", "1996-10-27T02:30:15+02:00"},
        {"America/New_York", "1996-10-27 01:30", "1996-10-27T01:30:00-04:00"}, // the earlier one
        {"America/New_York", "1996-10-27 01:30-05:00", "1996-10-27T01:30:00-05:00"},
        {"Europe/Berlin", "1996-07-01 12:00Z", "1996-07-01T14:00:00+02:00"},
        {"Europe/Berlin", "1996-07-01 12:00+05:30", "1996-07-01T08:30:00+02:00"},
        {"Europe/Berlin", "1893-03-31 23:59:59+00:53:28", "1893-03-31T23:59:59+00:53:28"},
        // an offset names a moment even in the hour a change skips
        {"Europe/Berlin", "1996-03-31 02:30+01:00", "1996-03-31T03:30:00+02:00"},
        {"Europe/Berlin", "1996-10-27 02:30+2:00", ""},
        {"Europe/Berlin", "1996-10-27 02:30+0200", ""},
        {"Europe/Berlin", "1996-10-27 02:30 +02:00", ""},
        {"Europe/Berlin", "1996-10-27 02:30+25:00", ""},
        {"Europe/Berlin", "1996-10-27 02:30+02:60", ""},
        {"Europe/Berlin", "1996-10-27 02:30+02:00x", ""},
        {"Europe/Berlin", "1996-10-27 02:30z", ""},
        {"Europe/Berlin", "1583-01-01 00:30+05:00", ""}, // 31.12.1582 in Berlin
        {"Europe/Berlin", "9999-12-31 23:30-05:00", ""}, // 1.1.10000 in Berlin
    };
    for (const Fall& f : faelle) {
        ZeitzoneWaechter tz(f.zone);
        std::time_t t = 0;
        std::string fehler;
        const bool gelesen = ZeitLesen(f.text, t, fehler);
        // An empty iso marks a row that must be refused, so this one comparison covers both kinds
        // of row.
        EXPECT_EQ(gelesen, *f.iso != '\0') << f.zone << " " << f.text << ": " << fehler;
        if (gelesen) {
            EXPECT_EQ(IsoZeit(t), f.iso) << f.zone << " " << f.text;
        }
        EXPECT_EQ(fehler.find('\n'), std::string::npos);
    }
}

TEST(Befehlszeile, OptionenUndWerte) {
    ZeitzoneWaechter tz("UTC");
    Optionen o;
    std::string fehler;
    // Both ways of giving a value are mixed here: as the next word, and after an equals sign.
    ASSERT_TRUE(Lesen({"--print", "--at", "1996-12-27 10:30", "--layout=768", "--scale", "2"}, o, fehler))
        << fehler;
    EXPECT_EQ(o.modus, Modus::Text);
    EXPECT_TRUE(o.zeitGegeben);
    EXPECT_EQ(o.zeit, 851682600);
    EXPECT_EQ(o.layout, 768);
    EXPECT_EQ(o.skala, 2);

    // No arguments at all is valid and means the window, with no time given.
    Optionen leer;
    ASSERT_TRUE(Lesen({}, leer, fehler));
    EXPECT_EQ(leer.modus, Modus::Fenster);
    EXPECT_FALSE(leer.zeitGegeben);

    Optionen foto;
    ASSERT_TRUE(Lesen({"--screenshot", "aus.png"}, foto, fehler));
    EXPECT_EQ(foto.modus, Modus::Bildschirmfoto);
    EXPECT_EQ(foto.fotoDatei, "aus.png");

    Optionen hilfe;
    // Help wins over a mode given before it, whereas two modes such as --print and --json exclude
    // each other, as the error cases below show.
    ASSERT_TRUE(Lesen({"--json", "-h"}, hilfe, fehler));
    EXPECT_EQ(hilfe.modus, Modus::Hilfe);
}

TEST(Befehlszeile, FehlerSindEineZeileMitDemGrund) {
    struct Fall {
        std::vector<std::string> worte;
        const char* fehlerteil;
    };
    // Besides unknown options and missing values, the rows hold number texts that lenient parsers
    // accept: blanks, signs, a leading zero, trailing characters. The number of twenty digits does
    // not fit into 64 bits and must be refused, not wrapped into the range.
    const Fall faelle[] = {
        {{"--bunt"}, "unknown option --bunt"},
        {{"-x"}, "unknown option -x"},
        {{"--at"}, "--at needs a value"},
        {{"--print=ja"}, "option --print takes no value"},
        {{"--json=1"}, "option --json takes no value"},
        {{"--print", "--json"}, "only one of"},
        {{"--screenshot", "a.png", "--print"}, "only one of"},
        {{"--screenshot", ""}, "file name is empty"},
        {{"--layout", "500"}, "480, 600, 768, 1024"},
        {{"--layout", "768x"}, "480, 600, 768, 1024"},
        {{"--scale", "5"}, "1 to 4"},
        {{"--scale", ""}, "1 to 4"},
        // Numbers are plain decimal digits: no sign, no blanks, no leading zero.
        {{"--layout", " 768"}, "480, 600, 768, 1024"},
        {{"--layout", "768 "}, "480, 600, 768, 1024"},
        {{"--layout", "+768"}, "480, 600, 768, 1024"},
        {{"--layout", "0768"}, "480, 600, 768, 1024"},
        {{"--layout", "\t768"}, "480, 600, 768, 1024"},
        {{"--scale", " 2"}, "1 to 4"},
        {{"--scale", "+2"}, "1 to 4"},
        {{"--scale", "02"}, "1 to 4"},
        {{"--scale", "-0"}, "1 to 4"},
        {{"--scale", "2.0"}, "1 to 4"},
        {{"--scale", "99999999999999999999"}, "1 to 4"},
        {{"--at", "gestern"}, "--at: \"gestern\" is not a time"},
        {{"uebrig"}, "unexpected argument \"uebrig\""},
    };
    for (const Fall& f : faelle) {
        // Fresh for every row, so that a mode or an error left by one row cannot influence the
        // next.
        Optionen o;
        std::string fehler;
        EXPECT_FALSE(Lesen(f.worte, o, fehler)) << f.worte[0];
        EXPECT_NE(fehler.find(f.fehlerteil), std::string::npos) << fehler;
        EXPECT_EQ(fehler.find('\n'), std::string::npos) << fehler;
    }
}

// Error lines repeat a value to at most 60 characters: a 100 KB argument makes no 100 KB line.
TEST(Befehlszeile, LangeWerteWerdenGekuerzt) {
    const std::string lang(100000, '7');
    // The five places where an error repeats what was typed: the values of three options, the name
    // of an unknown option and a stray argument. Each must shorten it by itself.
    for (const std::vector<std::string>& worte : std::vector<std::vector<std::string>>{
             {"--at", lang}, {"--layout", lang}, {"--scale", lang}, {"--" + lang}, {lang}}) {
        Optionen o;
        std::string fehler;
        EXPECT_FALSE(Lesen(worte, o, fehler));
        // Bytes, not characters: sixty digits, the three bytes of the ellipsis and the fixed words
        // around them fit well below 160.
        EXPECT_LT(fehler.size(), 160u) << fehler.substr(0, 200);
        // The sevens must run right up to the ellipsis, which shows that the value was cut and not
        // left out.
        EXPECT_NE(fehler.find("7777777\xE2\x80\xA6"), std::string::npos) << fehler.substr(0, 200);
    }
}

TEST(Meldung, KuerztAufSechzigZeichenOhneEinZeichenZuZerschneiden) {
    EXPECT_EQ(Gekuerzt(""), "");
    // Sixty characters are the limit and stay whole. The ellipsis comes on top of the sixty and is
    // not counted among them.
    EXPECT_EQ(Gekuerzt(std::string(60, 'a')), std::string(60, 'a'));
    EXPECT_EQ(Gekuerzt(std::string(61, 'a')), std::string(60, 'a') + "\xE2\x80\xA6");
    // Sixty characters of two bytes each are not cut; one more is, between two characters.
    std::string umlaute;
    for (int i = 0; i < 60; ++i) umlaute += "\xC3\xBC";
    EXPECT_EQ(Gekuerzt(umlaute), umlaute);
    EXPECT_EQ(Gekuerzt(umlaute + "x"), umlaute + "\xE2\x80\xA6");
    // The leading a moves every ü to an odd byte. Sixty characters are now the a and 59 umlauts,
    // hence 118 bytes; cutting at a fixed even number of bytes would split an umlaut.
    EXPECT_EQ(Gekuerzt("a" + umlaute), "a" + umlaute.substr(0, 118) + "\xE2\x80\xA6");
    EXPECT_EQ(Zitiert("wert"), "\"wert\"");
}

// A value cannot steer the terminal or break the line: control characters (C0, DEL, C1) and
// bytes that are no UTF-8 come escaped, each counted as one character of the sixty.
TEST(Meldung, ZeigtSteuerzeichenMaskiert) {
    struct Fall {
        std::string wert, gezeigt;
    };
    for (const Fall& f : std::vector<Fall>{
             {"a\nb", "a\\nb"},
             {"\x1b[31mrot\x1b[0m", "\\x1B[31mrot\\x1B[0m"},
             {"tab\there\r", "tab\\there\\r"},
             {"del\x7f", "del\\x7F"},
             {"csi\xc2\x9b"
              "2J",
              "csi\\u009B2J"},
             {"kaputt\xff\xc3", "kaputt\\xFF\\xC3"},
             {"\xc3\xbc\xe2\x82\xac", "\xc3\xbc\xe2\x82\xac"},
             {std::string("nul\0x", 5), "nul\\x00x"},
         })
        EXPECT_EQ(Gekuerzt(f.wert), f.gezeigt) << f.gezeigt;
    // The limit counts characters of the value and not of its display: sixty escapes are kept
    // although they print as 240 characters.
    const std::string escapes(100, '\x1b');
    std::string erwartet;
    for (int i = 0; i < 60; ++i) erwartet += "\\x1B";
    EXPECT_EQ(Gekuerzt(escapes), erwartet + "\xE2\x80\xA6");
}

} // namespace
