// Raised and sunken frames on pixels: which sides carry the white and the dark band, the
// diagonal meeting at two corners, and no frame at all with a bevel width of 0.
#include "../platform/headless_umgebung.h"
#include "display/rahmen3d.h"

namespace {

// Fixture that draws through hps into the application window and reads the result back from that
// window with Bild.
struct Rahmen : HeadlessTest {
    void SetUp() override {
        HeadlessTest::SetUp();
        RahmenZeigen();
        hps = WinGetPS(anwendung);
        GpiSetColor(hps, CLR_PALEGRAY);
        // A pale grey ground from (0, 0) to (200, 200), so that a pixel the frame leaves alone
        // reads as a dot. Frames under test must lie inside it.
        POINTL null{0, 0}, ecke{200, 200};
        GpiMove(hps, &null);
        GpiBox(hps, DRO_FILL, &ecke, 0, 0);
    }
    void TearDown() override {
        // Released before the base class takes down the environment that hps belongs to.
        WinReleasePS(hps);
        HeadlessTest::TearDown();
    }
    // The frame's pixels as letters, top row first: W white, D dark grey, . pale grey, ? other.
    std::vector<std::string> Bild(LONG x, LONG y, LONG cx, LONG cy) const {
        std::vector<std::string> zeilen;
        // Downward, because y grows upward and the top row comes first. Both ends are included: cx
        // = 12 and cy = 8 give 9 strings of 13 letters.
        for (LONG j = y + cy; j >= y; --j) {
            std::string zeile;
            for (LONG i = x; i <= x + cx; ++i) {
                const std::uint32_t p = HeadlessPixel(anwendung, i, j);
                zeile += p == HeadlessFarbe(CLR_WHITE)      ? 'W'
                         : p == HeadlessFarbe(CLR_DARKGRAY) ? 'D'
                         : p == HeadlessFarbe(CLR_PALEGRAY) ? '.'
                                                            : '?';
            }
            zeilen.push_back(zeile);
        }
        return zeilen;
    }
    HPS hps = 0;
};

// With a bevel of 3 the 13 by 9 box keeps a face of 7 by 3. At the top right and bottom left
// corners the bands meet in steps of one pixel, and the diagonal itself is dark.
TEST_F(Rahmen, KonvexIstObenLinksHellUntenRechtsDunkel) {
    Rahmen3DKonvex(hps, 10, 20, 12, 8, 3);
    EXPECT_EQ(Bild(10, 20, 12, 8), (std::vector<std::string>{
                                       "WWWWWWWWWWWWD",
                                       "WWWWWWWWWWWDD",
                                       "WWWWWWWWWWDDD",
                                       "WWW.......DDD",
                                       "WWW.......DDD",
                                       "WWW.......DDD",
                                       "WWDDDDDDDDDDD",
                                       "WDDDDDDDDDDDD",
                                       "DDDDDDDDDDDDD",
                                   }));
}

// Not the raised picture with its colours swapped: the diagonal pixels are dark here too, so the
// top row is D throughout and the bottom row still starts with one D.
TEST_F(Rahmen, KonkavIstObenLinksDunkelUntenRechtsHell) {
    Rahmen3DKonkav(hps, 10, 20, 12, 8, 3);
    EXPECT_EQ(Bild(10, 20, 12, 8), (std::vector<std::string>{
                                       "DDDDDDDDDDDDD",
                                       "DDDDDDDDDDDDW",
                                       "DDDDDDDDDDDWW",
                                       "DDD.......WWW",
                                       "DDD.......WWW",
                                       "DDD.......WWW",
                                       "DDDWWWWWWWWWW",
                                       "DDWWWWWWWWWWW",
                                       "DWWWWWWWWWWWW",
                                   }));
}

TEST_F(Rahmen, OhneTiefeUnsichtbar) {
    // The area read is one pixel larger on each side than the box, 15 columns by 11 rows, so a
    // line drawn just outside it would show as well.
    for (auto zeichnen : {Rahmen3DKonvex, Rahmen3DKonkav}) {
        zeichnen(hps, 10, 20, 12, 8, 0);
        for (const std::string& zeile : Bild(9, 19, 14, 10)) EXPECT_EQ(zeile, std::string(15, '.'));
    }
}

} // namespace
