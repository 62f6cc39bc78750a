// The scroll bar's arithmetic in 64 bits.
#include "viewer/leiste.h"

#include <algorithm>
#include <cstdint>

namespace {

// a * b / c rounded to the nearest integer, for a, b >= 0 and c > 0.
std::int64_t Anteil(std::int64_t a, std::int64_t b, std::int64_t c) { return (a * b + c / 2) / c; }

} // namespace

Griff GriffBerechnen(int spur, int sicht, int hoechstens, int versatz) {
    spur = std::max(0, spur);
    // Nothing to scroll: the thumb fills the track. This also keeps the division by hoechstens
    // below from being one by zero.
    if (hoechstens <= 0) return {0, spur};
    const std::int64_t gesamt = static_cast<std::int64_t>(std::max(0, sicht)) + hoechstens;
    // With spur 200, sicht 50 and hoechstens 150 the book has 200 rows and the thumb is 50 long;
    // at versatz 75 it begins at 75. On a track shorter than kGriffMindestens the lower bound
    // shrinks too, as clamp needs it not above the upper.
    const int laenge = static_cast<int>(std::clamp<std::int64_t>(Anteil(spur, std::max(0, sicht), gesamt),
                                                                 std::min(kGriffMindestens, spur), spur));
    const int anfang =
        static_cast<int>(Anteil(spur - laenge, std::clamp(versatz, 0, hoechstens), hoechstens));
    return {anfang, laenge};
}

int VersatzNachZug(int versatz, int zug, int spur, int laenge, int hoechstens) {
    const int frei = spur - laenge;
    // A thumb without free way cannot be dragged; the offset is only brought into range.
    if (frei <= 0 || hoechstens <= 0) return std::clamp(versatz, 0, std::max(0, hoechstens));
    // Anteil takes no negative values, so the sign is put back afterwards and both directions
    // round alike. The widening before abs matters for the smallest int, whose absolute value no
    // int holds.
    const std::int64_t weg = Anteil(std::abs(static_cast<std::int64_t>(zug)), hoechstens, frei);
    const std::int64_t neu = static_cast<std::int64_t>(versatz) + (zug < 0 ? -weg : weg);
    return static_cast<int>(std::clamp<std::int64_t>(neu, 0, hoechstens));
}
