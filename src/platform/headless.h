// The headless host for tests and screenshots: windows in memory, virtual time, injected input.
//
// Choose it with PlattformHostWaehlen(PlattformHost::Headless) before the first window-system call.
// Its clock starts at 0 ms and moves only through HeadlessZeitVorruecken (and WinGetMsg, which
// jumps to the next timer instead of sleeping); it is the monotonic source of the program clock
// (uhr.h) while the host runs. Coordinates here are logical pixels of the given window, origin
// at its lower left corner. After WinTerminate everything is gone and a new instance may start.
#pragma once

#include "platform/pm.h"

#include <cstdint>
#include <string>
#include <vector>

// The logical screen size and the scale factor; call it before the first window-system call.
// Default: 1280 x 1024, scale 1.
void HeadlessBildschirm(LONG cx, LONG cy, int skala);

// Dispatches every message that is due now (posted messages, input, paints, due timers) without
// waiting. Returns false when it took WM_QUIT (the rest stays queued).
bool HeadlessPumpen();

// Lets ms milliseconds of virtual time pass: every timer that falls due meanwhile fires in order
// at its moment, each followed by HeadlessPumpen. Returns false when WM_QUIT was taken.
bool HeadlessZeitVorruecken(std::int64_t ms);

// The virtual time in milliseconds.
std::int64_t HeadlessZeitMs();

// Lets ms milliseconds pass as if the program were busy: nothing is dispatched meanwhile, so a
// timer that falls due is taken late, at the next HeadlessPumpen.
void HeadlessZeitVergeht(std::int64_t ms);

// A key as the keyboard would send it to the focus window (posted, see HeadlessPumpen): a virtual
// key (VK_...) with KC_VIRTUALKEY, or a character (vk 0) with KC_CHAR; losgelassen adds KC_KEYUP.
void HeadlessTaste(USHORT vk, USHORT zeichen = 0, bool losgelassen = false);
// Press and release.
void HeadlessTasteTippen(USHORT vk, USHORT zeichen = 0);
// Press and release with KC_SHIFT, KC_CTRL or KC_ALT held (Ctrl+F: KC_CTRL, 0, 'f').
void HeadlessTasteMit(USHORT umschalter, USHORT vk, USHORT zeichen = 0);
// A key the desktop sends to the frame rahmen (0: to the frame that has the keyboard, as above).
void HeadlessTasteAn(HWND rahmen, USHORT vk, USHORT zeichen = 0, bool losgelassen = false,
                     USHORT umschalter = 0);

// The headless desktop's keyboard, as a window manager gives it: a frame that asks for it
// (WinSetActiveWindow, SWP_ACTIVATE) gets it at once, unless refused from now on; when the frame
// that has it closes, the topmost frame left gets it. Keys go to the frame that has it; before any
// has it, to the frame of the program's focus.
void HeadlessAktivierungVerweigern(bool verweigern);
// The desktop gives the keyboard to the frame, or with 0 takes it from the program (another
// program's window got it).
void HeadlessTastaturGeben(HWND rahmen);
// The last request for the keyboard: the frame, the stamp of the last user input (here a count of
// key and button presses, 0 before the first), and how many requests there were.
struct HeadlessAktivierung {
    HWND rahmen = 0;
    std::uint32_t stempel = 0;
    int anzahl = 0;
};
HeadlessAktivierung HeadlessLetzteAktivierung();
// Another program grabbed the pointer away from the frame.
void HeadlessZeigerGreifen(HWND rahmen);

// The mouse over the client area of the first frame: position in client coordinates.
enum class HeadlessMaus { Bewegen, Druecken, Loslassen };
void HeadlessMausEreignis(HeadlessMaus art, LONG x, LONG y);
// Press and release at the centre of a window.
void HeadlessKlicken(HWND hwnd);
// The mouse wheel over the first frame: schritte notches, positive away from the user (up).
void HeadlessRad(int schritte);

// The work area and decoration PlattformArbeitsplatzLesen reports from now on (until called again),
// as a window manager would: logical pixels, y upward.
void HeadlessArbeitsplatz(RECTL flaeche, LONG links, LONG rechts, LONG oben, LONG unten);
// Back to the screen and the frame's own border.
void HeadlessArbeitsplatzVergessen();

// The user dragged the frame's border: its client area becomes cx x cy, as a desktop would tell
// (the lower left corner stays). Posted as input: HeadlessPumpen delivers WM_SIZE and the paint.
void HeadlessGroesseAendern(HWND rahmen, LONG cx, LONG cy);
// A tiling desktop gave the frame its tile: a client area of cx x cy, below the frame's smallest
// size too (a frame of fixed size keeps its size). Posted as HeadlessGroesseAendern is.
void HeadlessKachelGeben(HWND rahmen, LONG cx, LONG cy);

// What a test can see of a window.
struct HeadlessFenster {
    bool existiert = false;
    HWND eltern = 0;
    HWND besitzer = 0;
    ULONG id = 0;
    ULONG stil = 0;
    std::string klasse;
    std::string text;                  // title or button text, code page 437
    LONG x = 0, y = 0, cx = 0, cy = 0; // relative to the parent
    bool sichtbar = false;             // the window and all its ancestors
    bool gedrueckt = false;            // a button drawn pressed
    ULONG iconId = 0;                  // a frame's icon resource (0: none)
};
HeadlessFenster HeadlessInfo(HWND hwnd);
std::vector<HWND> HeadlessKinder(HWND hwnd); // bottom to top
HWND HeadlessFokus();

// The colour (0xRRGGBB) of the logical pixel (x, y) of a window; with a scale above 1 it is the
// physical pixel at the logical pixel's lower left corner. Outside the window: 0xFF000000.
std::uint32_t HeadlessPixel(HWND hwnd, LONG x, LONG y);
// The colour value (0xRRGGBB) that CLR_... draws.
std::uint32_t HeadlessFarbe(LONG clr);

// Writes what the window shows (the client area for a frame) as PNG at physical resolution, as
// PngSchreiben does (pngdatei.h): an existing file is replaced only by a complete picture. On
// failure returns false and, given grund, says why there.
bool HeadlessPngSchreiben(HWND hwnd, const char* pfad, std::string* grund = nullptr);
