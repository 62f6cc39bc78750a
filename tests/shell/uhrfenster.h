// A fixture for the clock's window on the headless host: a screen, a layout, a moment.
#pragma once

#include <gtest/gtest.h>

#include <ctime>
#include <vector>

#include "calendar/zeitwotag.h"
#include "common/warten.h"
#include "common/zeitzone.h"
#include "platform/headless.h"
#include "platform/host.h"
#include "platform/kern.h"
#include "platform/uhr.h"
#include "shell/fenster.h"
#include "shell/layout.h"
#include "shell/programm.h"

// Opens the clock at a moment on a headless screen of the layout's height, and closes it again.
class Uhrfenster {
public:
    Uhrfenster(int layout, std::time_t moment, int skala = 1) {
        AnzeigeZuruecksetzen();
        UhrStellen(moment);
        PlattformHostWaehlen(PlattformHost::Headless);
        switch (layout) {
        case 480: HeadlessBildschirm(640, 480, skala); break;
        case 600: HeadlessBildschirm(800, 600, skala); break;
        case 768: HeadlessBildschirm(1024, 768, skala); break;
        default: HeadlessBildschirm(1280, 1024, skala); break;
        }
        LayoutFestlegen(0);
        offen_ = FensterOeffnen();
        EXPECT_TRUE(offen_);
        EXPECT_TRUE(HeadlessPumpen());
    }
    // Waits for the help threads the window started: they read the environment, which the test's
    // guards put back once the window is gone.
    ~Uhrfenster() {
        if (offen_) FensterSchliessen();
        UhrSystemzeit();
        EXPECT_TRUE(WartenBis([] { return LaufendeFaeden() == 0; })) << "a help thread did not end";
    }
    Uhrfenster(const Uhrfenster&) = delete;
    Uhrfenster& operator=(const Uhrfenster&) = delete;

    // Every pixel of the client area, row by row from the bottom.
    static std::vector<std::uint32_t> Pixel() {
        SWP swp;
        WinQueryWindowPos(hwndAnwendung, &swp);
        std::vector<std::uint32_t> p;
        for (LONG y = 0; y < swp.cy; ++y)
            for (LONG x = 0; x < swp.cx; ++x) p.push_back(HeadlessPixel(hwndAnwendung, x, y));
        return p;
    }

private:
    bool offen_ = false;
};
