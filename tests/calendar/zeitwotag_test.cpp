// Tests of the classification of a moment: date fields, German weekday, day type and tariff
// period, in pinned time zones, across holidays, the days after Christmas and daylight saving.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string_view>

#include "calendar/zeitwotag.h"
#include "common/zeitzone.h"

namespace {

struct Fall {
    int jahr, monat, tag, stunde, minute, sekunde;
    int tagart, tarifzeit;
};

// Local wall-clock moments and the pair (tagart, tarifzeit) each must give.
constexpr Fall faelle[] = {
    // Monday 1.7.1996: every bound of a working day, from both sides.
    {1996, 7, 1, 4, 59, 59, 1, 5},
    {1996, 7, 1, 5, 0, 0, 1, 1},
    {1996, 7, 1, 8, 59, 59, 1, 1},
    {1996, 7, 1, 9, 0, 0, 1, 2},
    {1996, 7, 1, 11, 59, 59, 1, 2},
    {1996, 7, 1, 12, 0, 0, 1, 3},
    {1996, 7, 1, 17, 59, 59, 1, 3},
    {1996, 7, 1, 18, 0, 0, 1, 1},
    {1996, 7, 1, 20, 59, 59, 1, 1},
    {1996, 7, 1, 21, 0, 0, 1, 4},
    {1996, 7, 1, 23, 59, 59, 1, 4},
    {1996, 7, 1, 0, 0, 0, 1, 4},
    {1996, 7, 1, 1, 59, 59, 1, 4},
    {1996, 7, 1, 2, 0, 0, 1, 5},
    // Saturday 6.7.1996, and a night that crosses from Sunday into Monday.
    {1996, 7, 6, 4, 59, 59, 2, 7},
    {1996, 7, 6, 5, 0, 0, 2, 6},
    {1996, 7, 6, 20, 59, 59, 2, 6},
    {1996, 7, 6, 21, 0, 0, 2, 7},
    {1996, 7, 7, 23, 30, 0, 2, 7},
    {1996, 7, 8, 0, 30, 0, 1, 4},
    // New Year's Day, a Wednesday, and the working day after it.
    {1997, 1, 1, 3, 0, 0, 3, 9},
    {1997, 1, 2, 3, 0, 0, 1, 5},
    // Christmas Eve and New Year's Eve 1996 are Tuesdays and holidays.
    {1996, 12, 24, 10, 0, 0, 3, 8},
    {1996, 12, 31, 10, 0, 0, 3, 8},
    {1996, 12, 24, 22, 0, 0, 3, 9},
    {1996, 12, 31, 22, 0, 0, 3, 9},
    {1996, 12, 24, 4, 59, 59, 3, 9},
    {1996, 12, 24, 5, 0, 0, 3, 8},
    {1996, 12, 24, 20, 59, 59, 3, 8},
    {1996, 12, 24, 21, 0, 0, 3, 9},
    // Friday 27.12.1996, a working day between the holidays, with its bounds.
    {1996, 12, 27, 1, 0, 0, 4, 12},
    {1996, 12, 27, 3, 0, 0, 4, 13},
    {1996, 12, 27, 7, 0, 0, 4, 10},
    {1996, 12, 27, 10, 30, 0, 4, 11},
    {1996, 12, 27, 17, 59, 59, 4, 11},
    {1996, 12, 27, 19, 0, 0, 4, 10},
    {1996, 12, 27, 22, 0, 0, 4, 12},
    {1996, 12, 27, 1, 59, 59, 4, 12},
    {1996, 12, 27, 2, 0, 0, 4, 13},
    {1996, 12, 27, 4, 59, 59, 4, 13},
    {1996, 12, 27, 5, 0, 0, 4, 10},
    {1996, 12, 27, 8, 59, 59, 4, 10},
    {1996, 12, 27, 9, 0, 0, 4, 11},
    {1996, 12, 27, 18, 0, 0, 4, 10},
    {1996, 12, 27, 20, 59, 59, 4, 10},
    {1996, 12, 27, 21, 0, 0, 4, 12},
    // The weekend between the holidays takes the holiday periods; Monday 30.12. is a working day.
    {1996, 12, 28, 10, 30, 0, 5, 8},
    {1996, 12, 28, 22, 0, 0, 5, 9},
    {1996, 12, 29, 10, 30, 0, 5, 8},
    {1996, 12, 29, 22, 0, 0, 5, 9},
    {1996, 12, 28, 4, 59, 59, 5, 9},
    {1996, 12, 28, 5, 0, 0, 5, 8},
    {1996, 12, 30, 10, 30, 0, 4, 11},
    // Movable holidays of 1996.
    {1996, 4, 5, 10, 0, 0, 3, 8},
    {1996, 5, 16, 10, 0, 0, 3, 8},
    {1996, 5, 27, 3, 0, 0, 3, 9},
    // May Day and Ascension Day on one date.
    {2008, 5, 1, 10, 0, 0, 3, 8},
    // A Thursday that is in neither list of holidays.
    {1996, 6, 6, 10, 0, 0, 1, 2},
};

void PaarPruefen(const Fall& f, const char* zone) {
    const ZeitStatus s = ZeitWoTag(Lokal(f.jahr, f.monat, f.tag, f.stunde, f.minute, f.sekunde));
    EXPECT_EQ(s.tagart, f.tagart) << zone << ' ' << f.tag << '.' << f.monat << '.' << f.jahr << ' '
                                  << f.stunde << ':' << f.minute << ':' << f.sekunde;
    EXPECT_EQ(s.tarifzeit, f.tarifzeit) << zone << ' ' << f.tag << '.' << f.monat << '.' << f.jahr << ' '
                                        << f.stunde << ':' << f.minute << ':' << f.sekunde;
}

// The classification follows the local wall clock, whatever the zone.
TEST(ZeitWoTag, BekanntePaareInBerlinUndUtc) {
    ZeitzoneWaechter tz("Europe/Berlin");
    for (const Fall& f : faelle) PaarPruefen(f, "Europe/Berlin");
    ZeitzoneWaechter::Setzen("UTC");
    for (const Fall& f : faelle) PaarPruefen(f, "UTC");
}

TEST(ZeitWoTag, JederWochentagMitDeutschemNamen) {
    ZeitzoneWaechter tz("Europe/Berlin");
    struct Tag {
        int tag;
        const char* kurz;
        const char* name;
    };
    // 1.7.1996 is a Monday; none of these days is a holiday.
    const Tag woche[] = {
        {1, "Mon", "Montag"},  {2, "Tue", "Dienstag"}, {3, "Wed", "Mittwoch"}, {4, "Thu", "Donnerstag"},
        {5, "Fri", "Freitag"}, {6, "Sat", "Samstag"},  {7, "Sun", "Sonntag"},
    };
    for (const Tag& t : woche) {
        const ZeitStatus s = ZeitWoTag(Lokal(1996, 7, t.tag, 12));
        EXPECT_STREQ(s.wotagKurz, t.kurz);
        EXPECT_STREQ(s.wotag, t.name);
        EXPECT_EQ(s.tagart, t.tag <= 5 ? 1 : 2) << t.name;
    }
}

struct Datum {
    int jahr, monat, tag;
};

// Every holiday makes the day a holiday on whatever weekday it falls; the days around the
// movable ones do not.
TEST(ZeitWoTag, FeiertageAnJedemWochentag) {
    ZeitzoneWaechter tz("Europe/Berlin");
    const Datum feiertage[] = {
        // The fixed holidays of 1996 and some of them at a weekend.
        {1996, 1, 1},
        {1996, 5, 1},
        {1996, 10, 3},
        {1996, 12, 24},
        {1996, 12, 25},
        {1996, 12, 26},
        {1996, 12, 31},
        {1995, 1, 1},
        {1998, 10, 3},
        {1999, 12, 25},
        {1999, 12, 26},
        {2000, 12, 31},
        // Good Friday, Easter Sunday and Monday, Ascension, Whit Sunday and Monday, 1996 and 2000.
        {1996, 4, 5},
        {1996, 4, 7},
        {1996, 4, 8},
        {1996, 5, 16},
        {1996, 5, 26},
        {1996, 5, 27},
        {2000, 4, 21},
        {2000, 4, 23},
        {2000, 4, 24},
        {2000, 6, 1},
        {2000, 6, 11},
        {2000, 6, 12},
    };
    for (const Datum& d : feiertage) {
        const ZeitStatus s = ZeitWoTag(Lokal(d.jahr, d.monat, d.tag, 12));
        EXPECT_EQ(s.tagart, 3) << d.tag << '.' << d.monat << '.' << d.jahr;
        EXPECT_EQ(s.tarifzeit, 8) << d.tag << '.' << d.monat << '.' << d.jahr;
    }
    struct Werktag {
        Datum d;
        int tagart;
    };
    const Werktag nachbarn[] = {
        {{1996, 4, 4}, 1},  {{1996, 4, 6}, 2},  {{1996, 4, 9}, 1}, {{1996, 5, 15}, 1}, {{1996, 5, 17}, 1},
        {{1996, 5, 25}, 2}, {{1996, 5, 28}, 1}, {{1996, 1, 2}, 1}, {{1996, 10, 2}, 1}, {{1996, 12, 23}, 1},
    };
    for (const Werktag& w : nachbarn) {
        const ZeitStatus s = ZeitWoTag(Lokal(w.d.jahr, w.d.monat, w.d.tag, 12));
        EXPECT_EQ(s.tagart, w.tagart) << w.d.tag << '.' << w.d.monat << '.' << w.d.jahr;
    }
}

// 27.12. to 30.12.: type 4 on a working day, type 5 at the weekend, over years in which each of
// the four days falls on both.
TEST(ZeitWoTag, TageZwischenDenFeiertagen) {
    ZeitzoneWaechter tz("Europe/Berlin");
    for (int jahr = 1996; jahr <= 2002; ++jahr) {
        for (int tag = 27; tag <= 30; ++tag) {
            using namespace std::chrono;
            const weekday wt{sys_days{year{jahr} / December / tag}};
            const bool wochenende = wt == Saturday || wt == Sunday;
            const ZeitStatus s = ZeitWoTag(Lokal(jahr, 12, tag, 12));
            EXPECT_EQ(s.tagart, wochenende ? 5 : 4) << tag << ".12." << jahr << ' ' << s.wotagKurz;
            EXPECT_EQ(s.tarifzeit, wochenende ? 8 : 11) << tag << ".12." << jahr;
        }
    }
}

TEST(ZeitWoTag, DerGanzeSatzUndDieArbeitskopie) {
    ZeitzoneWaechter tz("Europe/Berlin");
    const ZeitStatus s = ZeitWoTag(Lokal(1996, 4, 7, 14, 5, 9));
    EXPECT_EQ(s.tag, 7);
    EXPECT_EQ(s.monat, 4);
    EXPECT_EQ(s.jahr, 1996);
    EXPECT_STREQ(s.wotagKurz, "Sun");
    EXPECT_STREQ(s.wotag, "Sonntag");
    EXPECT_STREQ(s.datum, "07.04.1996");
    EXPECT_EQ(s.tagart, 3);
    EXPECT_EQ(s.tarifzeit, 8);

    // Classifying into a record of one's own fills that record; ZeitWoTag keeps nothing between
    // calls, so the same moment gives the same record again.
    ZeitStatus eigen{};
    const ZeitStatus anders = Klassifizieren(Lokal(1996, 7, 1, 10), eigen);
    EXPECT_STREQ(anders.datum, "01.07.1996");
    EXPECT_EQ(std::memcmp(&anders, &eigen, sizeof eigen), 0);
    const ZeitStatus nochmal = ZeitWoTag(Lokal(1996, 4, 7, 14, 5, 9));
    EXPECT_EQ(std::memcmp(&s, &nochmal, sizeof s), 0);

    // Classifying the broken-down time gives the same record and names the movable holiday.
    const std::time_t moment = Lokal(1996, 4, 7, 14, 5, 9);
    std::tm zeit{};
    localtime_r(&moment, &zeit);
    const Einordnung e = Einordnen(zeit);
    EXPECT_EQ(std::memcmp(&s, &e.status, sizeof s), 0);
    EXPECT_EQ(e.beweglicherFeiertag, 1) << "Easter Sunday";
}

// Moments given in UTC, so that they name the seconds around the changes of daylight saving.
std::time_t Utc(std::chrono::year_month_day datum, int stunde, int minute = 0, int sekunde = 0) {
    using namespace std::chrono;
    const sys_seconds zeit = sys_days{datum} + hours{stunde} + minutes{minute} + seconds{sekunde};
    return system_clock::to_time_t(zeit);
}

TEST(ZeitWoTag, SommerzeitNachDerOrtszeit) {
    using namespace std::chrono;
    ZeitzoneWaechter tz("Europe/Berlin");
    struct Moment {
        std::time_t zeit;
        const char* datum;
        int tagart, tarifzeit;
    };
    const Moment momente[] = {
        // Sunday 31.3.1996: 02:00 CET jumps to 03:00 CEST.
        {Utc(1996y / March / 31, 0, 59, 59), "31.03.1996", 2, 7},  // 01:59:59 CET
        {Utc(1996y / March / 31, 1), "31.03.1996", 2, 7},          // 03:00:00 CEST
        {Utc(1996y / March / 31, 2, 59, 59), "31.03.1996", 2, 7},  // 04:59:59 CEST
        {Utc(1996y / March / 31, 3), "31.03.1996", 2, 6},          // 05:00:00 CEST
        {Utc(1996y / March / 31, 18, 59, 59), "31.03.1996", 2, 6}, // 20:59:59 CEST
        {Utc(1996y / March / 31, 19), "31.03.1996", 2, 7},         // 21:00:00 CEST
        {Utc(1996y / March / 31, 21, 59, 59), "31.03.1996", 2, 7}, // 23:59:59 CEST
        {Utc(1996y / March / 31, 22), "01.04.1996", 1, 4},         // Monday 00:00:00 CEST
        // Sunday 27.10.1996: 03:00 CEST falls back to 02:00 CET; the hour from 02:00 comes twice.
        {Utc(1996y / October / 27, 0, 30), "27.10.1996", 2, 7},      // 02:30 CEST
        {Utc(1996y / October / 27, 1, 30), "27.10.1996", 2, 7},      // 02:30 CET
        {Utc(1996y / October / 27, 3, 59, 59), "27.10.1996", 2, 7},  // 04:59:59 CET
        {Utc(1996y / October / 27, 4), "27.10.1996", 2, 6},          // 05:00:00 CET
        {Utc(1996y / October / 27, 19, 59, 59), "27.10.1996", 2, 6}, // 20:59:59 CET
        {Utc(1996y / October / 27, 20), "27.10.1996", 2, 7},         // 21:00:00 CET
        {Utc(1996y / October / 26, 21, 59, 59), "26.10.1996", 2, 7}, // Saturday 23:59:59 CEST
        {Utc(1996y / October / 27, 23), "28.10.1996", 1, 4},         // Monday 00:00:00 CET
    };
    for (const Moment& m : momente) {
        const ZeitStatus s = ZeitWoTag(m.zeit);
        EXPECT_STREQ(s.datum, m.datum) << m.zeit;
        EXPECT_EQ(s.tagart, m.tagart) << m.zeit;
        EXPECT_EQ(s.tarifzeit, m.tarifzeit) << m.zeit;
    }
}

// Each call applies the TZ of the environment afresh, with no tzset by the caller.
TEST(ZeitWoTag, GeaenderteZeitzoneGiltBeimNaechstenAufruf) {
    using namespace std::chrono;
    ZeitzoneWaechter tz("UTC");
    const std::time_t moment = Utc(1996y / July / 1, 7, 30); // a Monday
    struct Zone {
        const char* tz;
        int tarifzeit;
    };
    const Zone zonen[] = {
        {"UTC", 1},              // 07:30
        {"Europe/Berlin", 2},    // 09:30
        {"America/New_York", 5}, // 03:30
        {"Asia/Tokyo", 3},       // 16:30
        {"UTC", 1},
    };
    for (const Zone& z : zonen) {
        ::setenv("TZ", z.tz, 1);
        const ZeitStatus s = ZeitWoTag(moment);
        EXPECT_EQ(s.tagart, 1) << z.tz;
        EXPECT_EQ(s.tarifzeit, z.tarifzeit) << z.tz;
    }
}

} // namespace
