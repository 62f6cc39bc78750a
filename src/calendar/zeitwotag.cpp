// Day and tariff-period classification: the decisions are made on strftime texts of the C
// locale and on the hour of the day as a floating-point number against whole-hour bounds.
#include "calendar/zeitwotag.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "calendar/kalender.h"

namespace {

// Turns a moment into calendar fields, a German weekday name, a day type and a tariff period.
// Klassifizieren converts the moment to local time and hands it to Einordnen, which formats it
// with strftime, reads the numbers back from those texts and looks the day up among the movable
// holidays. The day type is settled before the period, because it selects the row of the tariff
// table. Nothing is kept between calls but the caller's record and the process-wide time zone
// setting. OrtszeitImBereich serves callers that need the moment held within the calendar.
struct Wochentag {
    const char* kurz;
    const char* name;
};
constexpr Wochentag wochentage[] = {
    {"Sun", "Sonntag"},    {"Mon", "Montag"},  {"Tue", "Dienstag"}, {"Wed", "Mittwoch"},
    {"Thu", "Donnerstag"}, {"Fri", "Freitag"}, {"Sat", "Samstag"},
};

// A half-open range of hours, lower <= t < upper, and the tariff period it assigns.
struct Bereich {
    double von, bis;
    std::uint8_t tarifzeit;
};
struct Zeile {
    const Bereich* bereiche;
    // Written by hand in tariftabelle, so it must follow when a range is added to or taken from a
    // row.
    int anzahl;
};
// The ranges of a row cover 0 to 24 without gap or overlap, so one at most fits: 9:30 is 9.5, lies
// in {9, 12, 2} and gives period 2.
constexpr Bereich werktag[] = {{0, 2, 4},   {2, 5, 5},   {5, 9, 1},  {9, 12, 2},
                               {12, 18, 3}, {18, 21, 1}, {21, 24, 4}};
constexpr Bereich wochenende[] = {{0, 5, 7}, {5, 21, 6}, {21, 24, 7}};
constexpr Bereich feiertag[] = {{0, 5, 9}, {5, 21, 8}, {21, 24, 9}};
constexpr Bereich zwischenWerktag[] = {{0, 2, 12},  {2, 5, 13},   {5, 9, 10},
                                       {9, 18, 11}, {18, 21, 10}, {21, 24, 12}};
// Indexed by the day type; 27.12. to 30.12. at the weekend takes the holiday periods.
constexpr Zeile tariftabelle[6] = {
    {nullptr, 0}, {werktag, 7}, {wochenende, 3}, {feiertag, 3}, {zwischenWerktag, 6}, {feiertag, 3},
};

bool EinerVon(const char* text, std::initializer_list<const char*> liste) {
    for (const char* s : liste)
        if (std::strcmp(text, s) == 0) return true;
    return false;
}

bool IstWerktagstext(const char* kurz) { return EinerVon(kurz, {"Mon", "Tue", "Wed", "Thu", "Fri"}); }
bool IstWochenendtext(const char* kurz) { return EinerVon(kurz, {"Sat", "Sun"}); }

// Later rules overwrite earlier ones, so the order is the precedence: Saturday 28.12.1996 is first
// set to 2, then to 5. If no text matches, the day type stays as it came in.
void TagartBestimmen(ZeitStatus& s, const char* kurz, const char* schluessel, bool beweglicherFeiertag) {
    if (IstWerktagstext(kurz)) s.tagart = TAGART_WERKTAG;
    if (IstWochenendtext(kurz)) s.tagart = TAGART_WOCHENENDE;
    if (EinerVon(schluessel, {"24:12", "25:12", "26:12", "31:12", "01:01", "01:05", "03:10"}) ||
        beweglicherFeiertag)
        s.tagart = TAGART_FEIERTAG;
    const bool zwischen = EinerVon(schluessel, {"27:12", "28:12", "29:12", "30:12"});
    if (zwischen && IstWerktagstext(kurz)) s.tagart = TAGART_ZWISCHEN_WERKTAG;
    if (zwischen && IstWochenendtext(kurz)) s.tagart = TAGART_ZWISCHEN_WOCHENENDE;
}

void TarifzeitBestimmen(ZeitStatus& s, double t) {
    // Keeps the index inside the table; for any other day type the period stays unchanged.
    if (s.tagart < 1 || s.tagart > 5) return;
    const Zeile& zeile = tariftabelle[s.tagart];
    for (int i = 0; i < zeile.anzahl; ++i)
        if (zeile.bereiche[i].von <= t && t < zeile.bereiche[i].bis)
            s.tarifzeit = zeile.bereiche[i].tarifzeit;
}

// strftime leaves its buffer undefined when the text does not fit (a year past 9999): then the
// text is empty rather than unterminated.
void Formatieren(char* puffer, std::size_t groesse, const char* format, const std::tm& zeit) {
    if (std::strftime(puffer, groesse, format, &zeit) == 0) puffer[0] = '\0';
}

} // namespace

