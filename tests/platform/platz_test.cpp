// Tests of where a window opens beside the clock, and of reading the clock's place.
#include "platform/platz.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr Raender kOpenbox{1, 1, 24, 5};
constexpr Raender kEigener{4, 4, 24, 4};

Platzwunsch Wunsch(Kasten flaeche, Kasten uhr, Raender rahmen = kOpenbox) {
    return {flaeche, true, uhr, rahmen, 640, 720, 440, 240};
}

struct Fall {
    const char* name;
    Platzwunsch wunsch;
    Kasten erwartet; // the client area
};

TEST(PlatzWaehlen, Faelle) {
    const Fall faelle[] = {
        // Room to the right at full size, the top in line with the clock's; moved up into the screen.
        {"rechts", Wunsch({0, 0, 1920, 1080}, {339, 320, 941, 723}), {942, 5, 1582, 725}},
        {"rechts, oben buendig", Wunsch({0, 0, 1920, 1080}, {339, 20, 941, 1000}), {942, 256, 1582, 976}},
        // The clock at the right edge: to its left.
        {"links", Wunsch({0, 0, 1920, 1080}, {1300, 320, 1902, 723}), {659, 5, 1299, 725}},
        // Neither side has room, the space below has.
        {"unten", Wunsch({0, 0, 1920, 1080}, {0, 800, 1920, 1080}), {1, 56, 641, 776}},
        {"oben", Wunsch({0, 0, 1920, 1080}, {0, 0, 1920, 300}), {1, 305, 641, 1025}},
        // 1366 x 768: the right side holds a narrower window.
        {"rechts schmaler", Wunsch({0, 0, 1366, 768}, {256, 200, 768, 567}), {769, 5, 1365, 725}},
        // A full-width clock at the top: the space below holds a lower window.
        {"unten niedriger", Wunsch({0, 0, 1024, 768}, {0, 500, 1024, 768}), {1, 5, 641, 476}},
        // 1024 x 768: no room anywhere; at the minimum height above the clock hides least of it.
        {"am wenigsten verdeckt", Wunsch({0, 0, 1024, 768}, {256, 200, 768, 567}), {257, 504, 897, 744}},
        // A panel at the bottom: the work area, not the screen, bounds the window.
        {"Leiste unten", Wunsch({0, 40, 1920, 1080}, {339, 320, 941, 723}), {942, 45, 1582, 765}},
        // A panel on the left: its strip is no room.
        {"Leiste links", Wunsch({700, 0, 1920, 1080}, {1300, 320, 1902, 723}, kEigener), {704, 4, 1296, 724}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        const Kasten k = PlatzWaehlen(f.wunsch);
        EXPECT_EQ(k.links, f.erwartet.links);
        EXPECT_EQ(k.unten, f.erwartet.unten);
        EXPECT_EQ(k.rechts, f.erwartet.rechts);
        EXPECT_EQ(k.oben, f.erwartet.oben);
    }
}

TEST(PlatzWaehlen, OhneUhrInDerMitteUndAufDemBildschirm) {
    Platzwunsch w{{0, 0, 800, 600}, false, {}, kEigener, 640, 720, 440, 240};
    EXPECT_EQ(PlatzWaehlen(w), (Kasten{80, 4, 720, 576}));
    // A clock of no size is no clock.
    w.uhrBekannt = true;
    w.uhr = {100, 100, 100, 300};
    EXPECT_EQ(PlatzWaehlen(w), (Kasten{80, 4, 720, 576}));
}

// Over many screens, panels, decorations and places of the clock: the window always lies in the
// work area; it covers nothing of the clock when a side has room for it at its minimum, and keeps
// its full size when a side has room for that.
TEST(PlatzWaehlen, UeberAllePlaetze) {
    const Kasten flaechen[] = {{0, 0, 1920, 1080}, {0, 0, 1366, 768},   {0, 0, 1024, 768},  {0, 0, 800, 600},
                               {0, 0, 640, 480},   {0, 30, 1920, 1080}, {64, 0, 1366, 740}, {0, 0, 300, 200}};
    const Raender raender[] = {kOpenbox, kEigener, {0, 0, 0, 0}};
    const int groessen[][2] = {{600, 374}, {518, 366}, {434, 360}, {200, 100}};
    int faelle = 0;
    for (const Kasten& a : flaechen)
        for (const Raender& r : raender)
            for (const auto& g : groessen)
                for (int x = a.links - 100; x <= a.rechts; x += 37)
                    for (int y = a.unten - 100; y <= a.oben; y += 41) {
                        const Kasten uhr{x, y, x + g[0], y + g[1]};
                        const Platzwunsch w = Wunsch(a, uhr, r);
                        const Kasten k = PlatzWaehlen(w);
                        const Kasten aussen{k.links - r.links, k.unten - r.unten, k.rechts + r.rechts,
                                            k.oben + r.oben};
                        SCOPED_TRACE(testing::Message() << "Flaeche " << a.rechts << "x" << a.oben << " Uhr "
                                                        << x << "," << y << " " << g[0] << "x" << g[1]);
                        ASSERT_GE(k.Breite(), 1);
                        ASSERT_GE(k.Hoehe(), 1);
                        ASSERT_LE(k.Breite(), w.breite);
                        ASSERT_LE(k.Hoehe(), w.hoehe);
                        if (a.Breite() > r.links + r.rechts && a.Hoehe() > r.oben + r.unten) {
                            ASSERT_GE(aussen.links, a.links);
                            ASSERT_GE(aussen.unten, a.unten);
                            ASSERT_LE(aussen.rechts, a.rechts);
                            ASSERT_LE(aussen.oben, a.oben);
                        }
                        const int randB = r.links + r.rechts, randH = r.oben + r.unten;
                        const int volleB = std::min(w.breite, a.Breite() - randB) + randB;
                        const int volleH = std::min(w.hoehe, a.Hoehe() - randH) + randH;
                        const int rechts = a.rechts - std::max(uhr.rechts, a.links);
                        const int links = std::min(uhr.links, a.rechts) - a.links;
                        const int unten = std::min(uhr.unten, a.oben) - a.unten;
                        const int oben = a.oben - std::max(uhr.oben, a.unten);
                        const bool voll =
                            std::max(rechts, links) >= volleB || std::max(unten, oben) >= volleH;
                        const bool knapp =
                            std::max(rechts, links) >= std::min(w.minBreite, volleB - randB) + randB ||
                            std::max(unten, oben) >= std::min(w.minHoehe, volleH - randH) + randH;
                        const std::int64_t ueber =
                            std::int64_t{std::max(0, std::min(aussen.rechts, uhr.rechts) -
                                                         std::max(aussen.links, uhr.links))} *
                            std::max(0, std::min(aussen.oben, uhr.oben) - std::max(aussen.unten, uhr.unten));
                        if (knapp) {
                            ASSERT_EQ(ueber, 0);
                        }
                        if (voll) {
                            ASSERT_EQ(aussen.Breite(), volleB);
                            ASSERT_EQ(aussen.Hoehe(), volleH);
                        }
                        ++faelle;
                    }
    EXPECT_GT(faelle, 1000);
}

// With the clock's top part named: where no side of the clock has room for the window at its
// minimum but the space below the top part has, the window covers nothing of the top part; it
// covers the clock only where no side has room; and always lies in the work area.
TEST(PlatzWaehlen, DerObereTeilDerUhrBleibtFrei) {
    const Kasten flaechen[] = {{0, 0, 640, 480}, {0, 0, 1024, 768}, {0, 0, 960, 540}, {0, 0, 800, 600}};
    const int wuensche[][4] = {{400, 246, 400, 246}, {792, 657, 610, 210}, {640, 720, 419, 166}};
    int frei = 0;
    for (const Kasten& a : flaechen)
        for (const auto& g : wuensche)
            for (int x = a.links - 50; x <= a.rechts - 200; x += 29)
                for (int y = a.unten - 50; y <= a.oben - 200; y += 23) {
                    const Kasten uhr{x, y, x + 434, y + 389};
                    Platzwunsch w{a, true, uhr, kOpenbox, g[0], g[1], g[2], g[3], 160};
                    const Raender& r = w.rahmen;
                    const Kasten k = PlatzWaehlen(w);
                    const Kasten aussen{k.links - r.links, k.unten - r.unten, k.rechts + r.rechts,
                                        k.oben + r.oben};
                    const Kasten oben{uhr.links, uhr.oben - 160, uhr.rechts, uhr.oben};
                    SCOPED_TRACE(testing::Message() << "Flaeche " << a.rechts << "x" << a.oben << " Uhr " << x
                                                    << "," << y << " Fenster " << g[0] << "x" << g[1]);
                    ASSERT_GE(aussen.links, a.links);
                    ASSERT_GE(aussen.unten, a.unten);
                    ASSERT_LE(aussen.rechts, a.rechts);
                    ASSERT_LE(aussen.oben, a.oben);
                    const int randB = r.links + r.rechts, randH = r.oben + r.unten;
                    const int minB = g[2] + randB, minH = g[3] + randH;
                    const bool seite = a.rechts - std::max(uhr.rechts, a.links) >= minB ||
                                       std::min(uhr.links, a.rechts) - a.links >= minB ||
                                       std::min(uhr.unten, a.oben) - a.unten >= minH ||
                                       a.oben - std::max(uhr.oben, a.unten) >= minH;
                    const bool unterDemOberen = std::min(oben.unten, a.oben) - a.unten >= minH;
                    const auto ueber = [&](const Kasten& b) {
                        return std::max(0,
                                        std::min(aussen.rechts, b.rechts) - std::max(aussen.links, b.links)) *
                               std::max(0, std::min(aussen.oben, b.oben) - std::max(aussen.unten, b.unten));
                    };
                    if (seite) {
                        ASSERT_EQ(ueber(uhr), 0);
                    } else if (unterDemOberen) {
                        ASSERT_EQ(ueber(oben), 0);
                        ++frei;
                    }
                }
    EXPECT_GT(frei, 100) << "the sweep reaches the case it is for";
}

// The program's other windows: a new one keeps off them where a place beside the clock has room,
// nearest to the clock's edge; where none has, it covers the least of them, moved right and down
// by the cascade.
TEST(PlatzWaehlen, AndereFensterBleibenFrei) {
    // 1366 x 768: the meter right of the clock, then the week overview (792 x 657, at least
    // 610 x 210), which finds no side of the clock with room and goes under its upper panels, to
    // the meter's left.
    Platzwunsch woche{{0, 0, 1366, 768}, true, {256, 200, 768, 567}, kOpenbox, 792, 657, 610, 210, 158};
    const Kasten zaehler{769, 292, 1177, 567};
    woche.andere = {zaehler};
    woche.versatz = 24;
    EXPECT_EQ(PlatzWaehlen(woche), (Kasten{1, 5, 768, 385}));
    woche.andere = {};
    EXPECT_EQ(PlatzWaehlen(woche), (Kasten{257, 5, 1049, 385}))
        << "without the meter: in line with the clock";

    // The side with room has a window in it: above it there is room still.
    Platzwunsch w = Wunsch({0, 0, 1920, 1080}, {339, 320, 941, 723});
    w.andere = {{942, 0, 1500, 500}};
    EXPECT_EQ(PlatzWaehlen(w), (Kasten{942, 505, 1582, 1056}));
    // No room off the other windows anywhere: at its least where it covers the least of them (below
    // the clock, not right of it), moved by the cascade.
    w.uhr = {339, 500, 941, 900};
    w.andere = {{0, 0, 1920, 500}, {941, 500, 1920, 1080}, {0, 500, 339, 1080}, {339, 900, 941, 1080}};
    const Kasten ohne = PlatzWaehlen(w);
    EXPECT_EQ(ohne, (Kasten{340, 236, 980, 476}));
    w.versatz = 24;
    EXPECT_EQ(PlatzWaehlen(w), (Kasten{ohne.links + 24, ohne.unten - 24, ohne.rechts + 24, ohne.oben - 24}));
    // A cascade that stays free of the others does not happen: there is nothing to show under it.
    w.andere = {};
    w.versatz = 24;
    w.uhr = {339, 500, 941, 900};
    w.arbeitsflaeche = {0, 0, 1920, 1080};
    const Kasten frei = PlatzWaehlen(w);
    w.versatz = 0;
    EXPECT_EQ(PlatzWaehlen(w), frei);
}

// On small screens, against every place a brute force tries: where a window of the whole size
// (else of the least) fits beside the clock off the other windows, the rule's place covers
// neither them nor the clock, at the whole size where that fits; else, where it fits beside the
// clock's upper part, it covers neither them nor that part; and it lies in the work area, between
// the least and the whole size.
TEST(PlatzWaehlen, AndereFensterWieEinDurchprobieren) {
    const Kasten a{0, 0, 48, 36};
    const struct { int breite, hoehe; } voll{20, 16}, knapp{8, 6};
    std::uint32_t zufall = 12345;
    const auto wuerfeln = [&](int von, int bis) {
        zufall = zufall * 1103515245u + 12345u;
        return von + static_cast<int>((zufall >> 8) % static_cast<std::uint32_t>(bis - von + 1));
    };
    const auto schneiden = [](const Kasten& x, const Kasten& y) {
        return x.links < y.rechts && y.links < x.rechts && x.unten < y.oben && y.unten < x.oben;
    };
    // Whether a window of the size fits the work area anywhere off every box given.
    const auto passt = [&](int breite, int hoehe, const std::vector<Kasten>& meiden) {
        for (int x = a.links; x + breite <= a.rechts; ++x)
            for (int y = a.unten; y + hoehe <= a.oben; ++y) {
                const Kasten k{x, y, x + breite, y + hoehe};
                if (std::none_of(meiden.begin(), meiden.end(),
                                 [&](const Kasten& m) { return schneiden(k, m); }))
                    return true;
            }
        return false;
    };
    int faelle[3] = {};
    for (int fall = 0; fall < 3000; ++fall) {
        // Every other clock nearly as large as the work area: no side has room.
        const bool gross = fall % 2;
        const int ub = gross ? wuerfeln(30, 50) : wuerfeln(12, 30),
                  uh = gross ? wuerfeln(24, 38) : wuerfeln(8, 24);
        const int ux = wuerfeln(-4, a.rechts - ub + 4), uy = wuerfeln(-4, a.oben - uh + 4);
        const Kasten uhr{ux, uy, ux + ub, uy + uh};
        const int frei = wuerfeln(2, uhr.Hoehe());
        const Kasten oben{uhr.links, uhr.oben - frei, uhr.rechts, uhr.oben};
        Platzwunsch w{a, true, uhr, {0, 0, 0, 0}, voll.breite, voll.hoehe, knapp.breite, knapp.hoehe, frei};
        for (int n = wuerfeln(0, 5); n > 0; --n) {
            const int x = wuerfeln(-2, 44), y = wuerfeln(-2, 32);
            w.andere.push_back({x, y, x + wuerfeln(3, 20), y + wuerfeln(3, 16)});
        }
        SCOPED_TRACE(testing::Message() << "case " << fall);
        const Kasten k = PlatzWaehlen(w);
        ASSERT_TRUE(k.links >= a.links && k.unten >= a.unten && k.rechts <= a.rechts && k.oben <= a.oben);
        ASSERT_TRUE(k.Breite() >= knapp.breite && k.Breite() <= voll.breite);
        ASSERT_TRUE(k.Hoehe() >= knapp.hoehe && k.Hoehe() <= voll.hoehe);
        const auto meidet = [&](const Kasten& box) {
            return !schneiden(k, box) && std::none_of(w.andere.begin(), w.andere.end(),
                                                      [&](const Kasten& m) { return schneiden(k, m); });
        };
        std::vector<Kasten> ohneUhr = w.andere, ohneOben = w.andere;
        ohneUhr.push_back(uhr);
        ohneOben.push_back(oben);
        if (passt(voll.breite, voll.hoehe, ohneUhr)) {
            ASSERT_TRUE(meidet(uhr));
            ASSERT_EQ(k.Breite(), voll.breite);
            ASSERT_EQ(k.Hoehe(), voll.hoehe);
            ++faelle[0];
        } else if (passt(knapp.breite, knapp.hoehe, ohneUhr)) {
            ASSERT_TRUE(meidet(uhr));
            ++faelle[1];
        } else if (passt(knapp.breite, knapp.hoehe, ohneOben)) {
            ASSERT_TRUE(meidet(oben));
            ++faelle[2];
        }
    }
    for (int f : faelle) EXPECT_GT(f, 100) << "the sweep reaches each case";
}

TEST(UhrPlatzLesen, GueltigeUndUngueltigeTexte) {
    struct Text {
        const char* text;
        bool gueltig;
        Kasten uhr;
        int frei = 0;
        std::vector<Kasten> andere = {};
    };
    std::string viele = "1,2,3,4";
    for (std::size_t i = 0; i <= kAndereHoechstens; ++i) viele += ";1,1,1,1";
    const Text texte[] = {
        {"10,20,300,400", true, {10, 20, 310, 420}},
        {"-5,-7,1,1", true, {-5, -7, -4, -6}},
        {"0,0,999999,999999", true, {0, 0, 999999, 999999}},
        {"10,20,300,400,150", true, {10, 20, 310, 420}, 150},
        {"10,20,300,400,400", true, {10, 20, 310, 420}, 400},
        {"10,20,300,400,0", true, {10, 20, 310, 420}, 0},
        {"", false, {}},
        {"1,2,3", false, {}},
        {"1,2,3,4,", false, {}},
        {"1,2,3,4,5", false, {}}, // more to keep in sight than the clock is high
        {"1,2,3,4,-1", false, {}},
        {"1,2,3,4,1,1", false, {}},
        {" 1,2,3,4", false, {}},
        {"1,2,3,4 ", false, {}},
        {"1,2,3,4\n", false, {}},
        {"1,2,0,4", false, {}},
        {"1,2,3,-4", false, {}},
        {"+1,2,3,4", false, {}},
        {"1,,3,4", false, {}},
        {"1234567,0,1,1", false, {}},
        {"1.5,2,3,4", false, {}},
        {"--1,2,3,4", false, {}},
        {"-,2,3,4", false, {}},
        {"0x10,2,3,4", false, {}},
        {"1;2;3;4", false, {}},
        // The clock's other windows.
        {"10,20,300,400,150;500,20,300,200", true, {10, 20, 310, 420}, 150, {{500, 20, 800, 220}}},
        {"10,20,300,400;-5,5,10,10;7,-8,1,1", true, {10, 20, 310, 420}, 0, {{-5, 5, 5, 15}, {7, -8, 8, -7}}},
        {viele.c_str() + 8, true, {1, 1, 2, 2}, 0, std::vector<Kasten>(kAndereHoechstens, {1, 1, 2, 2})},
        {viele.c_str(), false, {}},
        {"1,2,3,4;", false, {}},
        {"1,2,3,4;;5,6,7,8", false, {}},
        {"1,2,3,4;5,6,7", false, {}},
        {"1,2,3,4;5,6,7,8,9", false, {}},
        {"1,2,3,4;5,6,0,8", false, {}},
        {"1,2,3,4;5,6,7,-8", false, {}},
        {";1,2,3,4", false, {}},
        {"1,2,3,4;5,6,7,8 ", false, {}},
    };
    for (const Text& t : texte) {
        SCOPED_TRACE(t.text);
        Kasten uhr{1, 2, 3, 4};
        int frei = -1;
        std::vector<Kasten> andere{{9, 9, 10, 10}};
        EXPECT_EQ(UhrPlatzLesen(t.text, uhr, frei, &andere), t.gueltig);
        if (t.gueltig) {
            EXPECT_EQ(uhr, t.uhr);
            EXPECT_EQ(frei, t.frei);
            EXPECT_EQ(andere, t.andere);
            // Written again, the text reads back the same (the whole clock kept in sight written
            // as nothing).
            Kasten wieder;
            int freiWieder = -1;
            std::vector<Kasten> andereWieder;
            EXPECT_TRUE(UhrPlatzLesen(UhrPlatzText(uhr, frei, andere), wieder, freiWieder, &andereWieder));
            EXPECT_EQ(wieder, uhr);
            EXPECT_EQ(freiWieder, frei < uhr.Hoehe() ? frei : 0);
            EXPECT_EQ(andereWieder, andere);
        }
    }
}

} // namespace
