// The program clock: the moment the clock shows, read once per refresh.
// Normally the system clock. After UhrStellen it runs on from the given moment at the pace of a
// monotonic source (the --at option, tests); the headless host swaps in its own virtual source.
// Each platform (plattform.h) has its own program clock: the calls read and set the one of the
// platform bound to the calling thread.
#pragma once

#include <cstdint>
#include <ctime>

// The current moment of the program clock, in seconds since the epoch (64 bits, whatever time_t is).
std::int64_t UhrJetzt();

// The same in milliseconds, for waiting until the next second begins.
std::int64_t UhrJetztMs();

// The second a millisecond of the program clock lies in (rounded down, also before 1970).
std::int64_t UhrSekundeVon(std::int64_t ms);

// From now on the clock runs on from moment.
void UhrStellen(std::int64_t moment);

// The clock follows the system clock again (under another source: from the system's current
// second on, at that source's pace).
void UhrSystemzeit();

// Milliseconds of the monotonic source; timers use the same source.
std::int64_t UhrMonotonMs();

// Replaces the monotonic source (nullptr: CLOCK_MONOTONIC). The program clock then runs at the
// new source's pace, from the beginning of its current second (also when it followed the system
// clock, which it follows again when the source is taken back). Back to CLOCK_MONOTONIC, a set
// clock keeps its moment.
using UhrQuelle = std::int64_t (*)();
void UhrQuelleSetzen(UhrQuelle quelle);
