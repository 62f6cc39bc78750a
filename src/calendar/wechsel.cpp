// The next change of tariff period: a walk over the local full hours after a moment.
#include "calendar/wechsel.h"

#include "calendar/zeitwotag.h"

namespace {

// A period lasts at most sixteen hours; two weeks is a generous bound for any time zone.
constexpr int maxStunden = 24 * 14;

std::uint8_t TarifzeitVon(std::time_t moment) {
    ZeitStatus s{};
    return Klassifizieren(moment, s).tarifzeit;
}

} // namespace

Wechsel NaechsterWechsel(std::time_t moment) {
    moment = ImZeitbereich(moment); // from past the end, as from its last second
    const std::uint8_t jetzt = TarifzeitVon(moment);
    std::tm basis{};
    localtime_r(&moment, &basis);
    basis.tm_min = 0;
    basis.tm_sec = 0;
    std::time_t vorige = moment;
    for (int k = 1; k <= maxStunden; ++k) {
        std::tm kandidat = basis;
        kandidat.tm_hour += k;
        kandidat.tm_isdst = -1;
        const std::time_t t = mktime(&kandidat);
        if (t == static_cast<std::time_t>(-1) || t <= vorige) continue; // a repeated or skipped hour
        std::tm lokal{};
        localtime_r(&t, &lokal);
        if (lokal.tm_min != 0 || lokal.tm_sec != 0) continue;
        if (lokal.tm_year + 1900 > kLetztesJahr) return {t, jetzt, true}; // the first hour past the end
        vorige = t;
        const std::uint8_t neu = TarifzeitVon(t);
        if (neu != jetzt) return {t, neu};
    }
    return {vorige, jetzt};
}
