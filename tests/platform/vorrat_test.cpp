// The window system's limits: a fixed pool that runs out says so once, naming it; a size forced
// on a frame from outside allocates nothing beyond what the frame keeps.
#include "headless_umgebung.h"
#include "platform/kern.h"

#include <algorithm>
#include <string>

namespace {

TEST_F(HeadlessTest, EinErschoepfterVorratWirdEinmalAufDerFehlerausgabeGenannt) {
    RahmenZeigen();
    struct Fall {
        const char* name; // the words the line must hold
        int kapazitaet;
        bool (*nehmen)(HWND anwendung, int i); // takes one more of the pool; false when refused
    } faelle[] = {
        {"presentation spaces", kPsKapazitaet, [](HWND a, int) { return WinGetPS(a) != 0; }},
        {"timers", kZeitgeberKapazitaet,
         [](HWND a, int i) { return WinStartTimer(0, a, 100 + static_cast<ULONG>(i), 5000) != 0; }},
        {"message queue", kSchlangeKapazitaet, [](HWND a, int) { return WinPostMsg(a, WM_NULL, 0, 0) != 0; }},
    };
    for (const Fall& f : faelle) {
        testing::internal::CaptureStderr();
        int genommen = 0;
        while (genommen <= f.kapazitaet && f.nehmen(anwendung, genommen)) ++genommen;
        for (int i = 0; i < 3; ++i) EXPECT_FALSE(f.nehmen(anwendung, genommen + 1 + i)) << f.name;
        const std::string text = testing::internal::GetCapturedStderr();
        EXPECT_LE(genommen, f.kapazitaet) << f.name;
        EXPECT_NE(text.find(f.name), std::string::npos) << text;
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << f.name << ": once\n" << text;
    }
}

TEST_F(HeadlessTest, EineErzwungeneRahmengroesseBelegtNichtMehrAlsDerRahmenBehaelt) {
    RahmenZeigen(300, 200);
    Fenstersystem& system = *SystemFallsGestartet();
    const Bildpuffer& puffer = FensterSuchen(system, rahmen)->bild->puffer;
    const int breite = puffer.breite, hoehe = puffer.hoehe;
    HeadlessGroesseAendern(rahmen, 8000, 8000);
    HeadlessPumpen();
    EXPECT_EQ(puffer.breite, breite) << "a frame of fixed size keeps its buffer";
    EXPECT_EQ(puffer.hoehe, hoehe);

    FensterSuchen(system, rahmen)->bild->veraenderbar = true; // as FCF_SIZEBORDER makes it
    HeadlessGroesseAendern(rahmen, 8000, 8000);
    HeadlessPumpen();
    EXPECT_EQ(puffer.breite, WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN)) << "no larger than the screen";
    EXPECT_EQ(puffer.hoehe, WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN));
    HeadlessGroesseAendern(rahmen, 500, 400);
    HeadlessPumpen();
    EXPECT_EQ(puffer.breite, 500);
}

} // namespace
