// When the tariff period next changes after a moment, and to which period.
#pragma once

#include <array>
#include <cstdint>
#include <ctime>
#include <vector>

#include "calendar/augenblick.h"

struct Wechsel {
    Augenblick wann;        // the first second of the new period
    std::uint8_t tarifzeit; // the period from then on
    // No change before the calendar ends (31.12.9999 23:59:59): wann is the first second after
    // that end, tarifzeit the period of moment.
    bool keiner = false;
};

// The tariff's bounds are whole hours of the local time, and the local time jumps where the zone
// changes its UTC offset (at any minute and second: 00:06:32 when Berlin left its mean time), so
// this walks the local full hours and those offset changes after moment and returns the first
// whose period differs. A moment past the calendar's end counts as its last second. With no change
// within two weeks (none in any time zone), the last moment looked at, with the present period.
// Classifies into a copy of its own: u and v stay as they are.
Wechsel NaechsterWechsel(Augenblick moment);

// NaechsterWechsel for many moments in any order (the calls of a bill): the changes of each UTC
// day are found once, as NaechsterWechsel finds them, and kept, so that a moment asked for again
// costs a look-up. Each day has its place among kTagePlaetze (by its number): days within some
// eleven years of each other are all kept, one further away takes a place over. The memory is the
// same however many moments are asked for. For the TZ setting in force while it lives.
class Wechselspeicher {
public:
    Wechselspeicher();

    // The same as NaechsterWechsel(moment).
    Wechsel Naechster(Augenblick moment);
    // The period in force at moment, as ZeitWoTag classifies it.
    std::uint8_t Tarifzeit(Augenblick moment);

    static constexpr std::size_t kTagePlaetze = 4096;
    static constexpr Augenblick kTag = 86400;

private:
    // A day has at most seven changes of its own; a UTC day spans two local ones, and a change of
    // the offset adds a few. A day with more is not kept.
    static constexpr int kWechselProTag = 16;
    // The changes within [beginn, beginn + kTag).
    struct Tag {
        bool belegt = false;
        bool voll = false;       // more changes than there is room for: asked for anew each time
        bool endet = false;      // the calendar ends on this day: ende is the first moment past it
        std::uint8_t anfang = 0; // the period at beginn
        std::uint8_t anzahl = 0;
        Augenblick beginn = 0;
        Augenblick ende = 0;
        std::array<std::uint32_t, kWechselProTag> ab{}; // each change, in seconds after beginn
        std::array<std::uint8_t, kWechselProTag> tarifzeit{};
    };
    // The day that holds moment, found now or before.
    const Tag& TagVon(Augenblick moment);
    // How many of the day's changes come at or before moment: the same work wherever it lies.
    static int Vergangen(const Tag& tag, Augenblick moment);

    Augenblick letzte_; // the calendar's last second
    std::vector<Tag> tage_;
};