Einordnung Einordnen(const std::tm& zeit, const ZeitStatus& vorher) {
    Einordnung e{vorher, -1};
    ZeitStatus& s = e.status;
    // Each buffer holds its text and the terminator exactly, "%d:%m" needing 5 + 1 bytes. A
    // five-digit year does not fit jahrText and is then read as 0.
    char stunden[4] = "", minuten[4] = "", sekunden[4] = "", kurz[4] = "", schluessel[6] = "";
    char tagText[3] = "", monatText[3] = "", jahrText[5] = "";
    Formatieren(stunden, sizeof stunden, "%H", zeit);
    Formatieren(minuten, sizeof minuten, "%M", zeit);
    Formatieren(sekunden, sizeof sekunden, "%S", zeit);
    Formatieren(kurz, sizeof kurz, "%a", zeit);
    Formatieren(schluessel, sizeof schluessel, "%d:%m", zeit);
    Formatieren(tagText, sizeof tagText, "%d", zeit);
    Formatieren(monatText, sizeof monatText, "%m", zeit);
    Formatieren(jahrText, sizeof jahrText, "%Y", zeit);

    s.tag = static_cast<std::uint8_t>(std::strtol(tagText, nullptr, 10));
    s.monat = static_cast<std::uint8_t>(std::strtol(monatText, nullptr, 10));
    s.jahr = static_cast<std::int32_t>(std::strtol(jahrText, nullptr, 10));

    const Tageszahl heute = julian(s.tag, s.monat, s.jahr);
    const Feiertagsliste liste = feiertage(s.jahr);
    // Both sides are day numbers from julian, so plain equality works across months. Easter Sunday
    // 7.4.1996 plus 50 days is 27.5.1996, which gives position 5.
    for (int i = 0; i < 6 && e.beweglicherFeiertag < 0; ++i)
        if (liste.tage[i] == heute) e.beweglicherFeiertag = i;

    std::memset(s.wotagKurz, 0, sizeof s.wotagKurz);
    std::memset(s.datum, 0, sizeof s.datum);
    Formatieren(s.wotagKurz, 4, "%a", zeit);
    Formatieren(s.datum, 11, "%d.%m.%Y", zeit);

    std::memset(s.wotag, 0, sizeof s.wotag);
    // A weekday text that matches no entry leaves ten blanks here, not the name carried over from
    // vorher.
    std::memset(s.wotag, ' ', 10);
    for (const Wochentag& w : wochentage) {
        if (std::strcmp(s.wotagKurz, w.kurz) == 0) {
            std::strcpy(s.wotag, w.name);
            break;
        }
    }

    // Full hours have no fraction and so meet their bounds exactly, while 8:59:59 is about 8.9997
    // and still belongs to the range before 9.
    const double t = std::strtod(stunden, nullptr) + std::strtod(minuten, nullptr) / 60 +
                     std::strtod(sekunden, nullptr) / 3600;
    TagartBestimmen(s, kurz, schluessel, e.beweglicherFeiertag >= 0);
    TarifzeitBestimmen(s, t);
    return e;
}

ZeitStatus Klassifizieren(Augenblick moment, ZeitStatus& s) {
    tzset(); // a changed TZ applies from the next reading on
    std::tm zeit{};
    Ortszeit(moment, zeit);
    // s supplies the previous values and receives the result; Einordnen works on a copy, so the
    // two do not disturb each other.
    s = Einordnen(zeit, s).status;
    return s;
}

ZeitStatus ZeitWoTag(Augenblick moment) {
    ZeitStatus s{};
    return Klassifizieren(moment, s);
}

std::tm OrtszeitImBereich(Augenblick& moment) {
    tzset(); // a changed TZ applies from the next reading on
    std::tm zeit{};
    // A failed conversion takes the same path as a year past the end.
    if (Ortszeit(moment, zeit) && zeit.tm_year + 1900 <= kLetztesJahr) return zeit;
    std::tm ende{};
    ende.tm_year = kLetztesJahr - 1900;
    ende.tm_mon = 11;
    ende.tm_mday = 31;
    ende.tm_hour = 23;
    ende.tm_min = 59;
    ende.tm_sec = 59;
    // Lets mktime find out whether summer time applies at that date.
    ende.tm_isdst = -1;
    moment = AugenblickVon(ende);
    zeit = std::tm{};
    // Converted back from the new moment, so that the returned time and the caller's changed
    // moment agree.
    Ortszeit(moment, zeit);
    return zeit;
}

Augenblick ImZeitbereich(Augenblick moment) {
    // Changes only this function's own copy of the moment; the broken-down time is not needed.
    OrtszeitImBereich(moment);
    return moment;
}
