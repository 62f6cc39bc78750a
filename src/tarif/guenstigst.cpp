// The search for the cheapest start: from one start to the next at which the cost can change.
#include "tarif/guenstigst.h"

#include <cassert>

// Why it is exact. Begin a call one second later: each of its units begins one second later. The
// first unit's length is that of the period of its second; while each unit's second stays in the
// stretch of the period it was in, every unit keeps its length, so every unit begins the same
// time after the call's start and the same units fit into its length: the cost stays. This holds
// for every shift less than the call's spielraum (the least distance from the last unit in a
// stretch to that stretch's end, AnrufZaehlen): the last unit is the one nearest the end, the
// others lie before it. So the cost is the same for every start from s to s + spielraum - 1, and
// the search needs to count only the start of each such run: the span's first second and each
// second at which a unit has just moved into another period. The earliest start of the least
// cost is the first of its run; taking only a cost lower than the best so far keeps the earliest.
// A run is at least a second long, and the runs end only where a unit meets a change of period,
// so a 1-hour call over a week takes some thousands of counts, each of a few stretches.
Guenstigst GuenstigstenBeginnSuchen(Augenblick von, std::int64_t spanne, std::int64_t dauer, Zone zone) {
    assert(spanne >= 1 && spanne <= kAnrufHoechstdauer && dauer >= 1 && dauer <= kAnrufHoechstdauer &&
           "a span or a call out of range");
    const Augenblick bis = von + static_cast<Augenblick>(spanne); // the first start not looked at
    Tarifverlauf verlauf;
    verlauf.Erfassen(von, bis - 1 + static_cast<Augenblick>(dauer));
    Guenstigst g;
    std::int64_t spielraum = 0;
    g.sofort = AnrufZaehlen(verlauf, von, dauer, zone, &spielraum);
    g.guenstigst = g.sofort;
    g.schritte = 1;
    for (Augenblick beginn = von; spielraum < bis - beginn;) {
        beginn += static_cast<Augenblick>(spielraum);
        const Anruf anruf = AnrufZaehlen(verlauf, beginn, dauer, zone, &spielraum);
        ++g.schritte;
        if (anruf.einheiten < g.guenstigst.einheiten) g.guenstigst = anruf;
    }
    return g;
}
