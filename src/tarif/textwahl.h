// The choice of the texts the clock shows for a classification: the day-type text and the six
// lines of the tariff period, loaded from the text catalogue.
#pragma once

#include "calendar/augenblick.h"
#include "calendar/zeitwotag.h"

// The texts that last from one refresh to the next; both start empty.
struct Anzeigetexte {
    char tagArtText[64];
    char tarifZeilen[6][64]; // name, hours, City, Region 50, Region 200, Fern
};

// Replaces the texts for the classification anzeige (with arbeit, the working record, for the
// 27.12.-30.12. test). A condition or row that does not hold leaves its text as it was.
void TexteWaehlen(const ZeitStatus& anzeige, const ZeitStatus& arbeit, Anzeigetexte& texte);

// One refresh of the live values: the classification of one moment, the texts chosen for it and
// the time text, all from one conversion to local time.
struct Anzeigestand {
    ZeitStatus status;
    Anzeigetexte texte;
    char uhrzeitText[9]; // "HH:MM:SS"
};

// The refresh for moment (past the calendar's end: its last second). bisher is the refresh
// before, whose texts stay where no condition or row of this one holds (a fresh Anzeigestand{}
// at start). Allocates nothing.
Anzeigestand AnzeigeBerechnen(Augenblick moment, const Anzeigestand& bisher);
