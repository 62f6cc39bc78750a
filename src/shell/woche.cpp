// The week overview: a column per day with its stretches coloured from the cheapest minute
// (green) to the dearest (red) of the zone, a legend of the colours, the present moment marked,
// and buttons and keys that step from week to week.
#include "shell/woche.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>

#include "basis/uebersetzung.h"
#include "display/rahmen3d.h"
#include "platform/lesbar.h"
#include "platform/uhr.h"
#include "platform/zeichnen.h"
#include "shell/layout.h"
#include "shell/nebenfenster.h"
#include "shell/ortszeit.h"
#include "shell/programmzustand.h"
#include "tarif/tariftext.h"
#include "tarif/wochenplan.h"

namespace {

constexpr const char* kKlasse = "Wochenuebersicht";

constexpr ULONG ID_ZONE = 100; // to 103, in the order of Zone
constexpr ULONG ID_ZURUECK = 120;
constexpr ULONG ID_VOR = 121;
constexpr ULONG ID_MINUTE = 1; // the timer that moves the mark of the present moment

// The window system's font is monospaced: 7 logical pixels a character, 14 a line.
constexpr LONG kZeichen = 7, kZeile = 14;

constexpr LONG kRand = 8;
constexpr LONG kAchse = 30;                   // the hours, left of the days
constexpr LONG kSpalte = 106;                 // a day's column
constexpr LONG kGitterX = kRand + kAchse + 2; // the first column, inside the sunken frame
constexpr LONG kBreite = kGitterX + 7 * kSpalte + 2 + kRand;
constexpr LONG kZonenY = 8; // the row of zone buttons
constexpr LONG kLegendeZeilen = 7, kLegendeZeile = 15;
constexpr LONG kLegendeOben = 40 + kLegendeZeilen * kLegendeZeile;
constexpr LONG kGitterUnten = kLegendeOben + 8;
constexpr LONG kKopfHoehe = 5 * kZeile + 6; // weekday, date, up to three lines of the day's name
constexpr LONG kLeiste = 26;                // the row with the arrows and the week's dates
// Below the grid and above it: what the full form needs besides its 24 hours.
constexpr LONG kUeberGitter = 4 + kKopfHoehe + 6 + kLeiste + kRand;

// The compact form, for screens the full one does not fit: narrower columns, as few pixels an
// hour as still show the day's stretches, a legend of one row of prices, two lines a head.
constexpr LONG kSpalteKompakt = 80; // "Mo 23.12." and a margin
constexpr LONG kStundeKompakt = 3;
constexpr LONG kLegendeKompaktY = 40;
constexpr LONG kGitterUntenKompakt = kLegendeKompaktY + 20;
constexpr LONG kKopfKompakt = 2 * kZeile + 6;
constexpr LONG kUeberGitterKompakt = 4 + kKopfKompakt + 6 + kLeiste + kRand;
constexpr LONG kMinBreite = kGitterX + 7 * kSpalteKompakt + 2 + kRand;
constexpr LONG kMinHoehe = kGitterUntenKompakt + 24 * kStundeKompakt + kUeberGitterKompakt;

// Narrower still, where a tiling desktop gives the window less than it asks for: columns down to
// two letters of the weekday, a head of the weekday, the date and, where six letters fit, the
// day's name cut to the column; the zone buttons and the legend's prices in as many rows as they
// need; down to two pixels an hour.
constexpr LONG kSpalteSchmal = 22;
constexpr LONG kSpalteMitNamen = 8 + 6 * kZeichen;
constexpr LONG kStundeSchmal = 2;
constexpr LONG kKopfSchmal = 3 * kZeile + 6;
constexpr LONG kZonenX = kRand + 48; // right of "Zone:"
constexpr LONG kZonenZeile = 24;
constexpr LONG kLegendeKompaktX = kRand + 8 * kZeichen; // right of "DM/min:"
constexpr LONG kLegendeEintrag = 20 + 5 * kZeichen + 12;
constexpr LONG kLegendeReihe = 16;

// Where the parts of the overview lie for its client's size.
struct Form {
    bool kompakt = false;
    bool schmal = false;              // columns narrower than "Mo 23.12."
    LONG breite = kBreite, hoehe = 0; // the client area
    LONG spalte = kSpalte;            // a day's column
    LONG stunde = 16;                 // pixels an hour
    LONG gitterUnten = kGitterUnten;
    LONG kopfHoehe = kKopfHoehe;
    int zonenReihen = 1, legendeReihen = 1; // rows of the zone buttons and of the compact legend
};

// The full form where the client holds it with at least 12 pixels an hour, else the compact one,
// with zonenReihen rows of zone buttons and the legend's stufen prices in rows of what fits.
Form FormFuer(LONG cx, LONG cy, int zonenReihen, int stufen) {
    Form f;
    f.breite = cx, f.hoehe = cy;
    if (cx >= kBreite && cy >= kGitterUnten + 24 * 12 + kUeberGitter) {
        f.stunde = std::min<LONG>(16, (cy - kGitterUnten - kUeberGitter) / 24);
        return f;
    }
    f.kompakt = true;
    f.spalte = std::clamp<LONG>((cx - kGitterX - 2 - kRand) / 7, kSpalteSchmal, kSpalte);
    f.schmal = f.spalte < kSpalteKompakt;
    const int proReihe =
        static_cast<int>(std::max<LONG>(1, (cx - kRand - kLegendeKompaktX + 12) / kLegendeEintrag));
    f.zonenReihen = zonenReihen;
    f.legendeReihen = std::max(1, (stufen + proReihe - 1) / proReihe);
    f.gitterUnten =
        kGitterUntenKompakt + (zonenReihen - 1) * kZonenZeile + (f.legendeReihen - 1) * kLegendeReihe;
    f.kopfHoehe = f.schmal && f.spalte >= kSpalteMitNamen ? kKopfSchmal : kKopfKompakt;
    const LONG ueber = 4 + f.kopfHoehe + 6 + kLeiste + kRand;
    f.stunde =
        std::clamp<LONG>((cy - f.gitterUnten - ueber) / 24, f.schmal ? kStundeSchmal : kStundeKompakt, 16);
    return f;
}

// From the cheapest minute of a zone to its dearest.
constexpr LONG kFarben[] = {0x6FBF6F, 0xB5DA72, 0xF2E16B, 0xF5B862, 0xEC8A55, 0xD9534F};
constexpr int kFarbenAnzahl = sizeof kFarben / sizeof kFarben[0];

// The overview's own words in the user's language, in code page 437, made as it opens.
struct Wochentexte {
    // Code page 437 has no en dash; a hyphen stands for it in the title.
    std::string titel = Fenstertext(Uebersetzt("Zonaklok - Week overview"));
    // TRANSLATORS: the calendar week's number, its Monday and its Sunday.
    std::string kopf = Fenstertext(Uebersetzt("Week %s: %s to %s"));
    // TRANSLATORS: the calendar week's number, where the window is too narrow for its dates.
    std::string kopfKurz = Fenstertext(Uebersetzt("Week %s"));
    // TRANSLATORS: the days between Christmas and New Year, under each of their dates.
    std::string zwischen = Fenstertext(Uebersetzt("27.12. to 30.12."));
    // TRANSLATORS: seconds per unit (TE, Tarifeinheit) of the period in force.
    std::string takt = Fenstertext(Uebersetzt("%s s/TE"));
    // The columns' weekdays, Monday first; the compact form shows their first two letters.
    std::string wotage[7] = {Fenstertext(WochentagName(1)), Fenstertext(WochentagName(2)),
                             Fenstertext(WochentagName(3)), Fenstertext(WochentagName(4)),
                             Fenstertext(WochentagName(5)), Fenstertext(WochentagName(6)),
                             Fenstertext(WochentagName(0))};
};

} // namespace

