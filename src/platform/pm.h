// The window system interface of Zonaklok: windows, messages, timers, drawing, program start.
//
// Coordinates are logical pixels with the origin at the lower left corner, y upward: of the
// screen for a frame window, of the parent window for every other window and of the window for
// drawing. Every text (titles, button texts, drawn strings) is in code page 437.
// Only the main thread may call the Win and Gpi operations; DosExecPgm, _beginthread and
// _endthread may be called from any thread.
#pragma once

#include <cstdint>

// ---- Basic types ----------------------------------------------------------------------------

using ULONG = std::uint32_t;
using LONG = std::int32_t;
using USHORT = std::uint16_t;
using SHORT = std::int16_t;
using UCHAR = std::uint8_t;
using BOOL = std::uint32_t;
using APIRET = std::uint32_t;

inline constexpr BOOL TRUE = 1;
inline constexpr BOOL FALSE = 0;

// Handles: plain numbers, 0 is never a valid handle.
using HWND = std::uint32_t;
using HAB = std::uint32_t;
using HMQ = std::uint32_t;
using HPS = std::uint32_t;
using HMODULE = std::uint32_t;

// Message parameters and results are 32 bits wide.
using MPARAM = std::uint32_t;
using MRESULT = std::uint32_t;

using PFNWP = MRESULT (*)(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

struct POINTL {
    LONG x;
    LONG y;
};

// A rectangle from its lower left to its upper right corner.
struct RECTL {
    LONG xLeft;
    LONG yBottom;
    LONG xRight;
    LONG yTop;
};

struct QMSG {
    HWND hwnd;
    ULONG msg;
    MPARAM mp1;
    MPARAM mp2;
    ULONG time; // milliseconds of the monotonic clock when the message was taken
    POINTL ptl;
};

// A window's position and size relative to its parent.
struct SWP {
    ULONG fl; // SWP_SHOW when the window is visible
    LONG cy;
    LONG cx;
    LONG y;
    LONG x;
    HWND hwndInsertBehind;
    HWND hwnd;
};

struct RESULTCODES {
    ULONG codeTerminate; // TC_EXIT or TC_TRAP
    ULONG codeResult;    // the exit code, or the number of the signal that ended the program
};

// ---- Message parameter helpers --------------------------------------------------------------

constexpr USHORT SHORT1FROMMP(MPARAM mp) { return static_cast<USHORT>(mp & 0xFFFF); }
constexpr USHORT SHORT2FROMMP(MPARAM mp) { return static_cast<USHORT>(mp >> 16); }
constexpr MPARAM MPFROMSHORT(USHORT s) { return s; }
constexpr MPARAM MPFROM2SHORT(USHORT lo, USHORT hi) { return static_cast<MPARAM>(lo | (hi << 16)); }

// ---- Constants ------------------------------------------------------------------------------

inline constexpr HWND HWND_DESKTOP = 1;
inline constexpr HWND HWND_TOP = 3;
inline constexpr HWND HWND_BOTTOM = 4;

inline constexpr LONG SV_CXSCREEN = 20;
inline constexpr LONG SV_CYSCREEN = 21;

inline constexpr ULONG CS_SIZEREDRAW = 0x00000004;

inline constexpr ULONG FCF_TITLEBAR = 0x00000001;
// A border the user can drag to resize the frame (PlattformMindestgroesse sets how small).
inline constexpr ULONG FCF_SIZEBORDER = 0x00000008;
inline constexpr ULONG FCF_DLGBORDER = 0x00000100;
inline constexpr ULONG FCF_ICON = 0x00004000;

inline constexpr ULONG SWP_SIZE = 0x0001;
inline constexpr ULONG SWP_MOVE = 0x0002;
inline constexpr ULONG SWP_SHOW = 0x0008;
inline constexpr ULONG SWP_HIDE = 0x0010;
inline constexpr ULONG SWP_ACTIVATE = 0x0080;

inline constexpr ULONG WS_VISIBLE = 0x80000000;
inline constexpr ULONG WS_DISABLED = 0x40000000; // takes no input; controls draw themselves grey
inline constexpr ULONG WS_SYNCPAINT = 0x02000000;
inline constexpr ULONG WS_GROUP = 0x00010000; // the first radio button of a group

inline constexpr ULONG BS_PUSHBUTTON = 0x0000;
inline constexpr ULONG BS_AUTORADIOBUTTON = 0x0004; // checked by a click, its group unchecked
inline constexpr ULONG BS_HELP = 0x0100;
inline constexpr ULONG BS_TYP = 0x000F; // the bits that tell the kind of button

// The window id of the client inside its frame.
inline constexpr ULONG FID_CLIENT = 0x8008;
inline constexpr LONG QWL_USER = 0;

inline constexpr ULONG WM_NULL = 0x0000;
inline constexpr ULONG WM_CREATE = 0x0001;
inline constexpr ULONG WM_DESTROY = 0x0002;
// The client's size changed: mp1 = the old width and height, mp2 = the new (low word, high word).
inline constexpr ULONG WM_SIZE = 0x0007;
// The keyboard focus moved: sent first to the window losing it (mp2 FALSE), then to the window
// getting it (mp2 TRUE); mp1 is the other window, 0 for none.
inline constexpr ULONG WM_SETFOCUS = 0x000F;
inline constexpr ULONG WM_COMMAND = 0x0020;
inline constexpr ULONG WM_CONTROL = 0x0030;
inline constexpr ULONG WM_HELP = 0x0022;
inline constexpr ULONG WM_PAINT = 0x0023;
inline constexpr ULONG WM_TIMER = 0x0024;
inline constexpr ULONG WM_CLOSE = 0x0029;
inline constexpr ULONG WM_QUIT = 0x002A;
inline constexpr ULONG WM_MOUSEMOVE = 0x0070;
inline constexpr ULONG WM_BUTTON1DOWN = 0x0071;
inline constexpr ULONG WM_BUTTON1UP = 0x0072;
inline constexpr ULONG WM_BUTTON2DOWN = 0x0074; // the right button
inline constexpr ULONG WM_BUTTON2UP = 0x0075;
inline constexpr ULONG WM_CHAR = 0x007A;
inline constexpr ULONG WM_VSCROLL = 0x0031;
// The user asks for the context menu by a key (Shift+F10, the menu key): sent to the client of the
// frame that has the keyboard, mp1 = the point (low word x, high word y, client coordinates) of the
// middle of the focus window, or of the client when the focus is on it; mp2 FALSE, by the keyboard.
inline constexpr ULONG WM_CONTEXTMENU = 0x0054;
// A screen reader reads the program: the window describes what it draws (lesbar.h) and answers
// TRUE; WinDefWindowProc answers 0 (nothing to read).
inline constexpr ULONG WM_LESBAR = 0x0100;
// A screen reader asks for a part the window described (lesbar.h), posted: mp1 = the part's key,
// mp2 = LH_FOKUS (the keyboard to it) or LH_AUSLOESEN (press it, follow it, choose it). Sent with
// mp1 = 0 to a control, LH_FOKUS gives the control itself the focus (WinDefWindowProc).
inline constexpr ULONG WM_LESEHANDLUNG = 0x0101;
inline constexpr MPARAM LH_FOKUS = 1;
inline constexpr MPARAM LH_AUSLOESEN = 2;

// WM_VSCROLL: mp2 = position (low word), command (high word). The mouse wheel sends one
// SB_LINEUP or SB_LINEDOWN per notch to the client of the frame under the pointer.
inline constexpr USHORT SB_LINEUP = 1;
inline constexpr USHORT SB_LINEDOWN = 2;

// WM_COMMAND and WM_HELP: the low word of mp2 tells where the command came from.
inline constexpr USHORT CMDSRC_PUSHBUTTON = 1;
inline constexpr USHORT CMDSRC_MENU = 2;
inline constexpr USHORT CMDSRC_ACCELERATOR = 3; // a key

// WM_CONTROL: mp1 = the control's id (low word), notification code (high word); mp2 = its handle.
inline constexpr USHORT BN_CLICKED = 1;

// Button messages: BM_SETCHECK mp1 = 1 checks, 0 unchecks; BM_QUERYCHECK answers 1 or 0; BM_CLICK
// acts as a click does (a push button's command, a radio button checked and its owner told), unless
// the button is disabled.
inline constexpr ULONG BM_CLICK = 0x0120;
inline constexpr ULONG BM_QUERYCHECK = 0x0124;
inline constexpr ULONG BM_SETCHECK = 0x0125;

// WM_CHAR: mp1 = flags (low word), repeat count (bits 16-23), scan code (bits 24-31);
// mp2 = character (low word), virtual key (high word). The character is in code page 437; with
// Ctrl held it is the key's letter itself. KC_SHIFT, KC_CTRL and KC_ALT tell the keys held.
inline constexpr USHORT KC_CHAR = 0x0001;
inline constexpr USHORT KC_VIRTUALKEY = 0x0002;
inline constexpr USHORT KC_SHIFT = 0x0008;
inline constexpr USHORT KC_CTRL = 0x0010;
inline constexpr USHORT KC_ALT = 0x0020;
inline constexpr USHORT KC_KEYUP = 0x0040;

inline constexpr USHORT VK_BACKSPACE = 0x05;
inline constexpr USHORT VK_TAB = 0x06;
inline constexpr USHORT VK_NEWLINE = 0x08; // the Enter key of the main keyboard
inline constexpr USHORT VK_ESC = 0x0F;
inline constexpr USHORT VK_SPACE = 0x10;
inline constexpr USHORT VK_PAGEUP = 0x11;
inline constexpr USHORT VK_PAGEDOWN = 0x12;
inline constexpr USHORT VK_END = 0x13;
inline constexpr USHORT VK_HOME = 0x14;
inline constexpr USHORT VK_LEFT = 0x15;
inline constexpr USHORT VK_UP = 0x16;
inline constexpr USHORT VK_RIGHT = 0x17;
inline constexpr USHORT VK_DOWN = 0x18;
inline constexpr USHORT VK_INSERT = 0x1A;
inline constexpr USHORT VK_DELETE = 0x1B;
inline constexpr USHORT VK_ENTER = 0x1E; // the Enter key of the numeric keypad
inline constexpr USHORT VK_F1 = 0x20;
inline constexpr USHORT VK_F2 = 0x21;
inline constexpr USHORT VK_F3 = 0x22;
inline constexpr USHORT VK_F10 = 0x29;
inline constexpr USHORT VK_KONTEXTMENUE = 0x40; // the menu key beside the right Ctrl key

inline constexpr LONG CLR_BACKGROUND = 0;
inline constexpr LONG CLR_WHITE = -2;
inline constexpr LONG CLR_BLACK = -1;
inline constexpr LONG CLR_BLUE = 1;
inline constexpr LONG CLR_YELLOW = 6;
inline constexpr LONG CLR_DARKGRAY = 8;
inline constexpr LONG CLR_DARKBLUE = 9;
inline constexpr LONG CLR_PALEGRAY = 15;

inline constexpr LONG BM_OVERPAINT = 2;  // text cells are filled with the background colour
inline constexpr LONG BM_LEAVEALONE = 5; // only the glyphs are drawn (the default)

// GpiCreateLogColorTable with LCOLF_RGB: from then on a colour of 0 or more is 0xRRGGBB; the
// negative ones (CLR_WHITE, CLR_BLACK) keep their meaning.
inline constexpr LONG LCOLF_DEFAULT = 0;
inline constexpr LONG LCOLF_RGB = 3;

inline constexpr LONG DRO_FILL = 1;
inline constexpr LONG DRO_OUTLINE = 2;

inline constexpr ULONG EXEC_SYNC = 0;

inline constexpr ULONG TC_EXIT = 0;
inline constexpr ULONG TC_TRAP = 2; // ended by a signal

inline constexpr APIRET NO_ERROR = 0;
inline constexpr APIRET ERROR_FILE_NOT_FOUND = 2;
inline constexpr APIRET ERROR_ACCESS_DENIED = 5;
inline constexpr APIRET ERROR_NOT_ENOUGH_MEMORY = 8;

inline constexpr LONG GPI_OK = 1;
inline constexpr LONG GPI_ERROR = 0;

// The class of push buttons (and, with BS_AUTORADIOBUTTON, radio buttons) for WinCreateWindow.
inline constexpr const char* WC_BUTTON = "#3";
// The class of popup menus; WinPopupMenu creates them.
inline constexpr const char* WC_MENU = "#4";

// A frame window is its client plus a fixed dialog border on every side and a title bar on top.
// The client's lower left corner lies at (RAHMEN_RAND, RAHMEN_RAND) inside the frame.
inline constexpr LONG RAHMEN_RAND = 4;
inline constexpr LONG RAHMEN_TITEL = 20;
constexpr LONG AnwendungBreite(LONG rahmenCx) { return rahmenCx - 2 * RAHMEN_RAND; }
constexpr LONG AnwendungHoehe(LONG rahmenCy) { return rahmenCy - 2 * RAHMEN_RAND - RAHMEN_TITEL; }

// ---- Windows and messages -------------------------------------------------------------------

// Opens the connection to the window system; 0 if it cannot be opened (PlattformFehler in host.h
// says why). Window operations called earlier open it as well, with the same host.
HAB WinInitialize(ULONG flOptions);
BOOL WinTerminate(HAB hab);
HMQ WinCreateMsgQueue(HAB hab, LONG cmsg);
BOOL WinDestroyMsgQueue(HMQ hmq);

// SV_CYSCREEN / SV_CXSCREEN: the screen's height / width in logical pixels.
LONG WinQuerySysValue(HWND hwndDesktop, LONG iSysValue);

BOOL WinRegisterClass(HAB hab, const char* pszClassName, PFNWP pfnWndProc, ULONG flStyle, ULONG cbWindowData);

// Creates a frame (invisible unless flStyle has WS_VISIBLE) and its client of class
// pszClientClass; the client receives WM_CREATE before the call returns. With FCF_ICON the frame
// shows the picture given to PlattformIconHinterlegen under idResources.
HWND WinCreateStdWindow(HWND hwndParent, ULONG flStyle, ULONG flCreateFlags, const char* pszClientClass,
                        const char* pszTitle, ULONG styleClient, HMODULE hmod, ULONG idResources,
                        HWND* phwndClient);

// pCtlData is the window's creation data. Message parameters are 32 bits wide and cannot carry a
// pointer, so it is not WM_CREATE's mp1: the window finds it as its QWL_USER pointer from
// WM_CREATE on.
HWND WinCreateWindow(HWND hwndParent, const char* pszClass, const char* pszName, ULONG flStyle, LONG x,
                     LONG y, LONG cx, LONG cy, HWND hwndOwner, HWND hwndInsertBehind, ULONG id,
                     void* pCtlData, void* pPresParams);

// A window's pointer for its program (index QWL_USER): the creation data, until set anew.
void* WinQueryWindowPtr(HWND hwnd, LONG index);
BOOL WinSetWindowPtr(HWND hwnd, LONG index, void* p);

// Destroys the window with all its descendants; each receives WM_DESTROY once.
BOOL WinDestroyWindow(HWND hwnd);

BOOL WinSetWindowPos(HWND hwnd, HWND hwndInsertBehind, LONG x, LONG y, LONG cx, LONG cy, ULONG fl);
BOOL WinQueryWindowPos(HWND hwnd, SWP* pswp);
// The keyboard goes where the desktop sends it: to one frame (the active window) at a time, and
// inside it to its focus window. WinSetFocus moves the focus inside the active frame at once; a
// window of another frame becomes that frame's focus window for when the desktop gives it the
// keyboard. WinSetActiveWindow (or SWP_ACTIVATE) asks the desktop to give a shown frame the
// keyboard, as the user's doing; the desktop may refuse, and keys stay where they are until it
// grants it.
BOOL WinSetFocus(HWND hwndDesktop, HWND hwndNewFocus);
HWND WinQueryFocus(HWND hwndDesktop);
BOOL WinSetActiveWindow(HWND hwndDesktop, HWND hwnd);
HWND WinQueryActiveWindow(HWND hwndDesktop); // the frame that has the keyboard, 0 for none
// From now on every mouse message goes to hwnd, in its coordinates even outside it (a drag);
// hwnd 0 ends that.
BOOL WinSetCapture(HWND hwndDesktop, HWND hwnd);

// Waits (the process sleeps) until a message is there and returns it; FALSE for WM_QUIT.
// The filter arguments are accepted and not used: every message of the thread is returned.
BOOL WinGetMsg(HAB hab, QMSG* pqmsg, HWND hwndFilter, ULONG msgFilterFirst, ULONG msgFilterLast);
MRESULT WinDispatchMsg(HAB hab, const QMSG* pqmsg);
BOOL WinPostMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT WinSendMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// WM_CLOSE posts WM_QUIT; WM_LESEHANDLUNG with LH_FOKUS and no part sets the focus to the window;
// WM_CHAR goes on to the window's owner, and at a frame (which has none)
// the keys that move through its controls act: Tab and Shift+Tab move the focus to the next or
// previous control in reading order (top to bottom, left to right; a radio group is one stop, its
// checked button), wrapping round; Shift+F10 and the menu key send WM_CONTEXTMENU to the client.
// Everything else gives 0.
MRESULT WinDefWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// Starts (or restarts: the running countdown is replaced) a timer; WM_TIMER carries idTimer in
// the low word of mp1 every dtTimeout milliseconds. Returns idTimer, 0 on failure.
// Compatibility: every period is one of monotonic milliseconds, whatever its length. The 1996
// design's clock asked for 997 ms, just under a second, so that a tick taken late skipped no
// second; here a late tick does not push the next one back, and a clock that shows each second
// when it begins asks for that at the call: PlattformSekundentakt (host.h).
ULONG WinStartTimer(HAB hab, HWND hwnd, ULONG idTimer, ULONG dtTimeout);
BOOL WinStopTimer(HAB hab, HWND hwnd, ULONG idTimer);

// Marks the window (and its descendants) for a WM_PAINT.
BOOL WinInvalidateRect(HWND hwnd, const RECTL* prcl, BOOL fIncludeChildren);

// Sets or clears WS_DISABLED and has the window drawn anew. A disabled control takes no input.
BOOL WinEnableWindow(HWND hwnd, BOOL fEnable);
BOOL WinIsWindowEnabled(HWND hwnd);

// Replaces a window's text (a button's label, a frame's title) and has it drawn anew.
BOOL WinSetWindowText(HWND hwnd, const char* pszText);

// ---- Popup menus ----------------------------------------------------------------------------

// One line of a popup menu. A separator has no text; MIA_HELP sends WM_HELP instead of
// WM_COMMAND.
struct MENUITEM {
    const char* text; // code page 437; nullptr for a separator
    USHORT id;
    USHORT afAttribute;
};
inline constexpr USHORT MIA_HELP = 0x0001;

// Opens a popup menu as the topmost child of hwndParent with its upper left corner at (x, y),
// moved as far as needed to lie wholly inside the parent. It takes the keyboard focus and the
// mouse: the arrow keys, Home and End move the highlight; Enter or Space, or a click on a line,
// choose it; Escape or a click outside close the menu. A choice is posted to hwndOwner as
// WM_COMMAND (WM_HELP for MIA_HELP) with the line's id and CMDSRC_MENU; either way the menu then
// destroys itself and gives the focus back. The lines are copied. idItem: the line highlighted
// when it opens (0: none; a menu opened by a key highlights its first). Returns the menu's handle.
HWND WinPopupMenu(HWND hwndParent, HWND hwndOwner, LONG x, LONG y, const MENUITEM* items, ULONG count,
                  USHORT idItem = 0);

// ---- Presentation spaces --------------------------------------------------------------------

// A presentation space for painting: current position (0, 0), colour CLR_BLACK, background colour
// CLR_BACKGROUND, background mix BM_LEAVEALONE. hps must be 0; prclPaint, if given, receives the
// whole window.
HPS WinBeginPaint(HWND hwnd, HPS hps, RECTL* prclPaint);
BOOL WinEndPaint(HPS hps);
HPS WinGetPS(HWND hwnd);
BOOL WinReleasePS(HPS hps);

// Copies the text of id from the program's text catalogue (hmod 0) into pchBuffer, at most
// cchMax - 1 characters and a NUL; returns the number of characters copied.
LONG WinLoadString(HAB hab, HMODULE hmod, ULONG id, LONG cchMax, char* pchBuffer);

// ---- Drawing --------------------------------------------------------------------------------
// A filled box includes both corners; a line includes both end points.

BOOL GpiErase(HPS hps); // fills the window with CLR_BACKGROUND (white)
BOOL GpiSetBackMix(HPS hps, LONG lMixMode);
BOOL GpiSetColor(HPS hps, LONG lColor);
BOOL GpiSetBackColor(HPS hps, LONG lColor);
BOOL GpiMove(HPS hps, const POINTL* pptlPoint);
LONG GpiLine(HPS hps, const POINTL* pptlEndPoint);
LONG GpiBox(HPS hps, LONG lControl, const POINTL* pptlPoint, LONG lHRound, LONG lVRound);

// Draws lCount characters with the start of their base line at pptlPoint. With BM_OVERPAINT
// every character cell (advance width by ascent plus descent) is first filled with the
// background colour. The current position moves to the end of the string.
LONG GpiCharStringAt(HPS hps, const POINTL* pptlPoint, LONG lCount, const char* pchString);

// With LCOLF_RGB colours are RGB values from now on; LCOLF_DEFAULT returns to the CLR_ indices.
// The other arguments are accepted and not used.
BOOL GpiCreateLogColorTable(HPS hps, ULONG flOptions, LONG lFormat, LONG lStart, LONG lCount,
                            const LONG* alTable);

// A text attribute the program sets before drawing text; nothing visible depends on it, so it is
// kept and otherwise ignored.
BOOL GpiSetTextAttribut(HPS hps, LONG lWert);

// ---- Programs and threads -------------------------------------------------------------------

// Starts a program. pArg: the program name, a NUL, the argument string, a NUL, a NUL; the
// argument string is split at blanks like a program's runtime does. pEnv: 0 to inherit the
// environment, or "NAME=value" strings, each NUL-ended, and a final NUL. A name without a
// directory is looked up in the directory of the running program, then in PATH (never in the
// current directory). The call returns when the program has ended (EXEC_SYNC, the one flag the
// program uses). On failure, pObjname receives the name that could not be started and the
// result is an error code.
APIRET DosExecPgm(char* pObjname, LONG cbObjname, ULONG execFlag, const char* pArg, const char* pEnv,
                  RESULTCODES* pRes, const char* pName);

// Starts a detached thread running start(arglist) with a stack of stack_size bytes (pstack is
// ignored; the stack is allocated). Returns the thread's number, -1 on failure.
int _beginthread(void (*start)(void*), void* pstack, unsigned stack_size, void* arglist);
// Ends the calling thread.
[[noreturn]] void _endthread();
