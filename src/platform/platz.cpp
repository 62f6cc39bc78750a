// Placing a window beside the clock.
#include "platform/platz.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <limits>

namespace {

enum class Seite { Rechts, Links, Unten, Oben };
constexpr std::array kSeiten{Seite::Rechts, Seite::Links, Seite::Unten, Seite::Oben};

bool Waagrecht(Seite s) { return s == Seite::Rechts || s == Seite::Links; }

// The outer box of breite x hoehe moved wholly into the area (its lower left corner when larger).
Kasten Hinein(const Kasten& flaeche, int links, int unten, int breite, int hoehe) {
    links = std::max(flaeche.links, std::min(links, flaeche.rechts - breite));
    unten = std::max(flaeche.unten, std::min(unten, flaeche.oben - hoehe));
    return {links, unten, links + breite, unten + hoehe};
}

// The outer box of breite x hoehe against the clock's side, its top (or left edge) in line with
// the clock's, inside the work area.
Kasten Daneben(const Kasten& flaeche, const Kasten& uhr, Seite seite, int breite, int hoehe) {
    switch (seite) {
    case Seite::Rechts: return Hinein(flaeche, uhr.rechts, uhr.oben - hoehe, breite, hoehe);
    case Seite::Links: return Hinein(flaeche, uhr.links - breite, uhr.oben - hoehe, breite, hoehe);
    case Seite::Unten: return Hinein(flaeche, uhr.links, uhr.unten - hoehe, breite, hoehe);
    case Seite::Oben: break;
    }
    return Hinein(flaeche, uhr.links, uhr.oben, breite, hoehe);
}

// The room between the clock and the work area's edge on that side.
int Platz(const Kasten& flaeche, const Kasten& uhr, Seite seite) {
    switch (seite) {
    case Seite::Rechts: return flaeche.rechts - std::max(uhr.rechts, flaeche.links);
    case Seite::Links: return std::min(uhr.links, flaeche.rechts) - flaeche.links;
    case Seite::Unten: return std::min(uhr.unten, flaeche.oben) - flaeche.unten;
    case Seite::Oben: break;
    }
    return flaeche.oben - std::max(uhr.oben, flaeche.unten);
}

std::int64_t Ueberdeckung(const Kasten& a, const Kasten& b) {
    const std::int64_t breite = std::max(0, std::min(a.rechts, b.rechts) - std::max(a.links, b.links));
    const std::int64_t hoehe = std::max(0, std::min(a.oben, b.oben) - std::max(a.unten, b.unten));
    return breite * hoehe;
}

Kasten Innen(const Kasten& aussen, const Raender& r) {
    return {aussen.links + r.links, aussen.unten + r.unten, aussen.rechts - r.rechts, aussen.oben - r.oben};
}

// A side of the box with room for the whole window, then one with room for it down to its
// minimum; false where there is none.
bool Neben(const Kasten& a, const Kasten& box, const Raender& r, int aussenB, int aussenH, int minBreite,
           int minHoehe, Kasten& ergebnis) {
    const int randB = r.links + r.rechts, randH = r.oben + r.unten;
    for (Seite s : kSeiten)
        if (Platz(a, box, s) >= (Waagrecht(s) ? aussenB : aussenH)) {
            ergebnis = Daneben(a, box, s, aussenB, aussenH);
            return true;
        }
    for (Seite s : kSeiten) {
        const int platz = Platz(a, box, s);
        if (Waagrecht(s) && platz - randB >= minBreite) {
            ergebnis = Daneben(a, box, s, platz, aussenH);
            return true;
        }
        if (!Waagrecht(s) && platz - randH >= minHoehe) {
            ergebnis = Daneben(a, box, s, aussenB, platz);
            return true;
        }
    }
    return false;
}

// The outer box moved right and down by versatz where it stays in the work area and covers no
// more of the clock than before.
Kasten Versetzt(const Kasten& a, const Kasten& uhr, const Kasten& k, int versatz) {
    const Kasten v{k.links + versatz, k.unten - versatz, k.rechts + versatz, k.oben - versatz};
    const bool drin = v.links >= a.links && v.unten >= a.unten && v.rechts <= a.rechts && v.oben <= a.oben;
    return drin && Ueberdeckung(v, uhr) <= Ueberdeckung(k, uhr) ? v : k;
}

} // namespace

