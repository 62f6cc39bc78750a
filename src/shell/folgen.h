// --follow: the text mode's record written anew each time the second of the clock changes.
#pragma once

#include <cstdio>

enum class Folgeart {
    Json,      // one JSON object a line, for status bars and scripts
    Bildschirm // the text view redrawn in place on a terminal
};

// Writes the record of the current second at once and then just after each change of the
// program clock's second, flushing each, until SIGINT or SIGTERM arrives or the reader of aus
// goes away. Sleeps between seconds. Returns the exit status: 0 when stopped, 1 when aus cannot
// be written for another reason (said on stderr).
int Folgen(Folgeart art, std::FILE* aus);
