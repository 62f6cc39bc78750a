// The command line of zonaklok: options, their checks, and the reading of a local time.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

#include "calendar/augenblick.h"
#include "shell/geometrie.h"
#include "shell/vorlage.h"
#include "tarif/gebuehren.h"

// Zeile: a --format line; Waybar: --waybar's objects.
enum class Modus { Fenster, Text, Json, Bildschirmfoto, Hilfe, Version, Zeile, Waybar };

// The window a run opens (or, with --screenshot, renders; with --json, prints as data).
enum class Fensterart { Uhr, Zaehler, Woche };

// What a run does, decided by the command line's table of rules (befehlszeile.cpp).
enum class Auftrag {
    Hilfe,
    Version,
    Fenster,
    Text,
    Json,
    Zeilen,
    Bildschirmfoto,
    Kosten,
    Guenstigst,
    Rechnung,
    Nebenfenster
};

struct Optionen {
    Auftrag auftrag = Auftrag::Fenster;
    Modus modus = Modus::Fenster;
    bool zeitGegeben = false;
    Augenblick zeit = 0;                  // with --at: the moment the clock starts at
    int layout = 0;                       // with --layout: 480, 600, 768 or 1024; 0 follows the screen
    int skala = 0;                        // with --scale: 1 to 4; 0 lets the window system choose
    std::string fotoDatei;                // with --screenshot
    bool kosten = false;                  // --cost: what a call costs, as text or (with --json) as JSON
    std::int64_t dauer = 0;               // with --cost: seconds, 1 to kAnrufHoechstdauer
    Zone zone = Zone::City;               // with --zone
    std::string zeitzone;                 // with --tz: a zone of the time-zone database, put into TZ
    bool folgen = false;                  // --follow: the record anew each second, with --json or --print
    Fensterart fenster = Fensterart::Uhr; // --meter or --week in place of the clock
    std::int64_t vergangen = -1;          // with --meter: --elapsed, seconds the call has run
    Vorlage vorlage;                      // --format TEMPLATE, read; for --waybar its default
    Geometrie geometrie;                  // with --geometry: the clock window's size and place
    std::string anzeige;                  // with --display: the X display, put into DISPLAY
    bool guenstigst = false;              // --cheapest: the cheapest start of a call of dauer
    std::int64_t spanne =
        std::int64_t{24} * 3600; // with --cheapest: --within, the starts looked at in seconds
    bool rechnung = false;       // --bill: the cost of each call of a file, and the totals
    std::string rechnungDatei;   // with --bill: the file, "-" for standard input
    bool csv = false;            // with --bill: --csv, the calls as CSV
};

// Reads argv into values, then decides the run from one table of the combinations the options
// may not make: the first broken rule is the error. On a usage error returns false and puts one
// line (without the program name) into fehler. A --tz zone is set as TZ before --at is read,
// wherever it stands. terminal: whether standard output is a terminal (--print --follow needs one).
bool BefehlszeileLesen(int argc, char** argv, Optionen& optionen, std::string& fehler, bool terminal = true);

// Reads a local time "YYYY-MM-DD HH:MM[:SS]" (or with T between date and time) in the TZ setting
// last applied (tzset), years 1583 to 9999. A repeated local hour (the clocks go back) is read as
// date -d reads it (AugenblickVon), the same whatever was read before; an explicit offset after
// the time ("1996-10-27 02:30+02:00", or Z) names the moment exactly, as in ISO 8601. ortszeit,
// if given, gets the moment's local time in TZ. On failure returns false and says why in fehler.
bool ZeitLesen(const char* text, Augenblick& zeit, std::string& fehler, std::tm* ortszeit = nullptr);

// Reads the length of a call: seconds ("900"), M:SS or H:MM:SS ("15:00", "1:05:30"), or units
// h, m, s in this order ("90s", "15m", "1h30m", "2h"), from 1 second to kAnrufHoechstdauer;
// numbers may have leading zeros ("01:05:30", "090s"), and "0", "00", "0:00" are no time at all.
// On failure returns false and says why in fehler.
bool DauerLesen(const char* text, std::int64_t& sekunden, std::string& fehler);

// The text of --help.
const char* Hilfetext();
