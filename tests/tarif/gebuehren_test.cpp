// The cost of a call against the independent oracle, across every kind of tariff boundary, and
// the zone figures against the catalogue.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <sstream>
#include <tuple>

#include "calendar/zeitwotag.h"
#include "common/gebuehrenorakel.h"
#include "common/zeitzone.h"
#include "tarif/gebuehren.h"

namespace {

constexpr Zone alleZonen[] = {Zone::City, Zone::Region50, Zone::Region200, Zone::Fern};

std::string Beschreibung(std::time_t beginn, std::int64_t dauer, Zone zone) {
    char text[64];
    std::tm t{};
    localtime_r(&beginn, &t);
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S %Z", &t);
    std::ostringstream s;
    s << ZonenName(zone) << " from " << text << " for " << dauer << " s";
    return s.str();
}

// Compares one call, sum and stretches, with the oracle; true when they agree.
bool Vergleichen(std::time_t beginn, std::int64_t dauer, Zone zone) {
    const Anruf a = AnrufBerechnen(beginn, dauer, zone);
    const orakel::Gespraech g =
        orakel::AnrufKosten(orakel::sys_seconds{std::chrono::seconds{beginn}}, dauer, static_cast<int>(zone));
    bool gleich = a.einheiten == g.einheiten && a.pfennig == g.einheiten * 12 &&
                  a.abschnittAnzahl == static_cast<int>(g.laeufe.size());
    for (int i = 0; gleich && i < a.abschnittAnzahl; ++i) {
        const Abschnitt& x = a.abschnitte[i];
        const orakel::Lauf& y = g.laeufe[i];
        gleich = x.tarifzeit == y.tarifzeit && x.beginnHalbe * 500 == y.beginnMs &&
                 std::int64_t{x.halbeSekundenProTE} * 500 == y.msProTE && x.einheiten == y.einheiten;
    }
    EXPECT_TRUE(gleich) << Beschreibung(beginn, dauer, zone) << ": " << a.einheiten << " TE in "
                        << a.abschnittAnzahl << " stretches, the oracle " << g.einheiten << " TE in "
                        << g.laeufe.size();
    return gleich;
}

TEST(Gebuehren, BeispieleVonHand) {
    ZeitzoneWaechter tz("Europe/Berlin");
    // A 10-minute local call in the Freizeittarif: 150 s a unit, units at 0, 150, ..., 600.
    const Anruf ortsgespraech = AnrufBerechnen(Lokal(1996, 7, 1, 19, 0), 600, Zone::City);
    EXPECT_EQ(ortsgespraech.einheiten, 5);
    EXPECT_EQ(ortsgespraech.pfennig, 60);
    ASSERT_EQ(ortsgespraech.abschnittAnzahl, 1);
    EXPECT_EQ(ortsgespraech.abschnitte[0].tarifzeit, 1);
    EXPECT_EQ(ortsgespraech.abschnitte[0].halbeSekundenProTE, 300);
    // Ten minutes at four-minute units (the Mondscheintarif): units at 0, 240 and 480 s.
    EXPECT_EQ(AnrufBerechnen(Lokal(1996, 7, 1, 22, 0), 600, Zone::City).einheiten, 3);
    // One second more than five units of 150 s is a sixth unit only when it reaches 750 s.
    EXPECT_EQ(AnrufBerechnen(Lokal(1996, 7, 1, 19, 0), 749, Zone::City).einheiten, 5);
    EXPECT_EQ(AnrufBerechnen(Lokal(1996, 7, 1, 19, 0), 750, Zone::City).einheiten, 6);
    // A 1-second call costs its first unit; so does a 0-second one.
    EXPECT_EQ(AnrufBerechnen(Lokal(1996, 7, 1, 10, 0), 1, Zone::Fern).einheiten, 1);
    EXPECT_EQ(AnrufBerechnen(Lokal(1996, 7, 1, 10, 0), 0, Zone::Fern).einheiten, 1);
    // Fractional units add up exactly: 22,5 s in Region 200, units at 0, 22.5, 45, ... 45 s is a third unit.
    EXPECT_EQ(AnrufBerechnen(Lokal(1996, 7, 1, 19, 0), 44, Zone::Region200).einheiten, 2);
    EXPECT_EQ(AnrufBerechnen(Lokal(1996, 7, 1, 19, 0), 45, Zone::Region200).einheiten, 3);
    EXPECT_EQ(AnrufBerechnen(Lokal(1996, 7, 1, 19, 0), 900, Zone::Region200).einheiten, 41);
}

TEST(Gebuehren, UeberEinenWechselBehaeltDieLaufendeEinheitIhreLaenge) {
    ZeitzoneWaechter tz("Europe/Berlin");
    // Fern from 17:59 on a Monday: Nachmittagstarif 13,5 s, then Freizeittarif 21,5 s. The
    // units begin at 0, 13.5, 27, 40.5, 54 (all before 18:00), the sixth at 67.5 s = 18:00:07.5
    // with the new length, then every 21.5 s up to the end at 120 s: 67.5, 89, 110.5.
    const Anruf a = AnrufBerechnen(Lokal(1996, 7, 1, 17, 59), 120, Zone::Fern);
    ASSERT_EQ(a.abschnittAnzahl, 2);
    EXPECT_EQ(a.abschnitte[0].tarifzeit, 3);
    EXPECT_EQ(a.abschnitte[0].einheiten, 5);
    EXPECT_EQ(a.abschnitte[1].tarifzeit, 1);
    EXPECT_EQ(a.abschnitte[1].beginnHalbe, 135);
    EXPECT_EQ(a.abschnitte[1].halbeSekundenProTE, 43);
    EXPECT_EQ(a.abschnitte[1].einheiten, 3);
    EXPECT_EQ(a.einheiten, 8);
    EXPECT_EQ(a.pfennig, 96);
    // A unit that begins at 08:59:59.5 still belongs to the second 08:59:59.
    const Anruf b = AnrufBerechnen(Lokal(1996, 7, 1, 8, 59, 38), 60, Zone::Fern); // 21,5 s, then 12 s
    ASSERT_EQ(b.abschnittAnzahl, 2);
    EXPECT_EQ(b.abschnitte[0].einheiten, 2);
    EXPECT_EQ(b.abschnitte[1].beginnHalbe, 86);
    EXPECT_EQ(b.abschnitte[1].tarifzeit, 2);
    EXPECT_EQ(b.abschnitte[1].halbeSekundenProTE, 24);
    EXPECT_EQ(b.abschnitte[1].einheiten, 2); // at 43 and 55 s
}

TEST(Gebuehren, ZonenzahlenWieImKatalog) {
    const orakel::Zonenliste& linien = orakel::Zonenlinien();
    for (std::uint8_t p = 1; p <= 13; ++p) {
        for (Zone zone : alleZonen) {
            const orakel::Zonenlinie& l = linien[p][static_cast<int>(zone)];
            const Zonenzahlen& z = ZonenZahlen(p, zone);
            const Zonentexte& t = ZonenTexte(p, zone);
            SCOPED_TRACE(testing::Message() << "period " << int{p} << ", " << ZonenName(zone));
            EXPECT_EQ(z.halbeSekundenProTE * 500, l.msProTE);
            EXPECT_EQ(z.pfennigPro3Min, l.pfennigPro3Min);
            EXPECT_EQ(z.pfennigProStunde, l.pfennigProStunde);
            EXPECT_EQ(std::string(t.sekProTEAnzeige), l.sek);
            // The JSON figures read back as the same numbers.
            EXPECT_EQ(std::llround(std::stod(t.sekProTE) * 1000), l.msProTE);
            EXPECT_EQ(std::llround(std::stod(t.dmPro3Min) * 100), l.pfennigPro3Min);
            EXPECT_EQ(std::llround(std::stod(t.dmProStunde) * 100), l.pfennigProStunde);
            for (const char* zahl : {t.sekProTE, t.dmPro3Min, t.dmProStunde}) {
                EXPECT_EQ(std::string(zahl).find(','), std::string::npos) << zahl;
                EXPECT_FALSE(zahl[0] == '0' && zahl[1] >= '0' && zahl[1] <= '9') << zahl;
            }
        }
    }
    // The stored text as it stands, also where it disagrees with itself.
    EXPECT_EQ(ZonenZahlen(11, Zone::City).halbeSekundenProTE, 300);
    EXPECT_EQ(ZonenZahlen(11, Zone::City).pfennigProStunde, 480);
    EXPECT_STREQ(ZonenTexte(11, Zone::City).dmProStunde, "4.80");
    EXPECT_STREQ(ZonenTexte(3, Zone::City).sekProTEAnzeige, "90,0");
    EXPECT_STREQ(ZonenTexte(3, Zone::City).sekProTE, "90.0");
    EXPECT_STREQ(ZonenTexte(1, Zone::Region200).sekProTE, "22.5");
    EXPECT_STREQ(ZonenTexte(5, Zone::City).dmProStunde, "1.80");
}

TEST(Gebuehren, ZonenSchluesselUndNamen) {
    for (Zone zone : alleZonen) {
        Zone gelesen{};
        ASSERT_TRUE(ZoneLesen(ZonenSchluessel(zone), gelesen));
        EXPECT_EQ(gelesen, zone);
    }
    EXPECT_STREQ(ZonenName(Zone::Region50), "Region 50");
    Zone z{};
    for (const char* falsch : {"", "City", "region 50", "region", "fern ", "nah"})
        EXPECT_FALSE(ZoneLesen(falsch, z)) << falsch;
}

// Starts just before, at and after each boundary, with durations that end just before, at and
// after unit starts of every length.
TEST(Gebuehren, UeberJedeArtVonGrenzeWieDasOrakel) {
    ZeitzoneWaechter tz("Europe/Berlin");
    struct Grenze {
        int jahr, monat, tag, stunde;
        const char* was;
    };
    const Grenze grenzen[] = {
        {1996, 7, 1, 2, "Mondschein to Nacht"},
        {1996, 7, 1, 5, "Nacht to Freizeit"},
        {1996, 7, 1, 9, "Freizeit to Vormittag"},
        {1996, 7, 1, 12, "Vormittag to Nachmittag"},
        {1996, 7, 1, 18, "Nachmittag to Freizeit"},
        {1996, 7, 1, 21, "Freizeit to Mondschein"},
        {1996, 7, 2, 0, "midnight between working days"},
        {1996, 7, 6, 0, "Friday into Saturday"},
        {1996, 7, 6, 5, "weekend morning"},
        {1996, 7, 7, 21, "weekend evening"},
        {1996, 7, 8, 0, "Sunday into Monday"},
        {1996, 12, 24, 0, "into Heiliger Abend"},
        {1996, 12, 24, 5, "holiday morning"},
        {1996, 12, 27, 0, "2. Weihnachtstag into 27.12."},
        {1996, 12, 27, 9, "27.12. morning"},
        {1996, 12, 27, 18, "27.12. evening"},
        {1996, 12, 28, 0, "27.12. into a Saturday between the holidays"},
        {1996, 12, 31, 0, "30.12. into Sylvester"},
        {1997, 1, 1, 0, "Sylvester into Neujahr"},
        {1997, 1, 2, 0, "out of Neujahr"},
        {1997, 12, 27, 0, "26.12. into a Saturday 27.12."},
        {1997, 12, 29, 0, "Sunday 28.12. into Monday 29.12."},
        {1997, 3, 28, 0, "into Karfreitag"},
        {1997, 3, 29, 0, "out of Karfreitag"},
        {1996, 5, 16, 0, "into Christi Himmelfahrt"},
        {1996, 5, 17, 0, "out of Christi Himmelfahrt"},
        {1996, 5, 28, 0, "out of Pfingstmontag"},
        {2008, 5, 1, 0, "1. Mai and Himmelfahrt"},
        {1996, 10, 3, 0, "into 3.10."},
        {1996, 3, 31, 1, "spring forward"},
        {1996, 10, 27, 1, "fall back"},
        {2024, 3, 31, 1, "spring forward on Easter Sunday"},
        {2024, 10, 27, 1, "fall back, 2024"},
        {2024, 4, 1, 0, "out of Ostermontag 2024"},
    };
    const int versaetze[] = {-7200, -3601, -601, -240, -151, -150, -45, -23, -22, -14, -13, -1, 0, 1, 7};
    const std::int64_t dauern[] = {1,  2,   12,  13,  14,  21,  22,  23,  26,  43,   44,   45,   89,   90,
                                   91, 149, 150, 151, 239, 240, 241, 600, 601, 3599, 3600, 7201, 11111};
    for (const Grenze& g : grenzen) {
        SCOPED_TRACE(g.was);
        const std::time_t grenze = Lokal(g.jahr, g.monat, g.tag, g.stunde);
        for (int v : versaetze)
            for (std::int64_t d : dauern)
                for (Zone zone : alleZonen)
                    if (!Vergleichen(grenze + v, d, zone)) return;
        for (Zone zone : alleZonen) {
            if (!Vergleichen(grenze - 1, 86400 + 3, zone)) return;
            if (!Vergleichen(grenze - 1, kAnrufHoechstdauer, zone)) return;
        }
    }
}

// Random calls of every length over three decades.
TEST(Gebuehren, ZufaelligeAnrufeWieDasOrakel) {
    ZeitzoneWaechter tz("Europe/Berlin");
    std::mt19937_64 zufall(19960701);
    const std::time_t von = Lokal(1996, 1, 1), bis = Lokal(2030, 1, 1);
    std::uniform_int_distribution<std::time_t> moment(von, bis);
    std::uniform_real_distribution<double> groessenordnung(0, std::log(double(kAnrufHoechstdauer)));
    std::uniform_int_distribution<int> zone(0, 3);
    for (int i = 0; i < 3000; ++i) {
        const auto dauer = static_cast<std::int64_t>(std::exp(groessenordnung(zufall)));
        if (!Vergleichen(moment(zufall), std::clamp<std::int64_t>(dauer, 1, kAnrufHoechstdauer),
                         static_cast<Zone>(zone(zufall))))
            return;
    }
}

// Seven days from every hour of a week around Christmas, and the longest call.
TEST(Gebuehren, SiebenTageWieDasOrakel) {
    ZeitzoneWaechter tz("Europe/Berlin");
    for (int stunde = 0; stunde < 7 * 24; stunde += 5) {
        const Zone zone = alleZonen[stunde % 4];
        if (!Vergleichen(Lokal(1996, 12, 21, 0) + stunde * 3600L + 17, kAnrufHoechstdauer, zone)) return;
    }
    const Anruf a = AnrufBerechnen(Lokal(1996, 12, 23, 12), kAnrufHoechstdauer, Zone::Fern);
    EXPECT_LE(a.abschnittAnzahl, kAbschnitteMax);
    EXPECT_GT(a.abschnittAnzahl, 20);
}

// The clock's own classification, unit by unit: the stretch arithmetic must give the same in
// any time zone, also where the offset changes by half an hour or off the full hour.
TEST(Gebuehren, InAnderenZeitzonenWieEinheitFuerEinheit) {
    auto einzeln = [](std::time_t beginn, std::int64_t dauer, Zone zone) {
        std::int64_t einheiten = 0;
        for (std::int64_t start = 0; start <= 2 * dauer; ++einheiten) {
            ZeitStatus s{};
            start += ZonenZahlen(Klassifizieren(beginn + start / 2, s).tarifzeit, zone).halbeSekundenProTE;
        }
        return einheiten;
    };
    for (auto [name, jahr, monat, tag] : {std::tuple{"America/New_York", 1996, 4, 7},
                                          {"Asia/Kolkata", 1996, 12, 24},
                                          {"UTC", 1996, 12, 30},
                                          {"Australia/Lord_Howe", 1996, 3, 31},
                                          {"Asia/Pyongyang", 2015, 8, 14},
                                          {"America/Santiago", 1996, 3, 30}}) {
        ZeitzoneWaechter tz(name);
        SCOPED_TRACE(name);
        const std::time_t anfang = Lokal(jahr, monat, tag, 0);
        for (std::time_t beginn = anfang - 3L * 3600; beginn < anfang + 30L * 3600; beginn += 1799)
            for (std::int64_t dauer : {1L, 45L, 3600L, 30000L})
                for (Zone zone : {Zone::City, Zone::Fern})
                    ASSERT_EQ(AnrufBerechnen(beginn, dauer, zone).einheiten, einzeln(beginn, dauer, zone))
                        << Beschreibung(beginn, dauer, zone);
    }
}

} // namespace