// An overview's own object, kept in the program's list of overviews (programmzustand.h).
struct Woche {
    HWND rahmen = 0, anwendung = 0;
    HWND zonen[kZonenAnzahl] = {};
    HWND zurueck = 0, vor = 0; // the arrows
    Zone zone = Zone::City;
    int versatz = 0; // weeks from the one that holds today
    Form form;
    Wochenplan plan{};
    Augenblick heute = 0;           // the moment the plan was made for
    LONG markeTag = -1, markeY = 0; // where the present moment was last drawn
    Wochentexte texte;
};

namespace {

LONG Hoehe(LONG stunde) { return kGitterUnten + 24 * stunde + kUeberGitter; }
LONG GitterOben(const Woche& w) { return w.form.gitterUnten + 24 * w.form.stunde; }

void PlanMachen(Woche& w) {
    w.heute = UhrJetzt();
    w.plan = WochenplanBerechnen(w.heute, w.versatz);
}

LONG Farbe(Zone zone, std::uint8_t tarifzeit) {
    const int n = PreisstufenVon(zone).anzahl;
    const int stufe = PreisstufeVon(zone, tarifzeit);
    return kFarben[n <= 1 ? 0 : (stufe * (kFarbenAnzahl - 1) * 2 + (n - 1)) / (2 * (n - 1))];
}

// The wall-clock minute of a moment of the day, 0 to 1440.
LONG Minute(Augenblick moment, const Plantag& tag) {
    if (moment >= tag.ende) return 24 * 60;
    std::tm t{};
    Ortszeit(moment, t);
    return t.tm_hour * 60 + t.tm_min;
}

// Breaks a text at blanks into lines of at most breite characters; a word longer than a line is
// cut. Returns the number of lines written (at most anzahl).
int Umbrechen(const char* text, int breite, char zeilen[][128], int anzahl) {
    int n = 0;
    const char* p = text;
    while (*p && n < anzahl) {
        while (*p == ' ') ++p;
        int laenge = static_cast<int>(std::strlen(p));
        if (laenge == 0) break;
        if (laenge > breite) {
            laenge = breite;
            while (laenge > 0 && p[laenge] != ' ') --laenge;
            if (laenge == 0) laenge = breite;
        }
        laenge = std::min(laenge, 127);
        std::memcpy(zeilen[n], p, static_cast<std::size_t>(laenge));
        zeilen[n][laenge] = '\0';
        ++n;
        p += laenge;
    }
    return n;
}

// The name a column shows under its date: a holiday's name, the days between the holidays, or
// nothing for an ordinary day.
const char* Tagesname(const Woche& w, const Plantag& tag) {
    switch (tag.status.tagart) {
    case TAGART_FEIERTAG: return tag.tagArtText;
    case TAGART_ZWISCHEN_WERKTAG:
    case TAGART_ZWISCHEN_WOCHENENDE: return w.texte.zwischen.c_str();
    default: return "";
    }
}

bool IstHeute(const Plantag& tag) {
    const Augenblick jetzt = UhrJetzt();
    return jetzt >= tag.beginn && jetzt < tag.ende;
}

void KopfMalen(HPS hps, const Woche& w, int i) {
    const Plantag& tag = w.plan.tage[i];
    const Form& f = w.form;
    const LONG x = kGitterX + i * f.spalte, y = GitterOben(w) + 4;
    const bool heute = IstHeute(tag);
    if (heute)
        Rahmen3DKonkav(hps, x, y, f.spalte - 2, f.kopfHoehe, 2);
    else
        Rahmen3DKonvex(hps, x, y, f.spalte - 2, f.kopfHoehe, 2);
    GpiSetBackMix(hps, BM_LEAVEALONE);
    const LONG farbe = heute ? CLR_DARKBLUE : CLR_BLACK;
    LONG zeile = y + f.kopfHoehe - 3 - kZeile + 3;
    const int zeichen = static_cast<int>((f.spalte - 8) / kZeichen);
    if (f.schmal) {
        // The weekday's first two letters, the date as far as it is whole ("23.12.", "23."), the
        // day's name cut to the column where six letters fit ("Heil" would say little).
        char text[128];
        std::snprintf(text, sizeof text, "%.*s", std::min(zeichen, 2), w.texte.wotage[i].c_str());
        Schreiben(hps, x + 4, zeile, text, farbe);
        const int datum = zeichen >= 6 ? 6 : zeichen >= 3 ? 3 : 2;
        std::snprintf(text, sizeof text, "%.*s", datum, tag.status.datum);
        Schreiben(hps, x + 4, zeile - kZeile, text, farbe);
        if (f.spalte < kSpalteMitNamen) return;
        std::snprintf(text, sizeof text, "%.*s", zeichen, Tagesname(w, tag));
        Schreiben(hps, x + 4, zeile - 2 * kZeile, text, CLR_BLUE);
        return;
    }
    if (f.kompakt) {
        // "Mo 23.12.": the weekday's first two letters and the day and month.
        char kurz[16];
        std::snprintf(kurz, sizeof kurz, "%.2s %.6s", w.texte.wotage[i].c_str(), tag.status.datum);
        Schreiben(hps, x + 4, zeile, kurz, farbe);
    } else {
        Schreiben(hps, x + 4, zeile, w.texte.wotage[i].c_str(), farbe);
        zeile -= kZeile;
        Schreiben(hps, x + 4, zeile, tag.status.datum, farbe);
    }
    if (f.kompakt) {
        // One line, cut where the column ends: "1. Weihnac" says more than "1.".
        char gekuerzt[128];
        std::snprintf(gekuerzt, sizeof gekuerzt, "%.*s", zeichen, Tagesname(w, tag));
        Schreiben(hps, x + 4, zeile - kZeile, gekuerzt, CLR_BLUE);
        return;
    }
    // Fourteen characters: "Pfingstsonntag" needs them all.
    char zeilen[3][128];
    const int n = Umbrechen(Tagesname(w, tag), zeichen, zeilen, 3);
    for (int k = 0; k < n; ++k) Schreiben(hps, x + 4, zeile - (k + 1) * kZeile, zeilen[k], CLR_BLUE);
}

void SpalteMalen(HPS hps, Woche& w, int i) {
    const Plantag& tag = w.plan.tage[i];
    const LONG unten = w.form.gitterUnten;
    const LONG x0 = kGitterX + i * w.form.spalte, x1 = x0 + w.form.spalte - 3;
    const LONG oben = GitterOben(w);
    const auto y = [&](LONG minute) { return oben - minute * w.form.stunde / 60; };
    // Wall-clock time a skipped midnight leaves out stays pale.
    FarbBox(hps, CLR_PALEGRAY, {x0, unten}, {x1, oben - 1});
    for (int k = 0; k < tag.streckenAnzahl; ++k) {
        const Tagesstrecke& s = tag.strecken[k];
        const LONG von = y(Minute(s.von, tag)), bis = y(Minute(s.bis, tag));
        if (bis >= von) continue; // a stretch within the hour a clock change repeats
        GpiCreateLogColorTable(hps, 0, LCOLF_RGB, 0, 0, nullptr);
        FarbBox(hps, Farbe(w.zone, s.tarifzeit), {x0, bis}, {x1, von - 1});
        GpiCreateLogColorTable(hps, 0, LCOLF_DEFAULT, 0, 0, nullptr);
        if (k > 0) FarbLinie(hps, CLR_DARKGRAY, {x0, von - 1}, {x1, von - 1});
        if (von - bis >= kZeile + 2) {
            // A narrow column shows the seconds alone, where they fit.
            const char* sekunden = ZonenTexte(s.tarifzeit, w.zone).sekProTEAnzeige;
            char takt[24];
            std::snprintf(takt, sizeof takt, w.form.schmal ? "%s" : w.texte.takt.c_str(), sekunden);
            if (!w.form.schmal || static_cast<LONG>(std::strlen(takt)) * kZeichen <= x1 - x0 - 4)
                Schreiben(hps, x0 + 4, von - 12, takt, CLR_BLACK);
        }
    }
    w.markeTag = -1;
    if (IstHeute(tag)) {
        const LONG m = y(Minute(UhrJetzt(), tag));
        FarbBox(hps, CLR_DARKBLUE, {x0, std::max(unten, m - 1)}, {x1, m});
        w.markeTag = i;
        w.markeY = m;
    }
}

void AchseMalen(HPS hps, const Woche& w) {
    // Every third hour where the labels have room, else every sixth.
    const LONG schritt = 3 * w.form.stunde >= kZeile ? 3 : 6;
    for (LONG h = 0; h <= 24; h += schritt) {
        const LONG y = GitterOben(w) - h * w.form.stunde;
        char text[12];
        std::snprintf(text, sizeof text, "%02ld", static_cast<long>(h));
        Schreiben(hps, kRand + 2, y - 4, text, CLR_BLACK);
        FarbLinie(hps, CLR_BLACK, {kGitterX - 7, y}, {kGitterX - 4, y});
    }
}

void LeisteMalen(HPS hps, const Woche& w) {
    const Plantag& montag = w.plan.tage[0];
    const Plantag& sonntag = w.plan.tage[6];
    std::tm t{};
    Ortszeit(montag.beginn, t);
    char kw[4];
    std::strftime(kw, sizeof kw, "%V", &t);
    char text[80];
    std::snprintf(text, sizeof text, w.texte.kopf.c_str(), kw, montag.status.datum, sonntag.status.datum);
    // Between the arrows; the week's number alone where its dates do not fit.
    if (static_cast<LONG>(std::strlen(text)) * kZeichen > w.form.breite - 2 * (kRand + 32 + 6))
        std::snprintf(text, sizeof text, w.texte.kopfKurz.c_str(), kw);
    const LONG breite = static_cast<LONG>(std::strlen(text)) * kZeichen;
    Schreiben(hps, (w.form.breite - breite) / 2, w.form.hoehe - kRand - 17, text, CLR_BLACK);
}

// A price level of the zone as this week shows it: a period of the level for its colour (0 when
// no stretch of the week costs this much) and the names of its periods.
std::uint8_t StufeDerWoche(const Woche& w, int stufe, char (&namen)[512]) {
    namen[0] = '\0';
    std::uint8_t gesehen[kTarifzeiten + 1] = {};
    std::uint8_t farbePeriode = 0;
    for (const Plantag& tag : w.plan.tage)
        for (int s = 0; s < tag.streckenAnzahl; ++s) {
            const std::uint8_t tz = tag.strecken[s].tarifzeit;
            if (gesehen[tz] || PreisstufeVon(w.zone, tz) != stufe) continue;
            gesehen[tz] = 1;
            farbePeriode = tz;
            char name[64];
            Periodenname(tz, name);
            if (std::strstr(namen, name)) continue; // two periods share a name
            if (*namen) std::strncat(namen, ", ", sizeof namen - std::strlen(namen) - 1);
            std::strncat(namen, name, sizeof namen - std::strlen(namen) - 1);
        }
    return farbePeriode;
}

// A level's colour in a box with its lower left corner at (x, y).
void Farbfeld(HPS hps, const Woche& w, std::uint8_t tarifzeit, LONG x, LONG y, LONG breite) {
    GpiCreateLogColorTable(hps, 0, LCOLF_RGB, 0, 0, nullptr);
    FarbBox(hps, Farbe(w.zone, tarifzeit), {x, y}, {x + breite, y + 9});
    GpiCreateLogColorTable(hps, 0, LCOLF_DEFAULT, 0, 0, nullptr);
    GpiSetColor(hps, CLR_BLACK);
    POINTL a{x, y}, b{x + breite, y + 9};
    GpiMove(hps, &a);
    GpiBox(hps, DRO_OUTLINE, &b, 0, 0);
}

// What a minute of the level costs: "0,121" (with " DM/min" where there is room).
void Minutenpreis(int stufe, const Preisstufen& stufen, bool einheit, char (&preis)[32]) {
    const std::int32_t z = ZehntelpfennigProMinute(stufen.halbeProTE[stufe]);
    std::snprintf(preis, sizeof preis, "%d,%03d%s", z / 1000, z % 1000, einheit ? " DM/min" : "");
}

// The price levels of the zone that the week shows, cheapest first, each with its colour, what
// a minute costs and the names of its periods in this week.
void LegendeMalen(HPS hps, const Woche& w) {
    const Preisstufen stufen = PreisstufenVon(w.zone);
    LONG zeile = kLegendeOben - 12;
    int zeilen = 0;
    for (int k = 0; k < stufen.anzahl && zeilen < kLegendeZeilen; ++k) {
        char namen[512];
        const std::uint8_t farbePeriode = StufeDerWoche(w, k, namen);
        if (!farbePeriode) continue; // no stretch of this week costs this much
        Farbfeld(hps, w, farbePeriode, kRand, zeile - 1, 23);
        char preis[32];
        Minutenpreis(k, stufen, true, preis);
        Schreiben(hps, kRand + 32, zeile, preis, CLR_DARKBLUE);
        const LONG namenX = kRand + 32 + 14 * kZeichen;
        char teile[kLegendeZeilen][128];
        const int n = Umbrechen(namen, (kBreite - kRand - namenX) / kZeichen, teile,
                                static_cast<int>(kLegendeZeilen - zeilen));
        for (int t = 0; t < n; ++t, ++zeilen, zeile -= kLegendeZeile)
            Schreiben(hps, namenX, zeile, teile[t], CLR_BLACK);
    }
}

// The compact legend: one row of colours and what a minute costs, the periods' names left out.
void LegendeKompaktMalen(HPS hps, const Woche& w) {
    const Preisstufen stufen = PreisstufenVon(w.zone);
    const Form& f = w.form;
    // The first row at the top, the others below it, all above the zone buttons.
    const LONG oben =
        kLegendeKompaktY + 2 + (f.zonenReihen - 1) * kZonenZeile + (f.legendeReihen - 1) * kLegendeReihe;
    Schreiben(hps, kRand, oben, "DM/min:", CLR_BLACK);
    LONG x = kLegendeKompaktX, zeile = oben;
    for (int k = 0; k < stufen.anzahl; ++k) {
        char namen[512];
        const std::uint8_t farbePeriode = StufeDerWoche(w, k, namen);
        if (!farbePeriode) continue;
        if (x > kLegendeKompaktX && x + kLegendeEintrag - 12 > f.breite - kRand) {
            x = kLegendeKompaktX;
            zeile -= kLegendeReihe;
        }
        Farbfeld(hps, w, farbePeriode, x, zeile - 1, 15);
        char preis[32];
        Minutenpreis(k, stufen, false, preis);
        Schreiben(hps, x + 20, zeile, preis, CLR_DARKBLUE);
        x += kLegendeEintrag;
    }
}

void Malen(HWND hwnd, Woche& w) {
    const Form& f = w.form;
    HPS hps = WinBeginPaint(hwnd, 0, nullptr);
    FarbBox(hps, CLR_PALEGRAY, {0, 0}, {f.breite, f.hoehe});
    GpiSetBackMix(hps, BM_LEAVEALONE);
    LeisteMalen(hps, w);
    Rahmen3DKonkav(hps, kGitterX - 2, f.gitterUnten - 2, 7 * f.spalte + 3, 24 * f.stunde + 3, 2);
    AchseMalen(hps, w);
    for (int i = 0; i < 7; ++i) {
        KopfMalen(hps, w, i);
        SpalteMalen(hps, w, i);
    }
    if (f.kompakt)
        LegendeKompaktMalen(hps, w);
    else
        LegendeMalen(hps, w);
    Schreiben(hps, kRand, kZonenY + 7 + (f.zonenReihen - 1) * kZonenZeile, "Zone:", CLR_BLACK);
    WinEndPaint(hps);
}

// What the overview shows, for screen readers (lesbar.h): the week, each day with its stretches
// ("00:00-06:00 Nachttarif, 120 s/TE; ..."), and the price of a minute at each level of the legend.
void Vorlesen(HWND hwnd, const Woche& w) {
    const Form& f = w.form;
    ULONG schluessel = 0;
    const auto teil = [&](const std::string& name, const std::string& text, RECTL ort) {
        Lesestueck s;
        s.schluessel = ++schluessel;
        s.name = name;
        s.text = text;
        s.ort = ort;
        PlattformLesestueck(hwnd, s);
    };
    char kopf[80];
    std::tm t{};
    Ortszeit(w.plan.tage[0].beginn, t);
    char kw[4];
    std::strftime(kw, sizeof kw, "%V", &t);
    std::snprintf(kopf, sizeof kopf, w.texte.kopf.c_str(), kw, w.plan.tage[0].status.datum,
                  w.plan.tage[6].status.datum);
    teil(kopf, "", {kRand, f.hoehe - kRand - 24, f.breite - kRand, f.hoehe - kRand});
    for (int i = 0; i < 7; ++i) {
        const Plantag& tag = w.plan.tage[i];
        std::string name = w.texte.wotage[i] + " " + tag.status.datum;
        if (*Tagesname(w, tag)) name += std::string(", ") + Tagesname(w, tag);
        std::string text;
        for (int k = 0; k < tag.streckenAnzahl; ++k) {
            const Tagesstrecke& st = tag.strecken[k];
            const LONG von = Minute(st.von, tag), bis = Minute(st.bis, tag);
            if (bis <= von) continue;
            char zeile[160], periode[64], takt[24];
            Periodenname(st.tarifzeit, periode);
            std::snprintf(takt, sizeof takt, w.texte.takt.c_str(),
                          ZonenTexte(st.tarifzeit, w.zone).sekProTEAnzeige);
            std::snprintf(zeile, sizeof zeile, "%s%02ld:%02ld-%02ld:%02ld %s, %s", text.empty() ? "" : "; ",
                          static_cast<long>(von / 60), static_cast<long>(von % 60),
                          static_cast<long>(bis / 60), static_cast<long>(bis % 60), periode, takt);
            text += zeile;
        }
        const LONG x = kGitterX + i * f.spalte;
        teil(name, text, {x, f.gitterUnten, x + f.spalte - 2, GitterOben(w) + 4 + f.kopfHoehe});
    }
    const Preisstufen stufen = PreisstufenVon(w.zone);
    for (int k = 0; k < stufen.anzahl; ++k) {
        char namen[512], preis[32];
        if (!StufeDerWoche(w, k, namen)) continue;
        Minutenpreis(k, stufen, true, preis);
        const LONG y = f.gitterUnten - 10 - 4 * k; // below the grid, in the levels' order
        teil(preis, namen, {kRand, y - 4, f.breite - kRand, y});
    }
}

void Schritt(Woche& w, int wochenDazu) {
    w.versatz = wochenDazu == 0 ? 0 : WochenImBereich(UhrJetzt(), w.versatz + wochenDazu);
    PlanMachen(w);
    WinInvalidateRect(w.anwendung, nullptr, TRUE);
}

// Once a minute: the mark moves on, and at the turn of the week an overview of the present week
// follows it.
void Minutentakt(Woche& w) {
    const Augenblick jetzt = UhrJetzt();
    WinStartTimer(hab, w.anwendung, ID_MINUTE, static_cast<ULONG>((60 - jetzt % 60) * 1000));
    int tag = -1;
    for (int i = 0; i < 7; ++i)
        if (jetzt >= w.plan.tage[i].beginn && jetzt < w.plan.tage[i].ende) tag = i;
    const bool neueWoche = w.versatz == 0 && tag < 0;
    const LONG y = tag < 0 ? 0 : GitterOben(w) - Minute(jetzt, w.plan.tage[tag]) * w.form.stunde / 60;
    if (neueWoche) PlanMachen(w);
    if (neueWoche || tag != w.markeTag || y != w.markeY) WinInvalidateRect(w.anwendung, nullptr, TRUE);
}

// The form for the client's size: the zone buttons in as many rows as the width needs, the
// first on top, and the arrows at its top corners.
void Anordnen(Woche& w) {
    SWP swp{};
    WinQueryWindowPos(w.anwendung, &swp);
    LONG breiten[kZonenAnzahl], x = kZonenX;
    int reihe[kZonenAnzahl], reihen = 1;
    for (int i = 0; i < kZonenAnzahl; ++i) {
        SWP k{};
        WinQueryWindowPos(w.zonen[i], &k);
        breiten[i] = k.cx;
        if (x > kZonenX && x + k.cx > swp.cx - kRand) {
            ++reihen;
            x = kZonenX;
        }
        reihe[i] = reihen - 1;
        x += k.cx;
    }
    w.form = FormFuer(swp.cx, swp.cy, reihen, PreisstufenVon(w.zone).anzahl);
    x = kZonenX;
    for (int i = 0; i < kZonenAnzahl; ++i) {
        if (i > 0 && reihe[i] != reihe[i - 1]) x = kZonenX;
        WinSetWindowPos(w.zonen[i], HWND_TOP, x, kZonenY + (reihen - 1 - reihe[i]) * kZonenZeile, 0, 0,
                        SWP_MOVE);
        x += breiten[i];
    }
    const LONG y = swp.cy - kRand - 24;
    WinSetWindowPos(w.zurueck, HWND_TOP, kRand, y, 32, 24, SWP_MOVE | SWP_SIZE);
    WinSetWindowPos(w.vor, HWND_TOP, swp.cx - kRand - 32, y, 32, 24, SWP_MOVE | SWP_SIZE);
}

void Anlegen(HWND hwnd, Woche& w) {
    ZonenknoepfeAnlegen(hwnd, kZonenX, kZonenY, ID_ZONE, w.zone, w.zonen);
    // Placed by Anordnen once the client has its size.
    w.zurueck = WinCreateWindow(hwnd, WC_BUTTON, "<", WS_VISIBLE | WS_SYNCPAINT | BS_PUSHBUTTON, 0, 0, 32, 24,
                                hwnd, HWND_TOP, ID_ZURUECK, nullptr, nullptr);
    w.vor = WinCreateWindow(hwnd, WC_BUTTON, ">", WS_VISIBLE | WS_SYNCPAINT | BS_PUSHBUTTON, 0, 0, 32, 24,
                            hwnd, HWND_TOP, ID_VOR, nullptr, nullptr);
    const Augenblick jetzt = UhrJetzt();
    WinStartTimer(hab, hwnd, ID_MINUTE, static_cast<ULONG>((60 - jetzt % 60) * 1000));
}

// The cursor keys step from week to week; the other keys (Tab) go on to the frame.
MRESULT Taste(HWND hwnd, Woche& w, MPARAM mp1, MPARAM mp2) {
    const USHORT flags = SHORT1FROMMP(mp1), vk = SHORT2FROMMP(mp2);
    if (!(flags & KC_VIRTUALKEY)) return 0;
    const bool los = flags & KC_KEYUP;
    switch (vk) {
    case VK_LEFT:
    case VK_UP:
    case VK_PAGEUP:
        if (!los) Schritt(w, -1);
        return TRUE;
    case VK_RIGHT:
    case VK_DOWN:
    case VK_PAGEDOWN:
        if (!los) Schritt(w, 1);
        return TRUE;
    case VK_HOME:
        if (!los) Schritt(w, 0);
        return TRUE;
    case VK_ESC:
        if (!los) WinPostMsg(hwnd, WM_CLOSE, 0, 0);
        return TRUE;
    default: return WinDefWindowProc(hwnd, WM_CHAR, mp1, mp2);
    }
}

// Every message but those the list answers for all its windows.
MRESULT Nachricht(HWND hwnd, Woche& w, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
    case WM_PAINT: Malen(hwnd, w); return 0;
    case WM_SIZE:
        Anordnen(w);
        WinInvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_TIMER:
        if (SHORT1FROMMP(mp1) == ID_MINUTE) Minutentakt(w);
        return 0;
    case WM_COMMAND:
        if (SHORT1FROMMP(mp1) == ID_ZURUECK) Schritt(w, -1);
        if (SHORT1FROMMP(mp1) == ID_VOR) Schritt(w, 1);
        return 0;
    case WM_CONTROL: {
        const USHORT id = SHORT1FROMMP(mp1);
        if (SHORT2FROMMP(mp1) == BN_CLICKED && id >= ID_ZONE && id < ID_ZONE + kZonenAnzahl) {
            w.zone = static_cast<Zone>(id - ID_ZONE);
            Anordnen(w); // the zone's prices may take another row
            WinInvalidateRect(hwnd, nullptr, TRUE);
        }
        return 0;
    }
    case WM_CHAR: return Taste(hwnd, w, mp1, mp2);
    case WM_LESBAR: Vorlesen(hwnd, w); return TRUE;
    default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

} // namespace

HWND WocheOeffnen(Zone zone) {
    WinRegisterClass(hab, kKlasse, Wochenfunktion, CS_SIZEREDRAW, 0);
    auto neu = std::make_unique<Woche>();
    neu->zone = zone;
    PlanMachen(*neu);
    // The full form: the full day where the screen allows it, three quarters of it on screens
    // below 768 pixels; smaller where the place beside the clock is smaller.
    const LONG stunde = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN) >= 759 ? 16 : 12;
    const Nebenfensterart art{kKlasse,  neu->texte.titel.c_str(), kBreite, Hoehe(stunde), kMinBreite,
                              kMinHoehe};
    Woche* w = Programm().wochen.Oeffnen(std::move(neu), art);
    if (!w) return 0;
    Anordnen(*w);
    return w->rahmen;
}

// The full form with its smaller hours.
bool WochePasst() { return NebenrahmenPasst(kBreite, Hoehe(12)); }

bool WocheGitter(HWND rahmen, RECTL& gitter) {
    const Woche* w = Programm().wochen.MitRahmen(rahmen);
    if (!w) return false;
    const Form& f = w->form;
    gitter = {kGitterX - 2, f.gitterUnten - 2, kGitterX + 7 * f.spalte + 1, GitterOben(*w) + 4 + f.kopfHoehe};
    return true;
}

bool WocheLesen(HWND rahmen, Augenblick& montag, Zone& zone) {
    const Woche* w = Programm().wochen.MitRahmen(rahmen);
    if (!w) return false;
    montag = w->plan.tage[0].beginn;
    zone = w->zone;
    return true;
}

MRESULT Wochenfunktion(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    return Programm().wochen.Verteilen(hwnd, msg, mp1, mp2, Anlegen, Nachricht);
}
