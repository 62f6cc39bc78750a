// Searching the set book: every place where a text occurs, letters compared without their case.
#pragma once

#include "viewer/satz.h"

#include <cstddef>
#include <string_view>
#include <utility>
#include <vector>

// A hit: the characters [anfang, ende) of the text of a Satzblock.
struct Fundstelle {
    std::size_t block = 0;
    std::size_t anfang = 0, ende = 0;
    bool operator==(const Fundstelle&) const = default;
};

// A code page 437 letter in lower case (A-Z and the accented capitals the code page has, such as
// Ä, Ö, Ü, É); every other byte as it is.
unsigned char KleinCp437(unsigned char zeichen);

// Every place of suche (code page 437) in the blocks' texts, from the first block to the last and
// left to right in each; hits do not overlap. Nothing for an empty suche.
std::vector<Fundstelle> AllesFinden(const Satz& satz, std::string_view suche);

// The hits of treffer (in AllesFinden's order) that reach into the characters [anfang, ende) of
// block, as a range of indices: found by halving, so drawing a line costs its own hits only.
std::pair<std::size_t, std::size_t> TrefferIn(const std::vector<Fundstelle>& treffer, std::size_t block,
                                              std::size_t anfang, std::size_t ende);
