// Choosing and setting up the host of the window system: a real window on the desktop or the
// headless host.
#pragma once

#include "platform/pm.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

enum class PlattformHost {
    Desktop,     // a real window: X11 or Wayland, loaded when the system starts (see kern.h)
    Headless,    // windows in memory, input and time given by the caller (see headless.h)
    Textausgabe, // no window: a run that writes text as the clock ticks (PlattformTextausgabeWaehlen)
};

// Chooses the host; call it before the first window-system call (WinQuerySysValue included).
// The choice lasts until WinTerminate. The default is Desktop.
void PlattformHostWaehlen(PlattformHost host);
// Chooses the host of a run that opens no window and writes text to the descriptor ausgabe as the
// clock ticks (--follow): the queue, the timers and the one wait in real time, no screen and no
// font. The wait watches ausgabe for its reader going away (an error or a hang-up: a pipe's last
// reader closed it, a terminal hung up), and then WM_QUIT ends the message loop.
void PlattformTextausgabeWaehlen(int ausgabe);

// Sets the integer scale factor (1 to 4) that multiplies every coordinate and the font size;
// 0 chooses the default (the desktop's scale setting, else the screen's height in pixels / 1024,
// at least 1). Call it before the first window-system call.
void PlattformSkalaSetzen(int skala);

// The scale factor in use (after the connection is opened), else the one that was set.
int PlattformSkala();

// Changes the scale factor (1 to 4) of the running window system while it has no window: the
// screen's logical size and the font follow. For a program whose window would not fit the
// screen at the scale it started with. False if a window exists or the font fails to load.
bool PlattformSkalaAendern(int skala);

// Hands over a picture of icon resource id: breite x hoehe pixels (at most 256 x 256), four
// bytes R, G, B, A per pixel, rows from the top. The bytes are copied. An id may have pictures
// of several sizes, one call each (a picture of a size it has replaces that one; rgba nullptr
// drops them all); the desktop shows the size that suits it. A frame created with FCF_ICON and
// idResources = id shows it; call it before WinCreateStdWindow.
void PlattformIconHinterlegen(ULONG id, const std::uint8_t* rgba, int breite, int hoehe);
// A square icon built into the program (zk_icon_einbetten in CMake): groesse x groesse pixels as
// PlattformIconHinterlegen takes them, laenge bytes.
struct EingebautesIcon {
    const unsigned char* rgba;
    std::size_t laenge;
    int groesse;
};
// Hands over each picture of the list under id, as PlattformIconHinterlegen does; an empty one
// (laenge 0: a build that shows no icons) is passed over.
void PlattformIconsHinterlegen(ULONG id, std::span<const EingebautesIcon> icons);

// Starts (or restarts) the window's timer idTimer on the second: WM_TIMER just after each second
// of the program clock (uhr.h) begins, whatever moment it was started at, following the clock
// when it is set or jumps; a tick taken late does not move the next. For a clock that shows each
// second when it begins. Returns idTimer, 0 on failure (as WinStartTimer).
ULONG PlattformSekundentakt(HWND hwnd, ULONG idTimer);

// Why the connection could not be opened, or the last frame window could not be shown ("" if
// all went well): one line for the user.
const char* PlattformFehler();

// The name the desktop knows the program by: the X11 window class (WM_CLASS) and the Wayland app
// id of its windows, which tie them to its desktop entry and icon. Default "zonaklok". Call it
// before the first window opens.
void PlattformAnwendungsname(const char* name);
const char* PlattformAnwendungsnameLesen();

// Where windows may lie on the desktop, and what surrounds a frame's client area there: logical
// pixels, from the screen's lower left corner.
struct PlattformArbeitsplatz {
    RECTL flaeche{}; // the desktop's work area (the screen without panels), else the screen
    LONG links = 0, rechts = 0, oben = 0, unten = 0; // the window manager's decoration, else the
                                                     // frame's own border and title bar
    bool selbstPlatziert = false; // the compositor places windows itself (Wayland): a place
                                  // asked for is not kept
};
// For a frame that exists, shown or not. False without a window system or such a frame.
bool PlattformArbeitsplatzLesen(HWND rahmen, PlattformArbeitsplatz& platz);

// The smallest client area a frame created with FCF_SIZEBORDER can be resized to.
void PlattformMindestgroesse(HWND rahmen, LONG cx, LONG cy);

// The corner of the screen a place the user gave counts from (X11's window gravity for it).
enum class PlattformEcke { ObenLinks, ObenRechts, UntenLinks, UntenRechts };

// The user chose the frame's place or its size (--geometry): the window manager keeps them as
// the user's (X11: USPosition, USSize). Otherwise they are the program's own choice (PPosition,
// PSize), which a manager may override by its placement rule. A place the user chose is that of
// the frame's inside, as X clients mean a place: where a window manager puts its own frame around
// it, that frame's corner (ecke) goes where the inside's would (the corner's gravity), else the
// inside lies there, kept on the screen. Call it before the frame is shown.
void PlattformNutzerwunsch(HWND rahmen, bool ort, bool groesse,
                           PlattformEcke ecke = PlattformEcke::ObenLinks);

// For a program started at the user's doing from a window of this one (the help viewer): the
// environment entry ("NAME=value", "" for none) by which the desktop gives that program's first
// window the keyboard (Host::AktivierungWeitergeben in kern.h). Call it on the window thread while
// handling the input that starts the program; put the entry into the program's environment in
// place of one of the same name.
std::string PlattformAktivierungWeitergeben();

// The directories where DosExecPgm looks for a program given without a directory, in order.
std::vector<std::string> PlattformProgrammOrte();

// A directory, relative to the running program's, where DosExecPgm also looks for a program
// given without a directory (after the program's own directory, before PATH): an installed
// program keeps its helpers in libexec. Call it before the first DosExecPgm.
void PlattformHelferVerzeichnis(const char* relativ);
