// Lines for the user: a value repeated in an error line, and the end of a program's text output.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The most characters of a value that an error line repeats.
inline constexpr std::size_t kWertHoechstens = 60;

// The value as a message repeats it: at most kWertHoechstens characters (a UTF-8 sequence is
// never cut), a longer one cut and ended with "…". A 100 KB argument stays a one-line message.
// Control characters and bytes that are no UTF-8 come escaped ("\n", "\x1B", "\u009B"), so a
// value can neither break the line nor steer the terminal.
std::string Gekuerzt(std::string_view wert);

// The same in the quotation marks of the user's language ("mond", »mond«).
std::string Zitiert(std::string_view wert);

// Call before a text mode writes to standard output: a reader that goes away early
// (zonaklok --json | true) then ends the writing quietly instead of killing the program.
void AusgabeBeginnen();

// Flushes and closes standard output and says whether everything arrived: 0 if so, or if the
// reader had gone away; otherwise writes "<programm>: cannot write the output: <reason>" to
// standard error and returns 1. The last call of a text mode; nothing may be written after it.
int AusgabeBeenden(const char* programm);
