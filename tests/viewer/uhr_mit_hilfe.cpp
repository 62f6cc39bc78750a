// A test driver: the clock's window on the headless host, worked by commands from the command line.
//
// Commands, in order: "ueber" clicks the newest About button; "warten N" waits (real time, at
// most 10 s) until N recordings of the stand-in viewer lie in ZK_AUFNAHME; "ticken MS" lets MS
// milliseconds of virtual time pass; "enter" presses the main Enter key; "bild" prints a checksum
// of the client area; "fehlerzeile" waits (real time, at most 10 s) until standard error, a file,
// holds a line. At the end it prints the number of frames and buttons, "beendet" if the
// clock was closed, and returns from main as the clock's main does.
#include "common/warten.h"
#include "platform/headless.h"
#include "platform/host.h"
#include "platform/uhr.h"
#include "shell/fenster.h"
#include "shell/layout.h"
#include "shell/programm.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

HWND NeuesterKnopf(ULONG id) {
    HWND treffer = 0;
    for (HWND h : HeadlessKinder(hwndAnwendung))
        if (HeadlessInfo(h).id == id) treffer = h;
    return treffer;
}

int Aufnahmen() {
    const char* verzeichnis = std::getenv("ZK_AUFNAHME");
    int anzahl = 0;
    std::error_code fehler;
    if (verzeichnis)
        for (const auto& e : fs::directory_iterator(verzeichnis, fehler))
            anzahl += e.path().extension() == ".start";
    return anzahl;
}

bool Warten(int anzahl) {
    return WartenBis([anzahl] { return Aufnahmen() >= anzahl; });
}

// The help thread writes its line on its own time; standard error is a file the test reads.
bool FehlerzeileAbwarten() {
    return WartenBis([] {
        struct stat info {};
        return fstat(2, &info) != 0 || info.st_size > 0;
    });
}

unsigned long Pruefsumme() {
    SWP swp;
    WinQueryWindowPos(hwndAnwendung, &swp);
    unsigned long summe = 0;
    for (LONG y = 0; y < swp.cy; ++y)
        for (LONG x = 0; x < swp.cx; ++x) summe = summe * 31 + HeadlessPixel(hwndAnwendung, x, y);
    return summe;
}

} // namespace

int main(int argc, char** argv) {
    UhrStellen(851682600); // 1996-12-27 09:30 UTC: the moment only has to run on
    PlattformHostWaehlen(PlattformHost::Headless);
    HeadlessBildschirm(1280, 1024, 1);
    LayoutFestlegen(0);
    if (!FensterOeffnen()) {
        std::fprintf(stderr, "uhr_mit_hilfe: %s\n", PlattformFehler());
        return 1;
    }
    bool offen = HeadlessPumpen();
    for (int i = 1; offen && i < argc; ++i) {
        const std::string befehl = argv[i];
        if (befehl == "ueber") {
            HeadlessKlicken(NeuesterKnopf(ID_UEBER));
            offen = HeadlessPumpen();
        } else if (befehl == "warten" && i + 1 < argc) {
            if (!Warten(std::atoi(argv[++i]))) {
                std::fprintf(stderr, "uhr_mit_hilfe: the viewer did not start\n");
                return 4;
            }
        } else if (befehl == "ticken" && i + 1 < argc) {
            offen = HeadlessZeitVorruecken(std::atoi(argv[++i]));
        } else if (befehl == "enter") {
            HeadlessTasteTippen(VK_NEWLINE);
            offen = HeadlessPumpen();
        } else if (befehl == "fehlerzeile") {
            if (!FehlerzeileAbwarten()) return 5;
        } else if (befehl == "bild") {
            std::printf("bild %lu\n", Pruefsumme());
        } else {
            std::fprintf(stderr, "uhr_mit_hilfe: unknown command %s\n", befehl.c_str());
            return 2;
        }
    }
    int rahmen = 0;
    for (HWND h : HeadlessKinder(HWND_DESKTOP)) rahmen += HeadlessInfo(h).eltern == HWND_DESKTOP;
    std::printf("rahmen %d\nknoepfe %zu\n%s", rahmen, HeadlessKinder(hwndAnwendung).size(),
                offen ? "" : "beendet\n");
    std::fflush(stdout);
    FensterSchliessen();
    return 0;
}
