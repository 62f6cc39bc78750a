// Tests of the code page 437 decoding against the C library's own converter.
#include <gtest/gtest.h>

#include <iconv.h>

#include <cstring>
#include <string>
#include <string_view>

#include "basis/cp437.h"
#include "basis/textkatalog.h"

namespace {

// The text converted by glibc's iconv from CP437 to UTF-8.
std::string MitIconv(std::string_view text) {
    // The target encoding comes first and the source second, so this handle turns CP437 into
    // UTF-8.
    iconv_t cd = iconv_open("UTF-8", "CP437");
    // iconv_open says failure with the handle -1. NOLINTNEXTLINE(performance-no-int-to-ptr)
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        ADD_FAILURE() << "iconv has no CP437";
        return {};
    }
    std::string ein(text), aus(text.size() * 4 + 4, '\0');
    // iconv moves these pointers and counts the two rests down as it goes, so the strings
    // themselves keep their starts and sizes.
    char* e = ein.data();
    char* a = aus.data();
    std::size_t eRest = ein.size(), aRest = aus.size();
    EXPECT_NE(iconv(cd, &e, &eRest, &a, &aRest), static_cast<std::size_t>(-1)) << text;
    iconv_close(cd);
    // What is left of aRest was never written: for the single byte 0xC4 the buffer has 8 bytes, 5
    // remain, and the result keeps 3.
    aus.resize(aus.size() - aRest);
    return aus;
}

TEST(Cp437, JedesByteWieIconv) {
    for (int b = 1; b < 256; ++b) {
        const char zeichen = static_cast<char>(b);
        const std::string_view text(&zeichen, 1);
        char puffer[8];
        const std::size_t n = Cp437ZuUtf8(text, puffer, sizeof puffer);
        EXPECT_EQ(std::string_view(puffer, n), MitIconv(text)) << "byte " << b;
    }
}

TEST(Cp437, JederKatalogtextWieIconv) {
    KatalogDurchlaufen([](std::uint32_t id, std::string_view text) {
        const std::string erwartet = MitIconv(text);
        EXPECT_EQ(Cp437ZuUtf8(text), erwartet) << id;
        // Room for the longest catalogue text even if every byte became three: 52 * 3 + 1 = 157.
        char puffer[160];
        EXPECT_EQ(Cp437ZuUtf8(text, puffer, sizeof puffer), erwartet.size()) << id;
        EXPECT_EQ(std::string_view(puffer), erwartet) << id;
    });
    EXPECT_EQ(Cp437ZuUtf8(KatalogTextSicht(905)), "\u2500\u2500>");
    EXPECT_EQ(Cp437ZuUtf8(KatalogTextSicht(900)), "TE = Preis f\u00fcr eine Tarifeinheit = 0.12 DM");
}

// A buffer too short for the next character ends before it rather than cutting it in two.
TEST(Cp437, KurzerPufferTeiltKeinZeichen) {
    struct Fall {
        std::size_t groesse;
        std::string_view erwartet;
    };
    // The line character takes three bytes in UTF-8 and the terminator one, so size 3 still holds
    // nothing, 4 holds one line, 7 two, and 8 the whole text.
    const Fall faelle[] = {
        {0, ""}, {1, ""}, {3, ""}, {4, "\u2500"}, {7, "\u2500\u2500"}, {8, "\u2500\u2500>"},
    };
    for (const Fall& f : faelle) {
        char puffer[16];
        std::memset(puffer, '#', sizeof puffer);
        const std::size_t n = Cp437ZuUtf8("\xC4\xC4>", puffer, f.groesse);
        EXPECT_EQ(n, f.erwartet.size()) << f.groesse;
        // With size 0 not even a terminator is written, and reading the buffer as a string would
        // run through the '#' fill past its end.
        if (f.groesse > 0) {
            EXPECT_EQ(std::string_view(puffer), f.erwartet) << f.groesse;
        }
        for (std::size_t i = f.groesse; i < sizeof puffer; ++i) ASSERT_EQ(puffer[i], '#') << f.groesse;
    }
}

} // namespace
