// Placing the viewer beside the clock.
#include "viewer/platz.h"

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
        return Innen(Hinein(a, a.links + (a.Breite() - aussenB) / 2, a.unten + (a.Hoehe() - aussenH) / 2,
                            aussenB, aussenH),
                     r);

    for (Seite s : kSeiten)
        if (Platz(a, w.uhr, s) >= (Waagrecht(s) ? aussenB : aussenH))
            return Innen(Daneben(a, w.uhr, s, aussenB, aussenH), r);
    for (Seite s : kSeiten) {
        const int platz = Platz(a, w.uhr, s);
        if (Waagrecht(s) && platz - randB >= minBreite) return Innen(Daneben(a, w.uhr, s, platz, aussenH), r);
        if (!Waagrecht(s) && platz - randH >= minHoehe) return Innen(Daneben(a, w.uhr, s, aussenB, platz), r);
    }
    // No room anywhere: as small as allowed towards the clock, where it hides the least of it.
    Kasten bester;
    std::int64_t wenigste = std::numeric_limits<std::int64_t>::max();
    for (Seite s : kSeiten) {
        const Kasten k = Waagrecht(s) ? Daneben(a, w.uhr, s, minBreite + randB, aussenH)
                                      : Daneben(a, w.uhr, s, aussenB, minHoehe + randH);
        if (const std::int64_t u = Ueberdeckung(k, w.uhr); u < wenigste) {
            wenigste = u;
            bester = k;
        }
    }
    return Innen(bester, r);
}

bool UhrPlatzLesen(std::string_view text, Kasten& uhr) {
    // Six digits are more than any screen has pixels; a sign only where a window can be: off the
    // left or bottom edge.
    constexpr int kHoechstens = 999999;
    int werte[4];
    for (int i = 0; i < 4; ++i) {
        if (i > 0) {
            if (text.empty() || text.front() != ',') return false;
            text.remove_prefix(1);
        }
        const bool vorzeichen = !text.empty() && text.front() == '-';
        if (vorzeichen && i >= 2) return false;
        const std::size_t ziffern =
            std::find_if(text.begin() + vorzeichen, text.end(), [](char c) { return c < '0' || c > '9'; }) -
            text.begin() - vorzeichen;
        if (ziffern == 0 || ziffern > 6) return false;
        const auto [ende, fehler] =
            std::from_chars(text.data(), text.data() + vorzeichen + ziffern, werte[i]);
        if (fehler != std::errc{} || ende != text.data() + vorzeichen + ziffern) return false;
        if (werte[i] < -kHoechstens || werte[i] > kHoechstens) return false;
        text.remove_prefix(vorzeichen + ziffern);
    }
    if (!text.empty() || werte[2] <= 0 || werte[3] <= 0) return false;
    uhr = {werte[0], werte[1], werte[0] + werte[2], werte[1] + werte[3]};
    return true;
}
