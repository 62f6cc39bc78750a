// Tests of the scroll bar's arithmetic: the thumb's length and place, and dragging it.
#include "viewer/leiste.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

TEST(Griff, LaengeUndOrt) {
    struct Fall {
        int spur, sicht, hoechstens, versatz;
        Griff erwartet;
    };
    const std::vector<Fall> faelle = {
        {600, 600, 0, 0, {0, 600}},       // all in view: the thumb fills the track
        {600, 300, 300, 0, {0, 300}},     // half in view: half the track
        {600, 300, 300, 300, {300, 300}}, // at the end: at the bottom
        {600, 300, 300, 150, {150, 300}},
        {600, 100, 500, 250, {250, 100}},
        {600, 10, 100000, 0, {0, kGriffMindestens}}, // a long book: the shortest thumb
        {600, 10, 100000, 100000, {600 - kGriffMindestens, kGriffMindestens}},
        {600, 10, 100000, 50000, {292, kGriffMindestens}},
        {10, 10, 1000, 1000, {0, 10}}, // a track shorter than the shortest thumb
        {0, 10, 1000, 500, {0, 0}},
        {600, 300, 300, -20, {0, 300}}, // offsets out of range are taken as the nearest end
        {600, 300, 300, 999, {300, 300}},
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(GriffBerechnen(f.spur, f.sicht, f.hoechstens, f.versatz), f.erwartet)
            << f.spur << " " << f.sicht << " " << f.hoechstens << " " << f.versatz;
}

// A book of a million lines: the products no longer fit 32 bits.
TEST(Griff, LangesBuch) {
    const int spur = 644, sicht = 670, hoechstens = 19000000;
    std::int64_t vorher = -1;
    for (int versatz = 0; versatz <= hoechstens; versatz += 9973) {
        const Griff g = GriffBerechnen(spur, sicht, hoechstens, versatz);
        ASSERT_EQ(g.laenge, kGriffMindestens);
        ASSERT_GE(g.anfang, vorher) << "the thumb moves down as the text does";
        ASSERT_LE(g.anfang + g.laenge, spur);
        // Against the same proportion in floating point.
        ASSERT_NEAR(g.anfang, (spur - kGriffMindestens) * (static_cast<double>(versatz) / hoechstens), 0.5);
        vorher = g.anfang;
    }
    EXPECT_EQ(GriffBerechnen(spur, sicht, hoechstens, hoechstens).anfang, spur - kGriffMindestens);
}

TEST(Griff, ZiehenBewegtUmDenAnteil) {
    // Free way 300 rows for 600 offsets: each row of the thumb is two of the book.
    EXPECT_EQ(VersatzNachZug(100, 10, 600, 300, 600), 120);
    EXPECT_EQ(VersatzNachZug(100, -10, 600, 300, 600), 80);
    EXPECT_EQ(VersatzNachZug(100, -80, 600, 300, 600), 0) << "not above the top";
    EXPECT_EQ(VersatzNachZug(100, 300, 600, 300, 600), 600) << "not below the end";
    EXPECT_EQ(VersatzNachZug(0, 300, 600, 300, 600), 600) << "the whole free way is the whole book";
    EXPECT_EQ(VersatzNachZug(5, 7, 600, 600, 0), 0) << "nothing to scroll";
    EXPECT_EQ(VersatzNachZug(0, 1, 644, 16, 19000000), 30255) << "one row of a long book, rounded";
    EXPECT_EQ(VersatzNachZug(0, 628, 644, 16, 19000000), 19000000);
    // Dragging the thumb a row at a time walks the thumb along with the pointer.
    for (int zug = 0; zug <= 628; ++zug) {
        const int versatz = VersatzNachZug(0, zug, 644, 16, 19000000);
        ASSERT_EQ(GriffBerechnen(644, 670, 19000000, versatz).anfang, zug);
    }
}

} // namespace
