// The clock's windows as a screen reader sees them, on the headless host: the tree of the clock,
// the meter and the week overview at a fixed moment, the live values moving on, and the change of
// period said politely while the time is not.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/deutsch.h"
#include "common/zugangszeilen.h"
#include "shell/fenster.h"
#include "shell/woche.h"
#include "shell/zaehler.h"
#include "uhrfenster.h"

namespace {

// Turns the accessibility tree of a window into lines of text and compares them with literal
// lists, so a change of order, wording or state shows up as a difference. Zeilen fetches the
// reconciled tree and writes out the part under one frame. The fixture opens the clock at a fixed
// local moment, and the tests for the meter and the week open their own window beside it and pump
// messages before they read. The test of the passing time also collects the tree's events after
// each step, because the final lines can't show what was announced on the way.
std::vector<std::string> Zeilen(HWND rahmen) { return ZugangsZeilen(ZugangsbaumAbgeglichen(), rahmen); }

class Vorlesen : public ::testing::Test {
protected:
    // Members are built in the order of declaration, so the language and the time zone are in
    // place before uhr is constructed and Lokal works out its moment. Keep uhr last.
    Deutsch deutsch; // the windows' German words
    ZeitzoneWaechter tz{"Europe/Berlin"};
    // Monday 1.7.1996, two seconds before the Freizeittarif begins at 18:00.
    Uhrfenster uhr{768, Lokal(1996, 7, 1, 17, 59, 58)};
};

TEST_F(Vorlesen, DieUhr) {
    const std::string legende = "TE = Preis für eine Tarifeinheit = 0.12 DM";
    // Each line reads role, name, text and states, with two spaces of indent per level. A value
    // label carries its caption's name, so "17:59:58" is read as "Uhrzeit". The zone figures count
    // started units at 0,12 DM: at 14,0 s, three minutes take 12.86 units, charged as 13, which
    // gives 1,56 DM. The notification closes the list, empty and not showing until something is
    // announced.
    const std::vector<std::string> erwartet = {
        "frame | Tarifstruktur (Inland) der Deutschen TELEKOM ab Juli 1996 |  | active,enabled,showing",
        "  label | Tag | Tag | enabled,showing",
        "  label | Tag | Montag | enabled,showing",
        "  label | Tagesart | normaler Werktag | enabled,showing",
        "  label | Datum | Datum | enabled,showing",
        "  label | Datum | 01.07.1996 | enabled,showing",
        "  label | Uhrzeit | Uhrzeit | enabled,showing",
        "  label | Uhrzeit | 17:59:58 | enabled,showing",
        "  label | Tarifzeit | Nachmittagstarif | enabled,showing",
        "  label | Stunden der Tarifzeit | (12:00:00 bis 17:59:59) | enabled,showing",
        "  label | " + legende + " | " + legende + " | enabled,showing",
        "  label | City | City | enabled,showing",
        "  label | City | 90,0 sek/TE; 0,24 DM/(3 min); 04,80 DM/h | enabled,showing",
        "  label | Region 50 | Region 50 | enabled,showing",
        "  label | Region 50 | 30,0 sek/TE; 0,72 DM/(3 min); 14,40 DM/h | enabled,showing",
        "  label | Region 200 | Region 200 | enabled,showing",
        "  label | Region 200 | 14,0 sek/TE; 1,56 DM/(3 min); 30,96 DM/h | enabled,showing",
        "  label | Fern | Fern | enabled,showing",
        "  label | Fern | 13,5 sek/TE; 1,68 DM/(3 min); 32,04 DM/h | enabled,showing",
        "  push button | Fenster schließen |  | enabled,focusable,focused,showing",
        "  push button | Über Zonaklok |  | enabled,focusable,showing",
        "  notification |  |  | enabled",
    };
    EXPECT_EQ(Zeilen(hwndRahmen), erwartet);
}

TEST_F(Vorlesen, DieZeitLaeuftUndDerWechselDerTarifzeitWirdAngesagt) {
    Zugangsbaum& baum = ZugangsbaumAbgeglichen();
    // The result is dropped on purpose: events left over from opening the window must not mix with
    // those of the three steps.
    baum.Abholen();
    std::vector<Zugangsereignis> alle;
    // Steps to 17:59:59, 18:00:00 and 18:00:01. The tree is reconciled and its events are taken
    // after each second, so the texts in between are seen too.
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(HeadlessZeitVorruecken(1000));
        for (Zugangsereignis& e : ZugangsbaumAbgeglichen().Abholen()) alle.push_back(std::move(e));
    }
    const auto texte = [&](Ereignisart art) {
        std::vector<std::string> t;
        for (const Zugangsereignis& e : alle)
            if (e.art == art) t.push_back(e.neu);
        return t;
    };
    const std::vector<std::string> geaendert = texte(Ereignisart::Text);
    // 17:59:58 to 18:00:01: the time a digit or four at a time, the period, its hours, the zones.
    EXPECT_NE(std::find(geaendert.begin(), geaendert.end(), "9"), geaendert.end());
    // A text event holds just the part that changed: 17:59:59 and 18:00:00 share the leading "1",
    // which leaves "8:00:00".
    EXPECT_NE(std::find(geaendert.begin(), geaendert.end(), "8:00:00"), geaendert.end());
    EXPECT_EQ(texte(Ereignisart::Ankuendigung), std::vector<std::string>{"Freizeittarif"})
        << "the period said once, the time never";
    const std::vector<std::string> zeilen = Zeilen(hwndRahmen);
    // Index 7 is the value label of the time in the list of DieUhr; a label added before it shifts
    // the index.
    EXPECT_EQ(zeilen[7], "  label | Uhrzeit | 18:00:01 | enabled,showing");
    EXPECT_EQ(zeilen.back(), "  notification | Freizeittarif | Freizeittarif | enabled,showing");
}

