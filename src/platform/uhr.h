// The program clock: the moment the clock shows, read once per refresh.
// Normally the system clock. After UhrStellen it runs on from the given moment at the pace of a
// monotonic source (the --at option, tests); the headless host swaps in its own virtual source.
#pragma once

#include <cstdint>
#include <ctime>

// The current moment of the program clock, in seconds since the epoch.
std::time_t UhrJetzt();

// The same in milliseconds, for waiting until the next second begins.
std::int64_t UhrJetztMs();

// From now on the clock runs on from moment.
void UhrStellen(std::time_t moment);

// The clock follows the system clock again.
void UhrSystemzeit();

// Milliseconds of the monotonic source; timers use the same source.
std::int64_t UhrMonotonMs();

// Replaces the monotonic source (nullptr: CLOCK_MONOTONIC). A set clock keeps its moment across
// the swap, so it does not jump.
using UhrQuelle = std::int64_t (*)();
void UhrQuelleSetzen(UhrQuelle quelle);
