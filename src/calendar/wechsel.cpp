// The next change of tariff period: a walk over the local full hours and the zone's own offset
// changes after a moment.
#include "calendar/wechsel.h"

#include <algorithm>
#include <limits>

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

Wechselspeicher::Wechselspeicher()
    : letzte_(ImZeitbereich(std::numeric_limits<Augenblick>::max())), tage_(kTagePlaetze) {}

const Wechselspeicher::Tag& Wechselspeicher::TagVon(Augenblick moment) {
    const Augenblick nummer = moment >= 0 ? moment / kTag : (moment - kTag + 1) / kTag;
    const Augenblick beginn = nummer * kTag;
    Tag& tag = tage_[static_cast<std::size_t>(nummer) % kTagePlaetze];
    if (tag.belegt && tag.beginn == beginn) return tag;
    tag = Tag{};
    tag.belegt = true;
    tag.beginn = beginn;
    tag.anfang = TarifzeitVon(beginn);
    for (Augenblick t = beginn;;) {
        const Wechsel w = NaechsterWechsel(t);
        if (w.keiner) {
            tag.endet = true;
            tag.ende = w.wann;
            break;
        }
        if (w.wann >= beginn + kTag) break;
        if (tag.anzahl == kWechselProTag) {
            tag.voll = true;
            break;
        }
        tag.ab[tag.anzahl] = static_cast<std::uint32_t>(w.wann - beginn);
        tag.tarifzeit[tag.anzahl++] = w.tarifzeit;
        t = w.wann;
    }
    return tag;
}

int Wechselspeicher::Vergangen(const Tag& tag, Augenblick moment) {
    const auto sekunde = static_cast<std::uint32_t>(moment - tag.beginn);
    int n = 0;
    for (int i = 0; i < tag.anzahl; ++i) n += tag.ab[static_cast<std::size_t>(i)] <= sekunde ? 1 : 0;
    return n;
}

std::uint8_t Wechselspeicher::Tarifzeit(Augenblick moment) {
    moment = std::min(moment, letzte_);
    const Tag& tag = TagVon(moment);
    if (tag.voll) return TarifzeitVon(moment);
    const int i = Vergangen(tag, moment);
    return i == 0 ? tag.anfang : tag.tarifzeit[static_cast<std::size_t>(i - 1)];
}

Wechsel Wechselspeicher::Naechster(Augenblick moment) {
    moment = std::min(moment, letzte_); // from past the end, as from its last second
    const Tag& tag = TagVon(moment);
    if (tag.voll) return NaechsterWechsel(moment);
    const int i = Vergangen(tag, moment);
    const std::uint8_t jetzt = i == 0 ? tag.anfang : tag.tarifzeit[static_cast<std::size_t>(i - 1)];
    if (i < tag.anzahl)
        return {tag.beginn + tag.ab[static_cast<std::size_t>(i)], tag.tarifzeit[static_cast<std::size_t>(i)]};
    if (tag.endet) return {tag.ende, jetzt, true};
    // The days after it: a change at a day's start shows as its first period being another. (A
    // day looked at may take tag's place: only beginn and jetzt are used from here on.)
    const Augenblick beginn = tag.beginn;
    for (int k = 1; k < 16; ++k) {
        const Tag& folgetag = TagVon(beginn + k * kTag);
        if (folgetag.voll) break;
        if (folgetag.anfang != jetzt) return {folgetag.beginn, folgetag.anfang};
        if (folgetag.anzahl > 0) return {folgetag.beginn + folgetag.ab[0], folgetag.tarifzeit[0]};
        if (folgetag.endet) return {folgetag.ende, jetzt, true};
    }
    return NaechsterWechsel(moment);
}
