// The call meter's figures, read off the cost model: the units of the whole seconds gone, and the
// one unit that may have begun in the fraction of a second since.
#include "tarif/zaehlerstand.h"

#include <algorithm>

#include "calendar/zeitwotag.h"

namespace {

// When the unit after the last one of the call begins, in half-seconds after its start.
std::int64_t NaechsteHalbe(const Anruf& anruf) {
    const Abschnitt& a = anruf.abschnitte[static_cast<std::size_t>(anruf.abschnittAnzahl - 1)];
    return a.beginnHalbe + a.einheiten * a.halbeSekundenProTE;
}

} // namespace

Zaehlerstand ZaehlerstandBerechnen(Augenblick beginn, std::int64_t vergangenMs, Zone zone) {
    vergangenMs = std::clamp<std::int64_t>(vergangenMs, 0, kAnrufHoechstdauer * 1000);
    const std::int64_t sekunden = vergangenMs / 1000;
    Anruf anruf = AnrufBerechnen(beginn, sekunden, zone);
    // Every unit lasts 12 s or more, so at most one begins within the second after the whole
    // ones; the call one second longer holds it and knows the unit after it.
    if (NaechsteHalbe(anruf) * 500 <= vergangenMs) anruf = AnrufBerechnen(beginn, sekunden + 1, zone);

    Zaehlerstand stand;
    stand.einheiten = anruf.einheiten;
    stand.pfennig = anruf.pfennig;
    stand.naechsteEinheitMs = NaechsteHalbe(anruf) * 500;
    ZeitStatus status{};
    stand.tarifzeit = Klassifizieren(beginn + static_cast<Augenblick>(sekunden), status).tarifzeit;
    stand.halbeProTE = ZonenZahlen(stand.tarifzeit, zone).halbeSekundenProTE;
    return stand;
}
