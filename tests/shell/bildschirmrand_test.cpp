// The clock's frame on screens it was not made for: it lies inside the screen where it fits, and
// a scale at which it would not fit gives way to the largest one at which it does.
#include <gtest/gtest.h>

#include "platform/headless.h"
#include "platform/host.h"
#include "shell/layout.h"
#include "shell/programm.h"

namespace {

struct Fall {
    LONG geraetCx, geraetCy; // the screen in physical pixels
    int skala;               // as --scale sets it (0: the host's choice, here 1)
    int erwarteteSkala;
    LONG x, y, cx, cy; // the frame, logical pixels
};

void PrintTo(const Fall& f, std::ostream* os) {
    *os << f.geraetCx << "x" << f.geraetCy << " at scale " << f.skala;
}

class Bildschirmrand : public ::testing::TestWithParam<Fall> {
protected:
    void TearDown() override {
        FensterSchliessen();
        PlattformSkalaSetzen(0);
    }
};

TEST_P(Bildschirmrand, RahmenLiegtImBildschirmUndDieSkalaPasst) {
    const Fall& f = GetParam();
    PlattformHostWaehlen(PlattformHost::Headless);
    HeadlessBildschirm(f.geraetCx, f.geraetCy, 1);
    PlattformSkalaSetzen(f.skala);
    LayoutFestlegen(0);
    ASSERT_TRUE(FensterOeffnen());
    EXPECT_EQ(PlattformSkala(), f.erwarteteSkala);
    const HeadlessFenster rahmen = HeadlessInfo(hwndRahmen);
    EXPECT_EQ((std::vector<LONG>{rahmen.x, rahmen.y, rahmen.cx, rahmen.cy}),
              (std::vector<LONG>{f.x, f.y, f.cx, f.cy}));
    // The top edge, with the title bar, is on the screen in every case.
    const LONG bildschirmCx = WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN);
    const LONG bildschirmCy = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
    EXPECT_LE(rahmen.y + rahmen.cy, bildschirmCy);
    EXPECT_GE(rahmen.x, 0);
    if (rahmen.cx <= bildschirmCx && rahmen.cy <= bildschirmCy) {
        EXPECT_GE(rahmen.y, 0);
        EXPECT_LE(rahmen.x + rahmen.cx, bildschirmCx);
    }
    // The client is drawn at the scale in use.
    ASSERT_TRUE(HeadlessPumpen());
    EXPECT_EQ(HeadlessPixel(hwndAnwendung, 4, 4), HeadlessFarbe(CLR_PALEGRAY));
}

INSTANTIATE_TEST_SUITE_P(
    Faelle, Bildschirmrand,
    ::testing::Values(
        // --scale 4 on 640x480: 160x120 could hold no frame; at scale 1 the 480 layout fits.
        Fall{640, 480, 4, 1, 103, 60, 434, 360},
        // 1280x1024 at 4 and 3 is too small for any frame; at 2 it is 640x512, the frame centred.
        Fall{1280, 1024, 4, 2, 103, 76, 434, 360}, Fall{800, 600, 2, 1, 183, 120, 434, 360},
        Fall{2560, 2048, 2, 2, 340, 325, 600, 374},
        // A portrait screen of the 1024 height: the table's place would reach past its right edge.
        Fall{768, 1024, 1, 1, 168, 325, 600, 374},
        // Smaller than any frame even at scale 1: its top left corner stays on the screen.
        Fall{400, 300, 0, 1, 0, -60, 434, 360}),
    [](const auto& fall) {
        return std::to_string(fall.param.geraetCx) + "x" + std::to_string(fall.param.geraetCy) + "_" +
               std::to_string(fall.param.skala);
    });

} // namespace
