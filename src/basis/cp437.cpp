// Code page 437, the display's character set: decoding to Unicode and UTF-8, encoding from UTF-8.
#include "basis/cp437.h"

namespace {

// The upper half of code page 437 (0x80 to 0xFF) as Unicode code points.
constexpr char16_t obereHaelfte[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE,
    0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6,
    0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA,
    0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514,
    0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
    0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C,
    0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320,
    0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

} // namespace

// The lower half maps to itself, control bytes included (0x07 stays U+0007). For the rest the
// table index is the byte minus 0x80, so 0x81 reads entry 1, U+00FC.
char32_t Cp437ZuUnicode(unsigned char zeichen) {
    return zeichen < 0x80 ? zeichen : obereHaelfte[zeichen - 0x80];
}

// Each byte goes through Cp437ZuUnicode and is then encoded by hand. Three bytes are enough for
// any character because no entry of obereHaelfte lies above U+FFFF.
std::size_t Cp437ZuUtf8(std::string_view text, char* ziel, std::size_t groesse) {
    std::size_t n = 0;
    for (unsigned char c : text) {
        char32_t cp = Cp437ZuUnicode(c);
        char bytes[3];
        std::size_t laenge;
        if (cp < 0x80) {
            bytes[0] = static_cast<char>(cp);
            laenge = 1;
        } else if (cp < 0x800) {
            // The upper bits go into the lead byte, the lower six into the next: U+00FC gives 0xC3
            // 0xBC.
            bytes[0] = static_cast<char>(0xC0 | (cp >> 6));
            bytes[1] = static_cast<char>(0x80 | (cp & 0x3F));
            laenge = 2;
        } else {
            bytes[0] = static_cast<char>(0xE0 | (cp >> 12));
            bytes[1] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            bytes[2] = static_cast<char>(0x80 | (cp & 0x3F));
            laenge = 3;
        }
        // With groesse 4 and n at 2, a two-byte character makes 4 >= 4 and ends the loop. Stopping
        // here, not skipping, keeps the output a prefix of the text.
        if (n + laenge >= groesse) break; // keep room for the terminator, never split a character
        for (std::size_t i = 0; i < laenge; ++i) ziel[n++] = bytes[i];
    }
    // With groesse 0 the loop has broken off at the first character, so nothing is written and the
    // result is 0.
    if (groesse > 0) ziel[n] = '\0';
    return n;
}

std::string Cp437ZuUtf8(std::string_view text) {
    // Three bytes per character and the terminator are the worst case, so the conversion never
    // stops early; resize then drops the terminator and the unused tail.
    std::string ergebnis(text.size() * 3 + 1, '\0');
    ergebnis.resize(Cp437ZuUtf8(text, ergebnis.data(), ergebnis.size()));
    return ergebnis;
}

namespace {

// The code page 437 byte of a code point; '?' for one the code page lacks.
unsigned char UnicodeZuCp437(char32_t zeichen) {
    if (zeichen < 0x80) return static_cast<unsigned char>(zeichen);
    // The table is searched backwards from value to position: U+00FC is found at i = 1 and gives
    // 0x81.
    for (int i = 0; i < 128; ++i)
        if (obereHaelfte[i] == zeichen) return static_cast<unsigned char>(0x80 + i);
    return '?';
}

// Decodes one well-formed UTF-8 sequence at text[i] (no overlong forms, no surrogates, at most
// U+10FFFF) and advances i past it; false (i unchanged) if the bytes there are not one.
bool Utf8Lesen(std::string_view text, std::size_t& i, char32_t& zeichen) {
    // The caller must pass i < text.size(), since the first byte is read without a check.
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char c = byte(i);
    std::size_t laenge;
    char32_t wert;
    char32_t kleinster;
    if (c < 0x80) {
        zeichen = c;
        ++i;
        return true;
    } else if ((c & 0xE0) == 0xC0) {
        // kleinster is the lowest code point that needs this length. It exposes overlong forms:
        // 0xC0 0x80 decodes to 0, below 0x80, and is refused further down.
        laenge = 2, wert = c & 0x1F, kleinster = 0x80;
    } else if ((c & 0xF0) == 0xE0) {
        laenge = 3, wert = c & 0x0F, kleinster = 0x800;
    } else if ((c & 0xF8) == 0xF0) {
        laenge = 4, wert = c & 0x07, kleinster = 0x10000;
    } else {
        return false;
    }
    // Must come before the loop, which reads up to text[i + laenge - 1].
    if (i + laenge > text.size()) return false;
    for (std::size_t k = 1; k < laenge; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return false;
        wert = (wert << 6) | (byte(i + k) & 0x3F);
    }
    if (wert < kleinster || wert > 0x10FFFF || (wert >= 0xD800 && wert <= 0xDFFF)) return false;
    // The results are set only after every check, which is what leaves i unchanged on failure.
    zeichen = wert;
    i += laenge;
    return true;
}

} // namespace

std::string Utf8ZuCp437(std::string_view text) {
    std::string ergebnis;
    ergebnis.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        char32_t zeichen;
        if (Utf8Lesen(text, i, zeichen)) {
            ergebnis.push_back(static_cast<char>(UnicodeZuCp437(zeichen)));
        } else {
            ergebnis.push_back('?');
            ++i;
        }
    }
    return ergebnis;
}

// Stops at the first malformed sequence; an empty text is valid.
bool Utf8Gueltig(std::string_view text) {
    std::size_t i = 0;
    char32_t zeichen;
    while (i < text.size())
        if (!Utf8Lesen(text, i, zeichen)) return false;
    return true;
}
