// An oracle of the cost of a call in Europe/Berlin, written apart from the clock's code: it
// shares only the catalogue, reads the zone lines with a regular expression into milliseconds
// and pfennigs, classifies with the tariff oracle and walks the call unit by unit.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

#include "tarif/tariftext.h"
#include "tariforakel.h"

namespace orakel {

// The figures of one zone line: the unit in milliseconds, the prices in pfennigs, and the
// figures as written.
struct Zonenlinie {
    std::int64_t msProTE = 0;
    std::int64_t pfennigPro3Min = 0;
    std::int64_t pfennigProStunde = 0;
    std::string sek, dm3, dmStunde;
};

inline std::int64_t Festkomma(const std::string& ganz, const std::string& bruch, int stellen) {
    std::string b = bruch;
    b.resize(stellen, '0');
    std::int64_t faktor = 1;
    for (int i = 0; i < stellen; ++i) faktor *= 10;
    return std::stoll(ganz) * faktor + std::stoll(b);
}

// Indexed by period 1 to 13 and zone 0 to 3 (City, Region 50, Region 200, Fern).
using Zonenliste = std::array<std::array<Zonenlinie, 4>, 14>;

inline const Zonenliste& Zonenlinien() {
    static const Zonenliste liste = [] {
        Zonenliste l{};
        const std::regex form(
            R"(^:\s+(([0-9]+)(?:[.,]([0-9]+))?) sek/TE;\s+(([0-9]+)[.,]([0-9]{2})) DM/\(3 min\); )"
            R"((([0-9]+)[.,]([0-9]{2})) DM/h$)");
        for (int p = 1; p <= 13; ++p) {
            for (int z = 0; z < 4; ++z) {
                const std::string text(
                    TarifText(static_cast<std::uint8_t>(p), kTarifzeileZone + static_cast<std::uint32_t>(z)));
                std::smatch m;
                if (!std::regex_match(text, m, form)) throw std::runtime_error("zone line: " + text);
                l[p][z] = {Festkomma(m[2], m[3], 3),
                           Festkomma(m[5], m[6], 2),
                           Festkomma(m[8], m[9], 2),
                           m[1],
                           m[4],
                           m[7]};
            }
        }
        return l;
    }();
    return liste;
}

// A run of consecutive units of one period and length.
struct Lauf {
    int tarifzeit;
    std::int64_t beginnMs; // the first unit's start after the call began
    std::int64_t msProTE;
    std::int64_t einheiten;
};

struct Gespraech {
    std::int64_t einheiten = 0;
    std::vector<Lauf> laeufe;
};

// Every unit of a call of dauer seconds in zone from beginn: the next unit begins when the
// previous has run out, with the length of the period of the second it begins in; a unit counts
// when it begins at or before the end.
inline Gespraech AnrufKosten(sys_seconds beginn, std::int64_t dauer, int zone) {
    Berlin berlin;
    Gespraech g;
    for (std::int64_t start = 0; start <= dauer * 1000;) {
        const int tarifzeit = berlin.Fuer(beginn + seconds{start / 1000}).tarifzeit;
        const std::int64_t laenge = Zonenlinien()[tarifzeit][zone].msProTE;
        if (!g.laeufe.empty() && g.laeufe.back().tarifzeit == tarifzeit && g.laeufe.back().msProTE == laenge)
            ++g.laeufe.back().einheiten;
        else
            g.laeufe.push_back({tarifzeit, start, laenge, 1});
        ++g.einheiten;
        start += laenge;
    }
    return g;
}

} // namespace orakel
