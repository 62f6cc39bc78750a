// The week overview's plan against the independent tariff oracle: every day's stretches cover
// it from midnight to midnight, change exactly where the oracle's period changes, and name the
// day as the oracle does; in weeks with Easter, Christmas, New Year and both daylight-saving
// changes, and in a sweep over years.
#include <gtest/gtest.h>

#include <string>

#include "basis/textkatalog.h"
#include "common/tariforakel.h"
#include "common/zeitzone.h"
#include "tarif/wochenplan.h"

namespace {

using namespace std::chrono;

std::string Name(const Plantag& tag) { return tag.status.datum; }

// Checks a week against the oracle minute by minute; returns "" or the first disagreement.
std::string Pruefen(const Wochenplan& plan, sys_days montag) {
    // The oracle computes for Berlin only, so the caller must have set that zone before it built
    // the plan. Every day must also begin in hour 0, so weeks with a skipped midnight or a skipped
    // date need tests of their own.
    orakel::Berlin berlin;
    for (int i = 0; i < 7; ++i) {
        const Plantag& tag = plan.tage[i];
        const sys_days datum = montag + days{i};
        const year_month_day ymd{datum};
        // The expected date is pure calendar arithmetic from montag, with no time zone involved,
        // so a day lost or doubled at a clock change shows up here.
        if (tag.status.tag != unsigned{ymd.day()} || tag.status.monat != unsigned{ymd.month()} ||
            tag.status.jahr != int{ymd.year()})
            return "day " + std::to_string(i) + " is " + Name(tag);
        const orakel::Berlin::Erwartung anfang = berlin.Fuer(sys_seconds{seconds{tag.beginn}});
        const orakel::Tageserwartung erwartet = *anfang.tag; // the oracle reuses its record
        if (anfang.stunde != 0 || std::string(erwartet.datum) != tag.status.datum)
            return Name(tag) + ": does not begin at midnight";
        if (std::string(tag.tagArtText) != KatalogTextSicht(erwartet.tagArtTextId))
            return Name(tag) + ": named " + tag.tagArtText;
        // Hour 0 alone would also accept a start at 00:30. Only when the second before beginn
        // carries another date is beginn the day's first second.
        if (berlin.Fuer(sys_seconds{seconds{tag.beginn - 1}}).tag->datum == std::string(tag.status.datum))
            return Name(tag) + ": begins after midnight";
        // Sunday has no successor among the seven, so its end is checked only through its last
        // stretch and the samples taken from it.
        if (i < 6 && tag.ende != plan.tage[i + 1].beginn) return Name(tag) + ": gap to the next day";
        // The count is tested first, because an empty day would otherwise be read at index -1.
        if (tag.streckenAnzahl < 1 || tag.strecken[0].von != tag.beginn ||
            tag.strecken[tag.streckenAnzahl - 1].bis != tag.ende)
            return Name(tag) + ": stretches do not span the day";
        for (int k = 0; k < tag.streckenAnzahl; ++k) {
            const Tagesstrecke& s = tag.strecken[k];
            if (s.von >= s.bis) return Name(tag) + ": empty stretch";
            // Neighbouring stretches must touch and must differ in period, so one period split
            // into two stretches fails just as a gap does.
            if (k > 0 && (s.von != tag.strecken[k - 1].bis || s.tarifzeit == tag.strecken[k - 1].tarifzeit))
                return Name(tag) + ": stretch " + std::to_string(k) + " does not follow a change";
            // The half-open range is sampled from its own first second. With tariff changes on
            // full minutes, a boundary set too early fails at the next stretch's first sample, and
            // one set too late fails at this stretch's sample on the true boundary.
            for (std::time_t t = s.von; t < s.bis; t += 60) {
                if (berlin.Fuer(sys_seconds{seconds{t}}).tarifzeit != s.tarifzeit)
                    return Name(tag) + ": period " + std::to_string(s.tarifzeit) + " at " +
                           std::to_string(t - s.von) + " s into stretch " + std::to_string(k);
            }
        }
    }
    return "";
}

sys_days Montag(int jahr, int monat, int tag) {
    const sys_days d{year{jahr} / monat / tag};
    // The difference of two weekdays wraps round to 0 to 6 days, so the result is never after d.
    // Wednesday 3.4.1996 goes back 2 days to 1.4., and a Sunday goes back 6.
    return d - (weekday{d} - Monday);
}

TEST(Wochenplan, WochenMitFeiertagenUndZeitumstellungenWieDasOrakel) {
    ZeitzoneWaechter tz("Europe/Berlin");
    const struct {
        int jahr, monat, tag;
        const char* was;
    } wochen[] = {
        {1996, 4, 3, "Good Friday"},          {1996, 4, 10, "Easter Monday"},
        {1996, 3, 27, "summer time begins"},  {1996, 10, 23, "summer time ends"},
        {1996, 12, 25, "24.-29.12."},         {1996, 12, 31, "30.12.-5.1."},
        {2008, 4, 30, "Ascension on 1 May"},  {2000, 4, 19, "Easter in April"},
        {2021, 3, 28, "summer time, Sunday"}, {2025, 12, 24, "Christmas on a Wednesday"},
    };
    for (const auto& w : wochen) {
        // The listed day is just the moment to look up from; the whole week around it is checked.
        // Wednesday 27.3.1996, for example, stands for the week whose Sunday, 31.3., has the clock
        // change.
        const sys_days montag = Montag(w.jahr, w.monat, w.tag);
        const Wochenplan plan = WochenplanBerechnen(Lokal(w.jahr, w.monat, w.tag, 13));
        EXPECT_EQ(Pruefen(plan, montag), "") << w.was;
    }
}

TEST(Wochenplan, JedeWocheEinigerJahreWieDasOrakel) {
    ZeitzoneWaechter tz("Europe/Berlin");
    for (int jahr : {1996, 1997, 2011, 2038}) {
        // The first week is the one containing 1 January, so it can begin in the old year: for
        // 1997 it starts on Monday 30.12.1996. The last week can likewise run into the next year.
        for (sys_days montag = Montag(jahr, 1, 1); montag < sys_days{year{jahr + 1} / 1 / 1};
             montag += weeks{1}) {
            // Looked up from a Sunday evening, a week later by stepping back, too.
            const std::time_t sonntag = sys_seconds{montag + days{6}}.time_since_epoch().count() + 20L * 3600;
            // 20:00 UTC is 21:00 or 22:00 in Berlin, still Sunday, so the plan has to reach back
            // to the Monday six days earlier and not on to the next one.
            const Wochenplan plan = WochenplanBerechnen(sonntag);
            ASSERT_EQ(Pruefen(plan, montag), "") << montag.time_since_epoch().count();
            // A clock change between the two Sundays moves the local time by an hour, but it stays
            // Sunday evening, so one week back must give the same Monday.
            const Wochenplan zurueck = WochenplanBerechnen(sonntag + 7L * 86400, -1);
            ASSERT_EQ(zurueck.tage[0].beginn, plan.tage[0].beginn);
        }
    }
}

TEST(Wochenplan, UmstellungstageInOrtszeitBis2400) {
    ZeitzoneWaechter tz("Europe/Berlin");
    // The day alone selects the case: 31 means 31.3. and 27 means 27.10.1996, both Sundays and
    // therefore column 6.
    for (const int tag : {31, 27}) {
        const int monat = tag == 31 ? 3 : 10;
        const Wochenplan plan = WochenplanBerechnen(Lokal(1996, monat, tag, 12));
        const Plantag& sonntag = plan.tage[6];
        ASSERT_EQ(sonntag.status.tag, tag);
        EXPECT_EQ(sonntag.ende - sonntag.beginn, monat == 3 ? 23 * 3600 : 25 * 3600);
        std::string zeiten;
        for (int k = 0; k < sonntag.streckenAnzahl; ++k) {
            char von[kUhrzeitTextGroesse], bis[kUhrzeitTextGroesse];
            UhrzeitText(sonntag.strecken[k].von, sonntag, von);
            UhrzeitText(sonntag.strecken[k].bis, sonntag, bis);
            zeiten += std::string(von) + "-" + bis + " ";
        }
        // The texts are the same on both days although their lengths differ. The day is passed
        // along with the moment, and its end reads 24:00 instead of the next day's 00:00.
        EXPECT_EQ(zeiten, "00:00-05:00 05:00-21:00 21:00-24:00 ");
        // The hour skipped or repeated lies before 05:00, so the first stretch alone absorbs it: 4
        // hours in March, 6 in October.
        EXPECT_EQ(sonntag.strecken[0].bis - sonntag.strecken[0].von, monat == 3 ? 4 * 3600 : 6 * 3600);
    }
}

TEST(Wochenplan, OhneMitternachtBeginntDerTagMitSeinerErstenSekunde) {
    // Sao Paulo began summer time at midnight: 4.11.2018 began at 01:00.
    ZeitzoneWaechter tz("America/Sao_Paulo");
    const Wochenplan plan = WochenplanBerechnen(Lokal(2018, 11, 4, 12));
    const Plantag& sonntag = plan.tage[6];
    ASSERT_EQ(sonntag.status.tag, 4);
    char von[kUhrzeitTextGroesse];
    UhrzeitText(sonntag.beginn, sonntag, von);
    EXPECT_STREQ(von, "01:00");
    // With no 00:00 on Sunday, Saturday's end and Sunday's 01:00 are the same instant. Sunday then
    // lasts from 01:00 to 24:00, which is 23 hours.
    EXPECT_EQ(plan.tage[5].ende, sonntag.beginn);
    EXPECT_EQ(sonntag.ende - sonntag.beginn, 23 * 3600);
}

TEST(Wochenplan, EinTagAbseitsDerMinuteZeigtSeineSekundeAbgeschnitten) {
    // Berlin left its mean time at 00:06:32 CET on Saturday 1 April 1893.
    ZeitzoneWaechter tz("Europe/Berlin");
    const Wochenplan plan = WochenplanBerechnen(Lokal(1893, 3, 31, 12));
    const Plantag& samstag = plan.tage[5];
    ASSERT_STREQ(samstag.status.datum, "01.04.1893");
    EXPECT_EQ(samstag.beginn, Lokal(1893, 4, 1, 0, 6, 32));
    EXPECT_EQ(plan.tage[4].ende, samstag.beginn);
    char von[kUhrzeitTextGroesse];
    UhrzeitText(samstag.strecken[0].von, samstag, von);
    EXPECT_STREQ(von, "00:06:32");
    // 27 seconds after 00:06:32 is 00:06:59, the last second before a new minute, where rounding
    // would give 00:07.
    UhrzeitText(samstag.beginn + 27, samstag, von);
    EXPECT_STREQ(von, "00:06:59") << "cut, not rounded";
    // Seconds appear only for a moment off the full minute; the change at 05:00 is written without
    // them.
    UhrzeitText(samstag.strecken[1].von, samstag, von);
    EXPECT_STREQ(von, "05:00");
}

TEST(Wochenplan, EinUebersprungenesDatumBehaeltSeineSpalteOhneStrecken) {
    // Samoa went from Thursday 29 to Saturday 31 December 2011.
    ZeitzoneWaechter tz("Pacific/Apia");
    const Wochenplan plan = WochenplanBerechnen(Lokal(2011, 12, 29, 12));
    const char* daten[] = {"26.12.2011", "27.12.2011", "28.12.2011", "29.12.2011",
                           "30.12.2011", "31.12.2011", "01.01.2012"};
    const char* namen[] = {"Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag", "Samstag", "Sonntag"};
    for (int i = 0; i < 7; ++i) {
        const Plantag& tag = plan.tage[i];
        EXPECT_STREQ(tag.status.datum, daten[i]);
        EXPECT_STREQ(tag.status.wotag, namen[i]);
        // Comparing two truth values checks both directions: Friday must have no stretches, and
        // every other day must have some.
        EXPECT_EQ(tag.streckenAnzahl == 0, i == 4) << daten[i];
        EXPECT_EQ(tag.beginn == tag.ende, i == 4) << daten[i];
    }
    // The skipped Friday takes up no time, so Thursday ends at the instant Saturday begins.
    EXPECT_EQ(plan.tage[3].ende, plan.tage[5].beginn);
    // The skipped day is still classified by its date: 30.12.2011 is a Friday between the
    // holidays, although no moment of it existed.
    EXPECT_EQ(plan.tage[4].status.tagart, TAGART_ZWISCHEN_WERKTAG);
}

TEST(Wochenplan, BlaetternEndetBeiDenWochenDesErstenUndLetztenKalendertags) {
    ZeitzoneWaechter tz("Europe/Berlin");
    // 31.12.9999 is a Friday; 1.1.1583 a Saturday, in the week from Monday 27.12.1582.
    const std::time_t ende = Lokal(9999, 12, 30, 12), anfang = Lokal(1583, 1, 3, 12);
    // The result is the step actually possible, cut at the range's ends. The week of 30.12.9999
    // already holds the last day, so any step forward becomes 0, while a step back stays whole.
    EXPECT_EQ(WochenImBereich(ende, 0), 0);
    EXPECT_EQ(WochenImBereich(ende, 1), 0);
    EXPECT_EQ(WochenImBereich(ende, 500), 0);
    EXPECT_EQ(WochenImBereich(ende, -1), -1);
    // 3.1.1583 is a Monday, so the week before it still contains 1.1.1583 and can be reached.
    // Anything further back is cut to -1.
    EXPECT_EQ(WochenImBereich(anfang, -1), -1);
    EXPECT_EQ(WochenImBereich(anfang, -2), -1);
    EXPECT_EQ(WochenImBereich(anfang, -100000), -1);
    EXPECT_EQ(WochenImBereich(anfang, 3), 3);
    // The days of those weeks beyond the range keep their columns, with no stretches.
    const Wochenplan letzte = WochenplanBerechnen(ende);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(letzte.tage[i].streckenAnzahl == 0, i >= 5) << i;
    EXPECT_STREQ(letzte.tage[4].status.datum, "31.12.9999");
    EXPECT_STREQ(letzte.tage[5].tagArtText, "") << "1.1.10000 has no tariff";
    const Wochenplan erste = WochenplanBerechnen(anfang, -1);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(erste.tage[i].streckenAnzahl == 0, i < 5) << i;
    EXPECT_STREQ(erste.tage[0].status.datum, "27.12.1582");
    EXPECT_STREQ(erste.tage[5].status.datum, "01.01.1583");
}

// Lengths are in half-seconds per unit and fall from step to step, since a longer unit makes a
// cheaper minute. City's 480 is thus 240 s, its lowest price.
TEST(Wochenplan, PreisstufenBeginnenBeiDerGuenstigstenMinute) {
    const struct {
        Zone zone;
        std::vector<std::int32_t> halbe;
    } faelle[] = {
        {Zone::City, {480, 300, 180}},
        {Zone::Region50, {240, 120, 90, 72, 60, 52}},
        {Zone::Region200, {240, 72, 45, 28, 26}},
        {Zone::Fern, {240, 72, 60, 43, 27, 24}},
    };
    for (const auto& f : faelle) {
        const Preisstufen p = PreisstufenVon(f.zone);
        EXPECT_EQ(std::vector<std::int32_t>(p.halbeProTE, p.halbeProTE + p.anzahl), f.halbe)
            << ZonenName(f.zone);
        // Each of the 13 periods must map to the step holding its own unit length. Periods with
        // equal lengths share a step, which is why City needs only three.
        for (std::uint8_t tz = 1; tz <= 13; ++tz)
            EXPECT_EQ(p.halbeProTE[PreisstufeVon(f.zone, tz)], ZonenZahlen(tz, f.zone).halbeSekundenProTE);
    }
    // 0,12 DM per unit: 240 s is 0,030 DM a minute, 21,5 s 0,335 (0,3349 rounded), 12 s 0,600.
    EXPECT_EQ(ZehntelpfennigProMinute(480), 30);
    EXPECT_EQ(ZehntelpfennigProMinute(43), 335);
    EXPECT_EQ(ZehntelpfennigProMinute(24), 600);
    // 52 half-seconds are 26 s, and 120 tenths of a pfennig * 60 / 26 is 276.9, rounded up to 277.
    EXPECT_EQ(ZehntelpfennigProMinute(52), 277);
}

} // namespace
