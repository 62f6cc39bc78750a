// --follow: the text mode's record written anew each time the second of the clock changes.
#pragma once

#include <cstdio>
#include <ctime>
#include <functional>
#include <string>

#include "calendar/augenblick.h"

enum class Folgeart {
    Zeilen,    // one line a record (JSON, a --format line, a waybar object), for bars and scripts
    Bildschirm // the text view redrawn in place on a terminal
};

// The record of one moment, as it is written.
using Datensatzquelle = std::function<std::string(Augenblick)>;

// Writes the record of the current second at once and then just after each change of the
// program clock's second, each in one write, until the reader of aus goes away or SIGHUP,
// SIGINT, SIGTERM or SIGQUIT arrives; each of these ends it at once, also while a write waits
// for a reader that stopped reading, and a redrawn terminal gets its cursor back. Sleeps between
// seconds. Returns the exit status: 0 when stopped, 1 when aus cannot be written for another
// reason (said on stderr). SIGQUIT ends the program by that signal, as it would without this.
int Folgen(Folgeart art, const Datensatzquelle& datensatz, std::FILE* aus);
