// The catalogue's texts of a tariff period: its name, its hours and the lines of the four zones,
// found by the one rule that numbers them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

inline constexpr int kTarifzeiten = 13; // the periods are numbered 1 to 13

// The lines of a period's block, in the catalogue's order: its name, its hours, then one line a
// zone (City, Region 50, Region 200, Fern: kTarifzeileZone + the zone's number).
inline constexpr std::uint32_t kTarifzeileName = 0;
inline constexpr std::uint32_t kTarifzeileStunden = 1;
inline constexpr std::uint32_t kTarifzeileZone = 2;
inline constexpr std::uint32_t kTarifzeilen = 6;

// The catalogue id of line zeile of period tarifzeit: each period has a block of a hundred ids.
constexpr std::uint32_t TarifTextId(std::uint8_t tarifzeit, std::uint32_t zeile) {
    return 1000 + 100u * tarifzeit + zeile;
}

// The line as stored (code page 437); empty for a period or line the catalogue does not have.
std::string_view TarifText(std::uint8_t tarifzeit, std::uint32_t zeile);

// The period's name in UTF-8, for the text modes ("Mondscheintarif").
std::string Tarifname(std::uint8_t tarifzeit);
