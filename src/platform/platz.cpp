// Placing a window beside the clock.
#include "platform/platz.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <functional>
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

// The room between the box and the work area's edge on that side, as far as the work area
// reaches along it: every place there covers nothing of the box.
Kasten Streifen(const Kasten& flaeche, const Kasten& box, Seite seite) {
    Kasten s = flaeche;
    switch (seite) {
    case Seite::Rechts: s.links = std::max(box.rechts, flaeche.links); break;
    case Seite::Links: s.rechts = std::min(box.links, flaeche.rechts); break;
    case Seite::Unten: s.oben = std::min(box.unten, flaeche.oben); break;
    case Seite::Oben: s.unten = std::max(box.oben, flaeche.unten); break;
    }
    return s;
}

bool Schneiden(const Kasten& a, const Kasten& b) {
    return a.links < b.rechts && b.links < a.rechts && a.unten < b.oben && b.unten < a.oben;
}

bool Enthaelt(const Kasten& aussen, const Kasten& k) {
    return aussen.links <= k.links && aussen.unten <= k.unten && k.rechts <= aussen.rechts &&
           k.oben <= aussen.oben;
}

// The largest empty boxes of the area that the other windows leave: every box that covers none
// of them lies in one of these. Each window cuts the boxes it meets into the parts beside it on
// its four sides; a part inside another part goes.
std::vector<Kasten> Freiraeume(const Kasten& flaeche, const std::vector<Kasten>& andere) {
    std::vector<Kasten> frei;
    if (flaeche.Breite() > 0 && flaeche.Hoehe() > 0) frei.push_back(flaeche);
    for (const Kasten& o : andere) {
        std::vector<Kasten> teile;
        for (const Kasten& f : frei) {
            if (!Schneiden(f, o)) {
                teile.push_back(f);
                continue;
            }
            if (o.links > f.links) teile.push_back({f.links, f.unten, o.links, f.oben});
            if (o.rechts < f.rechts) teile.push_back({o.rechts, f.unten, f.rechts, f.oben});
            if (o.unten > f.unten) teile.push_back({f.links, f.unten, f.rechts, o.unten});
            if (o.oben < f.oben) teile.push_back({f.links, o.oben, f.rechts, f.oben});
        }
        frei.clear();
        for (std::size_t i = 0; i < teile.size(); ++i) {
            bool innen = false;
            for (std::size_t j = 0; j < teile.size() && !innen; ++j)
                innen = j != i && Enthaelt(teile[j], teile[i]) && (teile[j] != teile[i] || j < i);
            if (!innen) frei.push_back(teile[i]);
        }
    }
    return frei;
}

std::int64_t Ueberdeckung(const Kasten& a, const Kasten& b) {
    const std::int64_t breite = std::max(0, std::min(a.rechts, b.rechts) - std::max(a.links, b.links));
    const std::int64_t hoehe = std::max(0, std::min(a.oben, b.oben) - std::max(a.unten, b.unten));
    return breite * hoehe;
}

std::int64_t Ueberdeckung(const Kasten& k, const std::vector<Kasten>& andere) {
    std::int64_t summe = 0;
    for (const Kasten& o : andere) summe += Ueberdeckung(k, o);
    return summe;
}

Kasten Innen(const Kasten& aussen, const Raender& r) {
    return {aussen.links + r.links, aussen.unten + r.unten, aussen.rechts - r.rechts, aussen.oben - r.oben};
}

// The outer sizes: the whole window, and the least it may be made.
struct Groessen {
    int breite = 0, hoehe = 0, minBreite = 0, minHoehe = 0;
};

// The outer box of the window in one of the empty boxes, as near to the place ideal (the box it
// would have there with this size) as the empty box allows: the whole window (ganz), else as
// large as the empty box allows down to the least. False where it does not fit.
bool ImFreiraum(const Kasten& frei, const Groessen& g, bool ganz,
                const std::function<Kasten(int, int)>& ideal, Kasten& ergebnis) {
    const int breite = std::min(g.breite, frei.Breite()), hoehe = std::min(g.hoehe, frei.Hoehe());
    if (ganz ? breite < g.breite || hoehe < g.hoehe : breite < g.minBreite || hoehe < g.minHoehe)
        return false;
    const Kasten i = ideal(breite, hoehe);
    ergebnis = Hinein(frei, i.links, i.unten, breite, hoehe);
    return true;
}

