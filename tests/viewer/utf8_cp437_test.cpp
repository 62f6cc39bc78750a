// Tests of the encoding of UTF-8 texts in code page 437, the character set the windows draw with.
#include "basis/cp437.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(Utf8ZuCp437, JedesZeichenDerCodeseiteKommtZurueck) {
    for (int b = 0; b < 256; ++b) {
        const std::string byte(1, static_cast<char>(b));
        EXPECT_EQ(Utf8ZuCp437(Cp437ZuUtf8(byte)), byte) << "byte " << b;
    }
}

TEST(Utf8ZuCp437, BeispieleUndFehlendeZeichen) {
    struct Fall {
        std::string utf8;
        std::string cp437;
    };
    const std::vector<Fall> faelle = {
        {"\xC3\x9C"
         "ber Zonaklok",
         "\x9A"
         "ber Zonaklok"},
        {"schlie\xC3\x9F"
         "en",
         "schlie\xE1"
         "en"},
        {"\xE2\x94\x80\xE2\x94\x80>", "\xC4\xC4>"},
        {"\xC2\xBB"
         "x\xC2\xAB",
         "\xAF"
         "x\xAE"},
        {"\xE2\x80\x93 \xE2\x80\x9E"
         "a\xE2\x80\x9C \xF0\x9F\x98\x80",
         "? ?a? ?"}, // en dash, German quotes, emoji
        {"", ""},
    };
    for (const Fall& f : faelle) EXPECT_EQ(Utf8ZuCp437(f.utf8), f.cp437) << f.utf8;
}

TEST(Utf8ZuCp437, KaputteFolgenWerdenFragezeichen) {
    struct Fall {
        std::string utf8;
        std::string cp437;
    };
    const std::vector<Fall> faelle = {
        {"a\xC3", "a?"}, // cut off at the end
        {"\xC3"
         "a",
         "?a"},                       // missing continuation
        {"\x80\xBF", "??"},           // lone continuation bytes
        {"\xC0\xAF", "??"},           // overlong '/'
        {"\xED\xA0\x80", "???"},      // a surrogate
        {"\xF4\x90\x80\x80", "????"}, // beyond U+10FFFF
        {"\xFF\xFE", "??"},
    };
    for (const Fall& f : faelle) {
        EXPECT_EQ(Utf8ZuCp437(f.utf8), f.cp437);
        EXPECT_FALSE(Utf8Gueltig(f.utf8));
    }
    EXPECT_TRUE(Utf8Gueltig("\xC3\xA4\xE2\x94\x80\xF0\x9F\x98\x80 ok"));
}

} // namespace
