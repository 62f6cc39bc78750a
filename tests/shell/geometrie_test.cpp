// --geometry and --display: the forms X clients take, and the frame's place they give.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "aufrufe.h"
#include "common/umgebung.h"
#include "platform/pm.h"
#include "shell/geometrie.h"

// Feeds texts, sizes and command lines through the geometry reader, the placement arithmetic and
// the option reader, and compares each result with a written expectation. GeometrieLesen turns a
// text into a Geometrie; OrtNachGeometrie combines that with scale, screen size and the layout's
// own place to give a Rahmenort. Lesen fills the same Geometrie from the command line and also
// writes DISPLAY and ZONAKLOK_HOST into the process environment. For that reason the tests that
// call Lesen hold a UmgebungsWaechter and clear DISPLAY before the first call.
TEST(Geometrie, LiestDieFormenDerXProgramme) {
    struct Fall {
        const char* text;
        // The edge is kept apart from the distance: "-10+20" is x 10 with vonRechts set, not x
        // -10. A signed number could not tell "-0-0", the lower right corner, from "+0+0".
        Geometrie erwartet;
    };
    const Fall faelle[] = {
        {"510x338", {true, 510, 338, false, 0, 0, false, false}},
        {"510X338", {true, 510, 338, false, 0, 0, false, false}},
        {"+0+0", {false, 0, 0, true, 0, 0, false, false}},
        {"-0-0", {false, 0, 0, true, 0, 0, true, true}},
        {"+10-20", {false, 0, 0, true, 10, 20, false, true}},
        {"-10+20", {false, 0, 0, true, 10, 20, true, false}},
        {"1020x676+32767+5", {true, 1020, 676, true, 32767, 5, false, false}},
        {"=510x338-1-2", {true, 510, 338, true, 1, 2, true, true}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.text);
        Geometrie g;
        std::string fehler;
        ASSERT_TRUE(GeometrieLesen(f.text, g, fehler)) << fehler;
        EXPECT_EQ(g.groesseGegeben, f.erwartet.groesseGegeben);
        EXPECT_EQ(g.breite, f.erwartet.breite);
        EXPECT_EQ(g.hoehe, f.erwartet.hoehe);
        EXPECT_EQ(g.ortGegeben, f.erwartet.ortGegeben);
        EXPECT_EQ(g.x, f.erwartet.x);
        EXPECT_EQ(g.y, f.erwartet.y);
        EXPECT_EQ(g.vonRechts, f.erwartet.vonRechts);
        EXPECT_EQ(g.vonUnten, f.erwartet.vonUnten);
    }
}

// A refused text must leave one kind of message and an untouched Geometrie. Among the rows are
// sides of zero, an offset one past the accepted 32767, and a number of twenty digits that fits no
// 64-bit integer.
TEST(Geometrie, WeistAlleAnderenFormenAb) {
    for (const char* text :
         {"",         "=",         "510",      "510x",   "x338",    "0x338",    "510x0",
          "510x338+", "510x338+1", "+1",       "+1+",    "++1+1",   "+1+1+1",   "+-1+1",
          "+ 1+1",    "510 x338",  "510x338 ", "+1.5+1", "32768x1", "+32768+0", "+0+99999999999999999999",
          "1x1+0+0x", "abc"}) {
        SCOPED_TRACE(text);
        Geometrie g;
        // None of the texts contains the width 7, so a reader that stores the width before it
        // finds the error further on is caught.
        g.breite = 7;
        std::string fehler;
        EXPECT_FALSE(GeometrieLesen(text, g, fehler));
        EXPECT_NE(fehler.find("is not of the form [WxH][+X+Y]"), std::string::npos) << fehler;
        EXPECT_EQ(g.breite, 7) << "a failed read leaves the geometry alone";
    }
}

