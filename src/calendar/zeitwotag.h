// Day and tariff-period classification of a moment: date fields, German weekday, day type and
// one of the thirteen tariff periods of July 1996.
#pragma once

#include <cstdint>
#include <ctime>

#include "calendar/augenblick.h"

// Day types.
enum : std::uint8_t {
    TAGART_WERKTAG = 1,             // Monday to Friday
    TAGART_WOCHENENDE = 2,          // Saturday or Sunday
    TAGART_FEIERTAG = 3,            // a public holiday
    TAGART_ZWISCHEN_WERKTAG = 4,    // 27.12. to 30.12. on Monday to Friday
    TAGART_ZWISCHEN_WOCHENENDE = 5, // 27.12. to 30.12. on Saturday or Sunday
};

// The classification record.
struct ZeitStatus {
    std::uint8_t tarifzeit; // tariff period, 1 to 13; its texts: TarifText (tarif/tariftext.h)
    std::uint8_t tagart;    // day type, 1 to 5
    std::uint8_t tag;       // day of the month
    std::uint8_t monat;     // month
    std::int32_t jahr;      // year
    char wotagKurz[4];      // "%a" of the C locale: "Sun" to "Sat"
    char wotag[12];         // German weekday name, "Donnerstag" the longest
    char datum[16];         // "%d.%m.%Y", for example "07.04.1996"
};

// The classification of one broken-down local time, and which of the year's movable holidays
// (the position in its Feiertagsliste) that day is, -1 for none: the text choice needs no second
// computation of the holidays.
struct Einordnung {
    ZeitStatus status;
    int beweglicherFeiertag;
};

// Classifies a local time. tagart and tarifzeit keep the values of vorher should no rule hold.
Einordnung Einordnen(const std::tm& ortszeit, const ZeitStatus& vorher = ZeitStatus{});

// Classifies the moment in the local time of the TZ setting (applied afresh at every call).
ZeitStatus ZeitWoTag(Augenblick moment);

// The calendar ends with the year 9999: five-digit years have no date text.
inline constexpr int kLetztesJahr = 9999;

// The local time of moment in the TZ setting (applied afresh): one conversion. A moment after
// 31.12.9999 23:59:59 local time is moved to that last second first: the clock keeps showing it
// rather than a date it cannot write.
std::tm OrtszeitImBereich(Augenblick& moment);

// The moment itself, or past the calendar's end its last second.
Augenblick ImZeitbereich(Augenblick moment);

// The same as ZeitWoTag into a record of the caller's (for looking ahead in time). tagart and
// tarifzeit keep the record's previous values should no rule hold.
ZeitStatus Klassifizieren(Augenblick moment, ZeitStatus& arbeitskopie);