// The best place among the empty boxes: the largest window, then the one nearest its ideal place.
bool BesterPlatz(const std::vector<Kasten>& freiraeume, const Groessen& g, bool ganz,
                 const std::function<Kasten(int, int)>& ideal, Kasten& ergebnis) {
    bool gefunden = false;
    std::int64_t groesste = -1, naechste = 0;
    for (const Kasten& f : freiraeume) {
        Kasten k;
        if (!ImFreiraum(f, g, ganz, ideal, k)) continue;
        const Kasten i = ideal(k.Breite(), k.Hoehe());
        const std::int64_t flaeche = std::int64_t{k.Breite()} * k.Hoehe();
        const std::int64_t weg = std::int64_t{std::abs(k.links - i.links)} + std::abs(k.unten - i.unten);
        if (flaeche > groesste || (flaeche == groesste && weg < naechste)) {
            groesste = flaeche, naechste = weg;
            ergebnis = k;
            gefunden = true;
        }
    }
    return gefunden;
}

// A side of the box with room for the whole window off the other windows, then one with room
// for it down to its minimum; false where there is none.
bool Neben(const Kasten& a, const Kasten& box, const Groessen& g, const std::vector<Kasten>& andere,
           Kasten& ergebnis) {
    for (const bool ganz : {true, false})
        for (Seite s : kSeiten) {
            const auto ideal = [&](int breite, int hoehe) { return Daneben(a, box, s, breite, hoehe); };
            if (BesterPlatz(Freiraeume(Streifen(a, box, s), andere), g, ganz, ideal, ergebnis)) return true;
        }
    return false;
}

// The outer box moved right and down by versatz where it stays in the work area and covers no
// more of the clock and of the others than before; only where it covers one of the others.
Kasten Versetzt(const Kasten& a, const Kasten& uhr, const std::vector<Kasten>& andere, const Kasten& k,
                int versatz) {
    if (Ueberdeckung(k, andere) == 0) return k;
    const Kasten v{k.links + versatz, k.unten - versatz, k.rechts + versatz, k.oben - versatz};
    const bool drin = Enthaelt(a, v);
    return drin && Ueberdeckung(v, uhr) <= Ueberdeckung(k, uhr) &&
                   Ueberdeckung(v, andere) <= Ueberdeckung(k, andere)
               ? v
               : k;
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
    const Groessen g{breite + randB, hoehe + randH, minBreite + randB, minHoehe + randH};
    Kasten k;
    if (!w.uhrBekannt || w.uhr.Breite() <= 0 || w.uhr.Hoehe() <= 0) {
        const auto mitte = [&](int b, int h) {
            return Hinein(a, a.links + (a.Breite() - b) / 2, a.unten + (a.Hoehe() - h) / 2, b, h);
        };
        if (!BesterPlatz(Freiraeume(a, w.andere), g, true, mitte, k)) k = mitte(g.breite, g.hoehe);
        return Innen(Versetzt(a, {}, w.andere, k, w.versatz), r);
    }
    // The part of the clock to keep in sight when the window must lie over the rest of it.
    const int frei = w.freiHoehe > 0 ? std::min(w.freiHoehe, w.uhr.Hoehe()) : w.uhr.Hoehe();
    const Kasten oben{w.uhr.links, w.uhr.oben - frei, w.uhr.rechts, w.uhr.oben};
    if (Neben(a, w.uhr, g, w.andere, k) || Neben(a, oben, g, w.andere, k))
        return Innen(Versetzt(a, w.uhr, w.andere, k, w.versatz), r);
    // No room anywhere: as small as allowed, where it hides the least of the top part, then of
    // the whole clock, then of the other windows.
    Kasten bester;
    std::int64_t wenigste[3] = {std::numeric_limits<std::int64_t>::max(), 0, 0};
    for (const Kasten* box : {&w.uhr, &oben})
        for (Seite s : kSeiten) {
            const Kasten kandidat = Waagrecht(s) ? Daneben(a, *box, s, g.minBreite, g.hoehe)
                                                 : Daneben(a, *box, s, g.breite, g.minHoehe);
            const std::int64_t u[3] = {Ueberdeckung(kandidat, oben), Ueberdeckung(kandidat, w.uhr),
                                       Ueberdeckung(kandidat, w.andere)};
            if (std::lexicographical_compare(u, u + 3, wenigste, wenigste + 3)) {
                std::copy(u, u + 3, wenigste);
                bester = kandidat;
            }
        }
    return Innen(Versetzt(a, w.uhr, w.andere, bester, w.versatz), r);
}