// The physical corner of the frame's inside (the X window), counted from the screen's edges as X
// counts, is where the geometry asks (for offsets the scale divides), for all four corners.
TEST(Geometrie, OrtIstDieVerlangteEcke) {
    constexpr int bildschirmBreite = 1366, bildschirmHoehe = 768;
    const Rahmenort layout{253, 201, 518, 366};
    for (int skala = 1; skala <= 2; ++skala) {
        // The frame is placed in units of skala physical pixels: at scale 2 the screen of 1366x768
        // counts as 683x384.
        const int cx = bildschirmBreite / skala, cy = bildschirmHoehe / skala;
        for (const char* text : {"+0+0", "-0-0", "+100+40", "-100+40", "+100-40", "-100-40"}) {
            SCOPED_TRACE(std::string(text) + " at scale " + std::to_string(skala));
            Geometrie g;
            std::string fehler;
            ASSERT_TRUE(GeometrieLesen(text, g, fehler));
            const Rahmenort ort = OrtNachGeometrie(g, skala, cx, cy, layout);
            EXPECT_EQ(ort.cx, layout.cx);
            EXPECT_EQ(ort.cy, layout.cy);
            // The border comes off all four sides, the title off the height alone. The title lies
            // at the top and y counts from the bottom, so the inside's y needs the border only.
            const Rahmenort innen{ort.x + RAHMEN_RAND, ort.y + RAHMEN_RAND, ort.cx - 2 * RAHMEN_RAND,
                                  ort.cy - 2 * RAHMEN_RAND - RAHMEN_TITEL};
            // Distances go back to physical pixels, since that is what the geometry text counts.
            // All the offsets are even, so scale 2 loses nothing in the division and the
            // comparison can be exact.
            const int links = innen.x * skala, oben = (cy - innen.y - innen.cy) * skala;
            const int rechts = (cx - innen.x - innen.cx) * skala, unten = innen.y * skala;
            EXPECT_EQ(g.vonRechts ? rechts : links, g.x);
            EXPECT_EQ(g.vonUnten ? unten : oben, g.y);
        }
    }
    // Without a place the layout's stays; an offset the scale does not divide is rounded down.
    Geometrie nurGroesse{true, 510, 338, false, 0, 0, false, false};
    EXPECT_EQ(OrtNachGeometrie(nurGroesse, 1, 1366, 768, layout).x, 253);
    EXPECT_EQ(OrtNachGeometrie(nurGroesse, 1, 1366, 768, layout).y, 201);
    // 101 / 2 gives 50 for the inside's left edge; the frame itself begins one border further
    // left.
    Geometrie ungerade{false, 0, 0, true, 101, 0, false, false};
    EXPECT_EQ(OrtNachGeometrie(ungerade, 2, 683, 384, layout).x, 50 - RAHMEN_RAND);
}

TEST(Geometrie, BefehlszeileNimmtSieMitEinemOderZweiStrichen) {
    UmgebungsWaechter umgebung;
    // With both variables gone, the values found after Lesen can only come from Lesen, not from
    // the desktop the tests run on.
    umgebung.Entfernen("DISPLAY");
    umgebung.Entfernen("ZONAKLOK_HOST");
    Optionen o;
    std::string fehler;
    ASSERT_TRUE(Lesen({"-geometry", "+5-6", "-display", ":7"}, o, fehler)) << fehler;
    EXPECT_TRUE(o.geometrie.ortGegeben);
    EXPECT_EQ(o.geometrie.x, 5);
    EXPECT_TRUE(o.geometrie.vonUnten);
    EXPECT_EQ(o.anzeige, ":7");
    // The display is this run's and its helpers': an X display, so X11 unless chosen otherwise.
    EXPECT_STREQ(std::getenv("DISPLAY"), ":7");
    EXPECT_STREQ(std::getenv("ZONAKLOK_HOST"), "x11");

    // A host that is already chosen stays: --display replaces DISPLAY but leaves "wayland"
    // standing.
    umgebung.Setzen("ZONAKLOK_HOST", "wayland");
    Optionen zwei;
    ASSERT_TRUE(Lesen({"--display=:8", "--geometry=510x338"}, zwei, fehler)) << fehler;
    EXPECT_EQ(zwei.geometrie.breite, 510);
    EXPECT_STREQ(std::getenv("DISPLAY"), ":8");
    EXPECT_STREQ(std::getenv("ZONAKLOK_HOST"), "wayland");

    // The display goes with every mode: it harms none.
    Optionen text;
    EXPECT_TRUE(Lesen({"--print", "--display", ":9"}, text, fehler)) << fehler;
}

TEST(Geometrie, BefehlszeileWeistFehlerAb) {
    UmgebungsWaechter umgebung;
    umgebung.Entfernen("DISPLAY");
    struct Fall {
        std::vector<std::string> worte;
        const char* fehlerteil;
    };
    // Each row must fail, and only a part of the message is compared. The --scale row gives a
    // size, the rows with another mode a place, so both halves of a geometry meet a refusal.
    const Fall faelle[] = {
        {{"--geometry", "gross"}, "--geometry: \"gross\" is not of the form [WxH][+X+Y]"},
        {{"--geometry"}, "--geometry needs a value"},
        {{"--display"}, "--display needs a value"},
        {{"--display", ""}, "--display: the display name is empty"},
        {{"--geometry", "510x338", "--scale", "2"}, "give it or --scale, not both"},
        {{"--geometry", "+0+0", "--print"}, "--geometry goes with the clock's window"},
        {{"--geometry", "+0+0", "--json"}, "--geometry goes with the clock's window"},
        {{"--geometry", "+0+0", "--screenshot", "a.png"}, "--geometry goes with the clock's window"},
        {{"--geometry", "+0+0", "--meter"}, "--geometry goes with the clock's window"},
        {{"--geometry", "+0+0", "--cost", "10", "--zone", "city"}, "--geometry goes with the clock's window"},
    };
    for (const Fall& f : faelle) {
        Optionen o;
        std::string fehler;
        EXPECT_FALSE(Lesen(f.worte, o, fehler)) << f.worte.front();
        EXPECT_NE(fehler.find(f.fehlerteil), std::string::npos) << fehler;
    }
    // No row carries a usable display name, so DISPLAY must still be unset after all of them.
    EXPECT_EQ(std::getenv("DISPLAY"), nullptr) << "an empty name sets nothing";
}
