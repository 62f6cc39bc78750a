// The moment's conversions where time_t has 64 bits: the C library's own.
#include "calendar/augenblick.h"

static_assert(sizeof(std::time_t) >= sizeof(Augenblick), "a 32-bit time_t needs web/augenblick_musl.cpp");

bool Ortszeit(Augenblick moment, std::tm& zeit) {
    const std::time_t t = moment;
    return localtime_r(&t, &zeit) != nullptr;
}

Augenblick AugenblickVon(std::tm& zeit) { return mktime(&zeit); }