void ArbeitsplatzUebernehmen(const PlattformArbeitsplatz& platz, Platzwunsch& w) {
    w.arbeitsflaeche = {platz.flaeche.xLeft, platz.flaeche.yBottom, platz.flaeche.xRight, platz.flaeche.yTop};
    w.rahmen = {std::max<int>(platz.links, RAHMEN_RAND), std::max<int>(platz.rechts, RAHMEN_RAND),
                std::max<int>(platz.oben, RAHMEN_RAND + RAHMEN_TITEL),
                std::max<int>(platz.unten, RAHMEN_RAND)};
}

namespace {

// Up to anzahl decimal numbers set apart by commas from the start of the text, taken off it: a
// sign only on the first two (a window can lie off the left or bottom edge). The count read, -1
// for a malformed number or separator.
int ZahlenLesen(std::string_view& text, int* werte, int anzahl) {
    // Six digits are more than any screen has pixels.
    constexpr int kHoechstens = 999999;
    int n = 0;
    for (; n < anzahl && !text.empty() && text.front() != ';'; ++n) {
        if (n > 0) {
            if (text.front() != ',') return -1;
            text.remove_prefix(1);
        }
        const bool vorzeichen = !text.empty() && text.front() == '-';
        if (vorzeichen && n >= 2) return -1;
        const std::size_t ziffern =
            std::find_if(text.begin() + vorzeichen, text.end(), [](char c) { return c < '0' || c > '9'; }) -
            text.begin() - vorzeichen;
        if (ziffern == 0 || ziffern > 6) return -1;
        const auto [ende, fehler] =
            std::from_chars(text.data(), text.data() + vorzeichen + ziffern, werte[n]);
        if (fehler != std::errc{} || ende != text.data() + vorzeichen + ziffern) return -1;
        if (werte[n] < -kHoechstens || werte[n] > kHoechstens) return -1;
        text.remove_prefix(vorzeichen + ziffern);
    }
    return n;
}

std::string KastenText(const Kasten& k) {
    return std::to_string(k.links) + ',' + std::to_string(k.unten) + ',' + std::to_string(k.Breite()) + ',' +
           std::to_string(k.Hoehe());
}

} // namespace

bool UhrPlatzLesen(std::string_view text, Kasten& uhr, int& freiHoehe, std::vector<Kasten>* andere) {
    int werte[5] = {};
    const int n = ZahlenLesen(text, werte, 5);
    if (n < 4 || werte[2] <= 0 || werte[3] <= 0 || werte[4] > werte[3]) return false;
    std::vector<Kasten> fenster;
    while (!text.empty()) {
        int k[4] = {};
        if (text.front() != ';' || fenster.size() == kAndereHoechstens) return false;
        text.remove_prefix(1);
        if (ZahlenLesen(text, k, 4) != 4 || k[2] <= 0 || k[3] <= 0) return false;
        fenster.push_back({k[0], k[1], k[0] + k[2], k[1] + k[3]});
    }
    uhr = {werte[0], werte[1], werte[0] + werte[2], werte[1] + werte[3]};
    freiHoehe = werte[4];
    if (andere) *andere = std::move(fenster);
    return true;
}

std::string UhrPlatzText(const Kasten& uhr, int freiHoehe, const std::vector<Kasten>& andere) {
    std::string text = KastenText(uhr);
    if (freiHoehe > 0 && freiHoehe < uhr.Hoehe()) text += ',' + std::to_string(freiHoehe);
    for (std::size_t i = 0; i < andere.size() && i < kAndereHoechstens; ++i)
        text += ';' + KastenText(andere[i]);
    return text;
}
