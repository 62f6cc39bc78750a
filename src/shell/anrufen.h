// --cheapest and --bill as runs of the program: their checks, their output and their exit status.
#pragma once

#include "shell/befehlszeile.h"

// The cheapest start of a call of --cheapest DURATION in --zone within --within from --at or now,
// as text or JSON. 0, or 1 when the output cannot be written, 2 when the span reaches past the
// calendar.
int GuenstigstLauf(const Optionen& optionen);

// The bill of the calls in --bill FILE ("-": standard input), as text, JSON or CSV. 0, or 1 when a
// line was bad (each said on standard error), the file cannot be read or the output cannot be written.
int RechnungLauf(const Optionen& optionen);
