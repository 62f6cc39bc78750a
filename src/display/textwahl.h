// The choice of the texts the clock shows for a classification: the day-type text and the six
// lines of the tariff period, loaded from the text catalogue.
#pragma once

#include "calendar/zeitwotag.h"

// The texts that last from one refresh to the next; both start empty.
struct Anzeigetexte {
    char tagArtText[64];
    char tarifZeilen[6][64]; // name, hours, City, Region 50, Region 200, Fern
};

// Replaces the texts for the classification anzeige (with arbeit, the working record, for the
// 27.12.-30.12. test). A condition or row that does not hold leaves its text as it was.
void TexteWaehlen(const ZeitStatus& anzeige, const ZeitStatus& arbeit, Anzeigetexte& texte);

// One refresh of the live values for one reading of the clock: classifies moment into v (and u),
// forms the time text (9 bytes, "HH:MM:SS") and chooses the texts. Allocates nothing.
void AnzeigeBerechnen(std::time_t moment, Anzeigetexte& texte, char* uhrzeitText);
