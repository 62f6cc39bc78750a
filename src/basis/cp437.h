// Code page 437, the character set of every text the window draws: decoding and encoding.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The Unicode code point of one code page 437 byte ("\xDB" is U+2588, "\xC4" U+2500, "\x81" U+00FC).
char32_t Cp437ZuUnicode(unsigned char zeichen);

// Writes the text as UTF-8 into ziel (at most groesse bytes with the terminator, never a split
// character) and returns the number of bytes written before the terminator. Allocates nothing.
std::size_t Cp437ZuUtf8(std::string_view text, char* ziel, std::size_t groesse);

// The same, for places outside the clock's refresh where a std::string is convenient.
std::string Cp437ZuUtf8(std::string_view text);

// Encodes a UTF-8 text in code page 437, one byte per character. A character the code page lacks,
// and every byte that is not part of a well-formed UTF-8 sequence, becomes '?'.
std::string Utf8ZuCp437(std::string_view text);

// True if the text is well-formed UTF-8 (no overlong forms, no surrogates, at most U+10FFFF).
bool Utf8Gueltig(std::string_view text);
