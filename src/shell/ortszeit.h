// The time zone of this run: the check of a --tz name, the zone's name as the output shows it,
// local times in ISO 8601 with their offset from UTC, and the weekday's name for the user.
#pragma once

#include <cstddef>
#include <ctime>
#include <string>

#include "calendar/augenblick.h"

// True when name is a zone of the time-zone database on this machine (a whole, valid TZif file
// under TZDIR or /usr/share/zoneinfo), such as "Europe/Berlin" or "UTC". Names that climb out of
// the database ("..", a leading "/") are refused. Otherwise grund (if given) says why, as the end
// of a sentence that begins with the name: "is not a valid time-zone file (cut short or damaged)".
bool ZeitzoneBekannt(const char* name, std::string* grund = nullptr);

// Whether the C library reads tz as a zone rather than falling back to UTC unannounced: a valid
// TZif file (a name of the database, or a path), or a POSIX rule with a zone name and an offset
// ("CET-1CEST,M3.5.0,M10.5.0/3"). No TZ or an empty one is UTC by definition, so true.
bool ZeitzoneVerstanden(const char* tz);

// The zone in force: the TZ value as given, else the name of the system's zone
// (/etc/localtime), else "UTC".
std::string ZeitzoneName();

// The offset from UTC at moment in the local time of TZ: "+01:00" (seconds only where the zone
// has them, as local mean times do: "+00:53:28").
std::string UtcVersatz(Augenblick moment);

// The local time of moment, and half a second later where halbeSekunde says so:
// "1996-07-01T18:00:07+02:00", "1996-07-01T18:00:07.5+02:00".
std::string IsoZeit(Augenblick moment, bool halbeSekunde = false);

// The same two without allocating, for a local time already converted (its tm_gmtoff set, its
// year one of the calendar's), into ziel of kVersatzPlatz or kIsoZeitPlatz bytes, with a
// terminator; each returns the length before it. A bill writes one for each of its calls.
inline constexpr std::size_t kVersatzPlatz = 16;
inline constexpr std::size_t kIsoZeitPlatz = 48;
std::size_t VersatzSchreiben(long versatz, char* ziel);
std::size_t IsoZeitSchreiben(const std::tm& zeit, bool halbeSekunde, char* ziel);

// The weekday's name in the user's language (gettext's, UTF-8), wotag counted as tm_wday counts
// (0 Sunday): the one list of the English names, for the windows and the text modes alike.
const char* WochentagName(int wotag);