Kasten PlatzWaehlen(const Platzwunsch& w) {
    const Kasten& a = w.arbeitsflaeche;
    const Raender& r = w.rahmen;
    const int randB = r.links + r.rechts, randH = r.oben + r.unten;
    // The client area that fits the work area; at least one pixel, even on a tiny screen.
    const int breite = std::clamp(w.breite, 1, std::max(1, a.Breite() - randB));
    const int hoehe = std::clamp(w.hoehe, 1, std::max(1, a.Hoehe() - randH));
    const int minBreite = std::clamp(w.minBreite, 1, breite), minHoehe = std::clamp(w.minHoehe, 1, hoehe);
    const int aussenB = breite + randB, aussenH = hoehe + randH;
    if (!w.uhrBekannt || w.uhr.Breite() <= 0 || w.uhr.Hoehe() <= 0)
        return Innen(Versetzt(a, {},
                              Hinein(a, a.links + (a.Breite() - aussenB) / 2,
                                     a.unten + (a.Hoehe() - aussenH) / 2, aussenB, aussenH),
                              w.versatz),
                     r);
    // The part of the clock to keep in sight when the window must lie over the rest of it.
    const int frei = w.freiHoehe > 0 ? std::min(w.freiHoehe, w.uhr.Hoehe()) : w.uhr.Hoehe();
    const Kasten oben{w.uhr.links, w.uhr.oben - frei, w.uhr.rechts, w.uhr.oben};
    Kasten k;
    if (Neben(a, w.uhr, r, aussenB, aussenH, minBreite, minHoehe, k) ||
        Neben(a, oben, r, aussenB, aussenH, minBreite, minHoehe, k))
        return Innen(Versetzt(a, w.uhr, k, w.versatz), r);
    // No room anywhere: as small as allowed, where it hides the least of the top part, then of
    // the whole clock.
    Kasten bester;
    std::int64_t wenigste[2] = {std::numeric_limits<std::int64_t>::max(), 0};
    for (const Kasten* box : {&w.uhr, &oben})
        for (Seite s : kSeiten) {
            const Kasten kandidat = Waagrecht(s) ? Daneben(a, *box, s, minBreite + randB, aussenH)
                                                 : Daneben(a, *box, s, aussenB, minHoehe + randH);
            const std::int64_t u[2] = {Ueberdeckung(kandidat, oben), Ueberdeckung(kandidat, w.uhr)};
            if (std::lexicographical_compare(u, u + 2, wenigste, wenigste + 2)) {
                wenigste[0] = u[0], wenigste[1] = u[1];
                bester = kandidat;
            }
        }
    return Innen(Versetzt(a, w.uhr, bester, w.versatz), r);
}

void ArbeitsplatzUebernehmen(const PlatformArbeitsplatz& platz, Platzwunsch& w) {
    w.arbeitsflaeche = {platz.flaeche.xLeft, platz.flaeche.yBottom, platz.flaeche.xRight, platz.flaeche.yTop};
    w.rahmen = {std::max<int>(platz.links, RAHMEN_RAND), std::max<int>(platz.rechts, RAHMEN_RAND),
                std::max<int>(platz.oben, RAHMEN_RAND + RAHMEN_TITEL),
                std::max<int>(platz.unten, RAHMEN_RAND)};
}

bool UhrPlatzLesen(std::string_view text, Kasten& uhr, int& freiHoehe) {
    // Six digits are more than any screen has pixels; a sign only where a window can be: off the
    // left or bottom edge.
    constexpr int kHoechstens = 999999;
    int werte[5] = {};
    int n = 0;
    for (; n < 5 && !text.empty(); ++n) {
        if (n > 0) {
            if (text.front() != ',') return false;
            text.remove_prefix(1);
        }
        const bool vorzeichen = !text.empty() && text.front() == '-';
        if (vorzeichen && n >= 2) return false;
        const std::size_t ziffern =
            std::find_if(text.begin() + vorzeichen, text.end(), [](char c) { return c < '0' || c > '9'; }) -
            text.begin() - vorzeichen;
        if (ziffern == 0 || ziffern > 6) return false;
        const auto [ende, fehler] =
            std::from_chars(text.data(), text.data() + vorzeichen + ziffern, werte[n]);
        if (fehler != std::errc{} || ende != text.data() + vorzeichen + ziffern) return false;
        if (werte[n] < -kHoechstens || werte[n] > kHoechstens) return false;
        text.remove_prefix(vorzeichen + ziffern);
    }
    if (!text.empty() || n < 4 || werte[2] <= 0 || werte[3] <= 0 || werte[4] > werte[3]) return false;
    uhr = {werte[0], werte[1], werte[0] + werte[2], werte[1] + werte[3]};
    freiHoehe = werte[4];
    return true;
}

std::string UhrPlatzText(const Kasten& uhr, int freiHoehe) {
    std::string text = std::to_string(uhr.links) + ',' + std::to_string(uhr.unten) + ',' +
                       std::to_string(uhr.Breite()) + ',' + std::to_string(uhr.Hoehe());
    if (freiHoehe > 0 && freiHoehe < uhr.Hoehe()) text += ',' + std::to_string(freiHoehe);
    return text;
}
