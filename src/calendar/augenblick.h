// The moment the clock works with: seconds since 1970-01-01 00:00 UTC in 64 bits, whatever width
// the C library's time_t has (32 bits in the browser build), so every date to 31.12.9999 fits.
#pragma once

#include <cstdint>
#include <ctime>

using Augenblick = std::int64_t;

// The local time of moment in the TZ setting, as localtime_r gives it; false where it cannot.
bool Ortszeit(Augenblick moment, std::tm& zeit);

// The moment of a local time (its tm_isdst not looked at), as mktime reads it in a process that
// has read none before, and date -d with it: a repeated hour reads the same whatever was read
// before. zeit becomes the local time of the moment, normalised; in a gap that a change of the
// offset skips, that is another wall time than the one asked for. -1 where it cannot.
Augenblick AugenblickVon(std::tm& zeit);
