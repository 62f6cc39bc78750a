// The week overview's data: for each day from Monday to Sunday, the stretches of local time
// between tariff period changes; and the price levels that colour them.
#pragma once

#include <cstdint>
#include <ctime>

#include "calendar/augenblick.h"
#include "calendar/zeitwotag.h"
#include "tarif/gebuehren.h"

// A stretch of one period within a day: [von, bis).
struct Tagesstrecke {
    Augenblick von;
    Augenblick bis;
    std::uint8_t tarifzeit;
};

// A day has at most seven period changes (a working day: 0, 2, 5, 9, 12, 18, 21 o'clock).
inline constexpr int kStreckenMax = 8;

struct Plantag {
    ZeitStatus status;   // the day as the clock classifies it (date, weekday, day type)
    char tagArtText[64]; // the clock's day-type text for it ("normaler Werktag", "Karfreitag")
    Augenblick beginn;   // the day's first local second
    Augenblick ende;     // the next day's first local second
    Tagesstrecke strecken[kStreckenMax];
    int streckenAnzahl;
};

struct Wochenplan {
    Plantag tage[7]; // Monday to Sunday
};

// The week from Monday to Sunday that holds the local date of moment, moved by wochen weeks, in
// the local time of TZ. A date the zone skips, and a day outside the calendar's years 1583 to
// 9999, keeps its place with its date and weekday and no stretches (beginn == ende). Allocates
// nothing.
Wochenplan WochenplanBerechnen(Augenblick moment, int wochen = 0);

// wochen, or the nearest number of weeks from the week of moment that still holds a day of the
// calendar (1.1.1583 to 31.12.9999): stepping through the weeks stops at the range.
int WochenImBereich(Augenblick moment, int wochen);

// A local moment as "HH:MM", or "HH:MM:SS" where it is not a whole minute (cut, not rounded);
// the end of a day as "24:00". ziel holds kUhrzeitTextGroesse bytes.
inline constexpr int kUhrzeitTextGroesse = 9;
void UhrzeitText(Augenblick moment, const Plantag& tag, char* ziel);

// The price levels of a zone: its distinct unit lengths over all periods, cheapest first.
struct Preisstufen {
    std::int32_t halbeProTE[13];
    int anzahl;
};
Preisstufen PreisstufenVon(Zone zone);
// The level (0 = cheapest) of a period in a zone.
int PreisstufeVon(Zone zone, std::uint8_t tarifzeit);

// What a minute costs at a unit length, in tenths of a pfennig (0,12 DM per unit), rounded.
std::int32_t ZehntelpfennigProMinute(std::int32_t halbeProTE);
