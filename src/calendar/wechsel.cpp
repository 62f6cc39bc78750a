// The next change of tariff period: a walk over the local full hours and the zone's own offset
// changes after a moment.
#include "calendar/wechsel.h"

#include "calendar/zeitwotag.h"

namespace {

// A period lasts at most sixteen hours; two weeks is a generous bound for any time zone.
constexpr int maxSchritte = 24 * 14 * 2;
constexpr Augenblick stunde = 3600;

std::uint8_t TarifzeitVon(Augenblick moment) {
    ZeitStatus s{};
    return Klassifizieren(moment, s).tarifzeit;
}

long VersatzVon(Augenblick moment) {
    std::tm t{};
    Ortszeit(moment, t);
    return t.tm_gmtoff;
}

// The first moment in (von, bis] whose UTC offset is no longer versatz; bis has another one.
Augenblick VersatzWechselSuchen(Augenblick von, Augenblick bis, long versatz) {
    while (bis - von > 1) {
        const Augenblick mitte = von + (bis - von) / 2;
        (VersatzVon(mitte) == versatz ? von : bis) = mitte;
    }
    return bis;
}

// The next moment after t at which the period may change: the next local full hour, or the
// zone's next offset change before it, at whatever minute and second that falls.
Augenblick NaechsterKandidat(Augenblick t) {
    const long versatz = VersatzVon(t);
    const Augenblick lokal = t + versatz;
    const Augenblick volleStunde = (lokal >= 0 ? lokal / stunde : (lokal - stunde + 1) / stunde) * stunde;
    const Augenblick kandidat = volleStunde + stunde - versatz;
    // No zone changes its offset twice within an hour, so one look at the end finds a change.
    if (VersatzVon(kandidat) == versatz) return kandidat;
    return VersatzWechselSuchen(t, kandidat, versatz);
}

bool JenseitsDesEndes(Augenblick t) {
    std::tm lokal{};
    Ortszeit(t, lokal);
    return lokal.tm_year + 1900 > kLetztesJahr;
}

} // namespace

Wechsel NaechsterWechsel(Augenblick moment) {
    moment = ImZeitbereich(moment); // from past the end, as from its last second
    const std::uint8_t jetzt = TarifzeitVon(moment);
    Augenblick t = moment;
    for (int k = 0; k < maxSchritte; ++k) {
        t = NaechsterKandidat(t);
        if (JenseitsDesEndes(t)) return {t, jetzt, true}; // the first moment past the end
        const std::uint8_t neu = TarifzeitVon(t);
        if (neu != jetzt) return {t, neu};
    }
    return {t, jetzt};
}