TEST_F(Vorlesen, DerZaehler) {
    // The zone passed here decides which radio button is checked and, with the afternoon period,
    // the 13,5 sek/TE below.
    const HWND z = ZaehlerOeffnen(Zone::Fern);
    ASSERT_TRUE(HeadlessPumpen());
    // Nothing has been started, so the beginning is a dash and duration, units and charges are
    // zero. The radio buttons sit one level deeper, under a panel without a name.
    const std::vector<std::string> erwartet = {
        "frame | Zonaklok - Gebührenzähler |  | active,enabled,showing",
        "  panel |  |  | enabled,showing",
        "    radio button | City |  | enabled,focusable,showing",
        "    radio button | Region 50 |  | enabled,focusable,showing",
        "    radio button | Region 200 |  | enabled,focusable,showing",
        "    radio button | Fern |  | checked,enabled,focusable,showing",
        "  label | Beginn | Beginn | enabled,showing",
        "  label | Beginn | - | enabled,showing",
        "  label | Dauer | Dauer | enabled,showing",
        "  label | Dauer | 0:00:00 | enabled,showing",
        "  label | Einheiten | Einheiten | enabled,showing",
        "  label | Einheiten | 0 | enabled,showing",
        "  label | Gebühren | Gebühren | enabled,showing",
        "  label | Gebühren | 0,00 DM | enabled,showing",
        "  label | Tarifzeit | Nachmittagstarif | enabled,showing",
        "  label | Sekunden je Einheit | 13,5 sek/TE | enabled,showing",
        "  push button | Start |  | enabled,focusable,focused,showing",
        "  push button | Zurücksetzen |  | enabled,focusable,showing",
    };
    EXPECT_EQ(Zeilen(z), erwartet);
}

TEST_F(Vorlesen, DieWochenuebersicht) {
    const HWND w = WocheOeffnen(Zone::Fern);
    ASSERT_TRUE(HeadlessPumpen());
    // The stretches cover the day from 00:00 to 24:00 without a gap. Whole unit lengths drop the
    // decimal here, "30 sek/TE", unlike the "90,0" of the clock.
    const std::string werktag =
        "00:00-02:00 Mondscheintarif, 30 sek/TE; 02:00-05:00 Nachttarif, 120 sek/TE; "
        "05:00-09:00 Freizeittarif, 21,5 sek/TE; 09:00-12:00 Vormittagstarif, 12 sek/TE; "
        "12:00-18:00 Nachmittagstarif, 13,5 sek/TE; 18:00-21:00 Freizeittarif, 21,5 sek/TE; "
        "21:00-24:00 Mondscheintarif, 30 sek/TE";
    // The weekend period from 21:00 to 05:00 is cut at midnight, so Saturday and Sunday share one
    // text.
    const std::string wochenende =
        "00:00-05:00 Wochenend-Mondscheintarif, 30 sek/TE; 05:00-21:00 "
        "Wochenend-Freizeittarif, 21,5 sek/TE; 21:00-24:00 Wochenend-Mondscheintarif, 30 sek/TE";
    // Each day is one label, with its date as the name and all its stretches as the text. The
    // price lines rise from the cheapest, and periods of equal price share a line: 12 Pf every
    // 21,5 s is 0,335 DM/min, for the Freizeittarif on working days and weekends alike.
    const std::vector<std::string> erwartet = {
        "frame | Zonaklok - Wochenübersicht |  | active,enabled,showing",
        "  label | Kalenderwoche 27: 01.07.1996 bis 07.07.1996 |  | enabled,showing",
        "  push button | < |  | enabled,focusable,showing",
        "  push button | > |  | enabled,focusable,showing",
        "  label | Montag 01.07.1996 | " + werktag + " | enabled,showing",
        "  label | Dienstag 02.07.1996 | " + werktag + " | enabled,showing",
        "  label | Mittwoch 03.07.1996 | " + werktag + " | enabled,showing",
        "  label | Donnerstag 04.07.1996 | " + werktag + " | enabled,showing",
        "  label | Freitag 05.07.1996 | " + werktag + " | enabled,showing",
        "  label | Samstag 06.07.1996 | " + wochenende + " | enabled,showing",
        "  label | Sonntag 07.07.1996 | " + wochenende + " | enabled,showing",
        "  label | 0,060 DM/min | Nachttarif | enabled,showing",
        "  label | 0,240 DM/min | Mondscheintarif, Wochenend-Mondscheintarif | enabled,showing",
        "  label | 0,335 DM/min | Freizeittarif, Wochenend-Freizeittarif | enabled,showing",
        "  label | 0,533 DM/min | Nachmittagstarif | enabled,showing",
        "  label | 0,600 DM/min | Vormittagstarif | enabled,showing",
        "  panel |  |  | enabled,showing",
        "    radio button | City |  | enabled,focusable,showing",
        "    radio button | Region 50 |  | enabled,focusable,showing",
        "    radio button | Region 200 |  | enabled,focusable,showing",
        "    radio button | Fern |  | checked,enabled,focusable,showing",
    };
    EXPECT_EQ(Zeilen(w), erwartet);
    // The next week: the days' names and texts follow.
    HeadlessTasteTippen(VK_RIGHT);
    ASSERT_TRUE(HeadlessPumpen());
    // Index 1 is the heading, directly after the frame; one key press moves it on by seven days.
    EXPECT_EQ(Zeilen(w)[1], "  label | Kalenderwoche 28: 08.07.1996 bis 14.07.1996 |  | enabled,showing");
}

} // namespace
