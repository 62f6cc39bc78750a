// Replacements for characters outside code page 437, chosen as a typewriter would write them.
#include "viewer/ersatz.h"

#include <algorithm>
#include <array>

#include "basis/cp437.h"

namespace {

// Rewrites UTF-8 text for a code page 437 display, one code point at a time. Cp437Tauglich decodes
// each character, copies it if InCodepage knows it, otherwise looks for a replacement in the
// sorted table, and copies and counts what has none.
struct Ersatz {
    char32_t zeichen;
    const char* text; // UTF-8, itself within code page 437
};

// Sorted by code point.
constexpr Ersatz ersatz[] = {
    {0x00A9, "(c)"}, {0x00AD, ""},   {0x00AE, "(R)"}, {0x00D7, "x"},  {0x2002, " "},
    {0x2003, " "},   {0x2009, " "},  {0x2010, "-"},   {0x2011, "-"},  {0x2012, "-"},
    {0x2013, "-"},   {0x2014, "-"},  {0x2018, "'"},   {0x2019, "'"},  {0x201A, "'"},
    {0x201C, "\""},  {0x201D, "\""}, {0x201E, "\""},  {0x201F, "\""}, {0x2022, "\xE2\x88\x99"},
    {0x2026, "..."}, {0x202F, " "},  {0x2039, "<"},   {0x203A, ">"},  {0x20AC, "EUR"},
    {0x2122, "TM"},  {0x2190, "<-"}, {0x2192, "->"},  {0x2212, "-"},
};

bool InCodepage(char32_t zeichen) {
    // Built once, on the first call. The code page's upper half is not in code point order, so it
    // is sorted for the binary search.
    static const std::array<char32_t, 128> oben = [] {
        std::array<char32_t, 128> a{};
        for (int i = 0; i < 128; ++i) a[i] = Cp437ZuUnicode(static_cast<unsigned char>(128 + i));
        std::sort(a.begin(), a.end());
        return a;
    }();
    return zeichen < 0x80 || std::binary_search(oben.begin(), oben.end(), zeichen);
}

// The code point of the sequence at text[i] (well-formed) and its length in bytes.
char32_t Dekodieren(std::string_view text, std::size_t i, std::size_t& laenge) {
    const auto b = static_cast<unsigned char>(text[i]);
    laenge = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    // The mask strips the length bits of the first byte. E2 82 AC has length 3 and mask 0x0F: 2,
    // then 0x82, then 0x20AC.
    char32_t wert = laenge == 1 ? b : b & (0x7F >> laenge);
    for (std::size_t k = 1; k < laenge && i + k < text.size(); ++k)
        wert = wert << 6 | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    return wert;
}

} // namespace

std::string Cp437Tauglich(std::string_view utf8, std::size_t& fehlend) {
    std::string aus;
    aus.reserve(utf8.size());
    // Dekodieren sets laenge in the body, before the step uses it.
    for (std::size_t i = 0, laenge = 1; i < utf8.size(); i += laenge) {
        const char32_t zeichen = Dekodieren(utf8, i, laenge);
        if (InCodepage(zeichen)) {
            aus.append(utf8.substr(i, laenge));
            continue;
        }
        // The search needs the table in ascending order. It may stop at the next larger entry,
        // hence the equality test below.
        const auto* e = std::lower_bound(std::begin(ersatz), std::end(ersatz), zeichen,
                                         [](const Ersatz& x, char32_t z) { return x.zeichen < z; });
        if (e != std::end(ersatz) && e->zeichen == zeichen) {
            aus += e->text;
        } else {
            aus.append(utf8.substr(i, laenge));
            // Added to the caller's count, which is not reset here. A character replaced by an
            // empty text vanishes uncounted.
            ++fehlend;
        }
    }
    return aus;
}
