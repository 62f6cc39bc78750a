// The inside of the window system: its state, and the small interface behind which a host sits.
#pragma once

#include "platform/headless.h"
#include "platform/host.h"
#include "platform/maler.h"
#include "platform/plattform.h"
#include "platform/pm.h"
#include "platform/schrift.h"
#include "platform/uhr.h"

#include <poll.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// Capacities: fixed, so posting, timing, waiting and painting never allocate.
inline constexpr int kSchlangeKapazitaet = 256;
inline constexpr int kZeitgeberKapazitaet = 32;
inline constexpr int kPsKapazitaet = 16;
inline constexpr int kSchmutzKapazitaet = 32;
inline constexpr int kWartendeKapazitaet = 8; // the parties to the wait, the host among them

// The areas of a frame's buffer changed since they were last shown; overlapping ones merge.
struct Schmutz {
    std::array<Flaeche, kSchmutzKapazitaet> flaechen{};
    int anzahl = 0;
    void Hinzu(Flaeche f);
};

// What a host needs to show a frame: its client area on the screen and its buffer.
struct Rahmenbild {
    HWND rahmen = 0;
    std::string titel;                 // code page 437
    LONG x = 0, y = 0, cx = 0, cy = 0; // the client area on the screen, logical pixels
    bool sichtbar = false;
    ULONG iconId = 0;
    bool veraenderbar = false;                           // FCF_SIZEBORDER: the user may resize it
    LONG minCx = 0, minCy = 0;                           // its smallest client area then
    bool ortVomNutzer = false, groesseVomNutzer = false; // PlattformNutzerwunsch
    PlattformEcke ecke = PlattformEcke::ObenLinks;
    Bildpuffer puffer;
    Schmutz schmutz;
    std::uint32_t fassung = 0; // counts the times changed areas were shown: a copy of the same
                               // count shows the same picture
};

// The state a control keeps beside its window (a menu's lines, a radio button's check).
struct Steuerdaten {
    virtual ~Steuerdaten() = default;
};

struct Fenster {
    HWND hwnd = 0;
    HWND eltern = 0; // HWND_DESKTOP for a frame
    HWND besitzer = 0;
    ULONG id = 0;
    ULONG stil = 0;
    PFNWP prozedur = nullptr;
    std::string klasse;
    std::string text;
    LONG x = 0, y = 0, cx = 0, cy = 0;  // relative to the parent
    bool ungueltig = false;             // a WM_PAINT is due
    bool zerstoert = false;             // WM_DESTROY has been sent
    bool gedrueckt = false;             // a button drawn pressed
    std::unique_ptr<Rahmenbild> bild;   // frames only
    std::unique_ptr<Steuerdaten> daten; // controls that keep more than the above
    HWND letzterFokus = 0;              // frames: the window inside that had the focus last
    void* zeiger = nullptr;             // QWL_USER: the creation data, until set anew
};

struct Klasse {
    std::string name;
    PFNWP prozedur = nullptr;
    ULONG stil = 0;
};

// A timer on the second (PlattformSekundentakt) keeps its due time as a moment of the program clock
// (uhr.h), read anew at every wait, so it follows when the clock is set or jumps. Other timers
// count monotonic time.
struct Zeitgeber {
    bool aktiv = false;
    HWND hwnd = 0;
    ULONG id = 0;
    std::int64_t periode = 0;
    std::int64_t faellig = 0; // monotonic ms, or for a timer on the second the program clock's ms
    bool sekunde = false;     // ticks on the second
};

struct Praesentation {
    bool belegt = false;
    HWND hwnd = 0;
    bool rgb = false;   // colours are 0xRRGGBB (GpiCreateLogColorTable)
    Flaeche gezeichnet; // what this presentation space changed so far
    LONG farbe = CLR_BLACK;
    LONG hinterFarbe = CLR_BACKGROUND;
    LONG mix = BM_LEAVEALONE;
    LONG attribut = 0;
    POINTL position{0, 0};
};

// Druecken and Loslassen are the left (first) button, RechtsDruecken and RechtsLoslassen the
// right one, which opens context menus.
enum class Mausart { Bewegen, Druecken, Loslassen, RechtsDruecken, RechtsLoslassen };

struct Fenstersystem;
class Zugangsstelle; // zugangsstelle.h
struct ZugangsstelleEnde {
    void operator()(Zugangsstelle* stelle) const;
};

// A party to the core's one wait (Warten below; the model is foot's fdm): a descriptor with its
// steps around the sleep, and a deadline of its own. The host is the first, with its display
// connection; a module adds its own with WartenAnmelden (the accessibility bus).
class Wartender {
public:
    virtual ~Wartender() = default;
    // The descriptor to watch; -1 for none (the headless host, whose time jumps instead).
    virtual int Anschluss() { return -1; }
    // Before the sleep: sends what is buffered. The poll() events to wait for (POLLIN, with
    // POLLOUT while the descriptor takes no more; 0 for an error or a hang-up alone), or kZurHand
    // when input is at hand and the core must not sleep.
    virtual short VorDemWarten(Fenstersystem&) { return POLLIN; }
    // After it: the poll() events that came (0: none, the deadline passed, or input was at hand).
    // Reads and hands over what came.
    virtual void NachDemWarten(Fenstersystem&, short) {}
    // Its own next deadline, monotonic ms (-1: none), such as a held key's repetition.
    virtual std::int64_t Termin() { return -1; }
};
inline constexpr short kZurHand = -1;

// The verbs of a host. The core calls them; the host hands input back through the Eingabe
// functions below. Its part in the wait is a Wartender's (above).
class Host : public Wartender {
public:
    // Opens the host: the screen size in physical pixels and the default scale. Error or "".
    virtual std::string Starten(LONG& cx, LONG& cy, int& standardSkala) = 0;
    // The frame was shown, hidden, moved, resized or retitled. Error (no native window) or "".
    virtual std::string RahmenAktualisieren(Fenstersystem& system, Rahmenbild& bild) = 0;
    virtual void RahmenEntfernen(Rahmenbild& bild) = 0;
    // Shows the dirty areas of the frame's buffer.
    virtual void Darstellen(Rahmenbild& bild) = 0;
    // Takes the input that is there now, without waiting.
    virtual void Abholen(Fenstersystem& system) = 0;

    // A host without a connection (Anschluss -1): its time jumps to bisMs. False when nothing can
    // ever happen (no deadline).
    virtual bool Ueberspringen(std::int64_t bisMs) { return bisMs >= 0; }
    // Fills in what the host knows of the desktop's work area and of the decoration around the
    // frame (logical pixels, see PlattformArbeitsplatz); the rest keeps the screen and the
    // frame's own border.
    virtual void Arbeitsplatz(Fenstersystem&, Rahmenbild&, PlattformArbeitsplatz&) {}
    // The program asks that a shown frame get the keyboard (WinSetActiveWindow, SWP_ACTIVATE),
    // as the user's doing: stempel is the host's own stamp of the last user input it handed
    // over (Fenstersystem::eingabeStempel: X11 the server time of the key or click, Wayland the
    // serial of the input event), 0 when there was none yet. The host asks its desktop in the
    // desktop's way (X11 _NET_WM_USER_TIME and _NET_ACTIVE_WINDOW, Wayland xdg_activation_v1)
    // and returns; the answer, if any, comes later as EingabeFokus. Until then keys stay where the
    // desktop sends them, and a refusal breaks nothing. The default, for a host whose desktop never
    // reports the keyboard, grants the request at once (defined below EingabeFokus).
    virtual void AktivierungErbitten(Fenstersystem& system, Rahmenbild& bild, std::uint32_t stempel);
    // For a program the user starts from this one (the help viewer, by F1 or About): the entry
    // for its environment ("NAME=value") by which the desktop gives that program's first window
    // the keyboard, made from stempel as above (X11: DESKTOP_STARTUP_ID ending in _TIME and the
    // server time; Wayland: XDG_ACTIVATION_TOKEN from xdg_activation_v1). "" for none, the
    // default. The started program's host reads the entry at its start and removes it from its
    // environment, so that programs it starts in turn do not inherit it.
    virtual std::string AktivierungWeitergeben(Fenstersystem&, std::uint32_t) { return {}; }
    // Whether the frames' places on the screen (Rahmenbild x, y) are where the desktop shows them
    // (X11); false where the compositor places windows and keeps where (Wayland).
    virtual bool OrteBekannt() const { return true; }
};

// A picture handed over by PlattformIconHinterlegen; one id may have several sizes.
struct Icon {
    ULONG id = 0;
    int breite = 0, hoehe = 0;
    std::vector<std::uint8_t> rgba;
};
std::vector<const Icon*> IconsSuchen(ULONG id); // every size of the icon, smallest first

// ---- Host modules ---------------------------------------------------------------------------
// The desktop hosts live in shared modules, so that a program which opens no window loads no
// window-system library. A module is a CMake MODULE library named zk_host_NAME (the file
// zk_host_NAME.so, NAME x11 or wayland) that includes this header, links its window-system
// libraries and not zk_plattform, and exports
//
//     extern "C" Host* ZkHostErzeugen();   // a new, not yet started host; the caller owns it
//
// Everything else it calls (the Eingabe functions, FensterSuchen, IconsSuchen, UhrMonotonMs,
// Cp437ZuUtf8, the painter ...) it finds in the running program, which exports the platform's
// symbols. The module is looked for beside the running program, then in its helper directory
// (PlattformHelferVerzeichnis), never in the current directory, and stays loaded to the end.
// The drawing module zk_zeichnen.so (zeichenmodul.h: the font and PNG libraries) is found the same
// way and loaded with the first window, screenshot or icon.
// The host is chosen when the first window opens: ZONAKLOK_HOST=x11|wayland decides; otherwise
// WAYLAND_DISPLAY set means Wayland (X11 through DISPLAY if Wayland cannot be reached), else
// DISPLAY set means X11, else there is no display.
inline constexpr const char* kHostFabrik = "ZkHostErzeugen";

// Chooses, loads and starts the desktop host (Host::Starten's results in cx, cy, standardSkala).
// nullptr with the reason in fehler when there is none.
std::unique_ptr<Host> DesktopHostStarten(LONG& cx, LONG& cy, int& standardSkala, std::string& fehler);
// A headless host whose virtual time is zeitMs (set to 0 when it starts).
std::unique_ptr<Host> HeadlessHostErzeugen(LONG cx, LONG cy, std::int64_t& zeitMs);
// The host of a run that writes text to the descriptor ausgabe and opens no window (host.h).
std::unique_ptr<Host> TextausgabeHostErzeugen(int ausgabe);

// The helper directory relative to the running program's that PlattformHelferVerzeichnis set ("" if
// none).
const char* HelferVerzeichnis();

// The threads _beginthread started that have not ended yet. Whoever sees 0 sees all they did,
// so a test may change the environment once the help threads it started are gone.
int LaufendeFaeden();

struct Fenstersystem {
    std::unique_ptr<Host> host;
    int skala = 1;
    LONG bildschirmCx = 0, bildschirmCy = 0; // logical pixels
    LONG geraetCx = 0, geraetCy = 0;         // physical pixels
    Schrift schrift;
    std::vector<Klasse> klassen;
    std::vector<std::unique_ptr<Fenster>> fenster; // siblings from bottom to top
    HWND naechsterHandle = 0x10000;
    HWND fokus = 0;                   // the program's focus window: inside the active frame (EingabeFokus)
    HWND aktiv = 0;                   // the frame the desktop gave the keyboard to, 0 for none of ours
    bool tastaturGemeldet = false;    // the desktop has said where the keyboard is (EingabeFokus)
    std::uint32_t eingabeStempel = 0; // the host's stamp of the last key or button press, 0: none
    HWND erfasst = 0;                 // the window that holds the mouse
    int ungueltige = 0;               // windows with a WM_PAINT due
    std::array<QMSG, kSchlangeKapazitaet> schlange{};
    int schlangeAnfang = 0, schlangeAnzahl = 0;
    std::array<Zeitgeber, kZeitgeberKapazitaet> zeitgeber{};
    std::array<Praesentation, kPsKapazitaet> ps{};
    std::array<bool, 3> erschoepft{}; // each Vorrat said to have run out
    std::vector<Wartender*> wartende; // beside the host, in the order added (WartenAnmelden)
    // Screen readers (zugangsstelle.h): nullptr unless the program asks whether anybody reads.
    // Last, so it goes first: it takes its parties out of the wait.
    std::unique_ptr<Zugangsstelle, ZugangsstelleEnde> zugang;
};

// The program clock of one platform (uhr.h): the system clock, or a set moment running on at the
// pace of a monotonic source.
struct Programmuhr {
    UhrQuelle quelle = nullptr; // nullptr: CLOCK_MONOTONIC
    bool gestellt = false;
    bool vonQuelle = false;        // set only because a source replaced the system's
    std::int64_t basisMs = 0;      // the set moment, in milliseconds since the epoch
    std::int64_t monotonBeiMs = 0; // the monotonic reading when it was set
};

// A platform's state: what is chosen before its system starts (it outlasts WinTerminate), its
// program clock, the running system, and the headless host's virtual time and work area (which
// outlast the host: the program clock takes its last reading as that host ends, and a test sets
// the work area before the first window opens).
struct Plattform::Zustand {
    std::string anwendungsname = "zonaklok"; // the desktop's name for the program (PlattformAnwendungsname)
    PlattformHost host = PlattformHost::Desktop;
    int textausgabe = -1; // with PlattformHost::Textausgabe: the output it watches
    int skala = 0;
    LONG headlessCx = 1280, headlessCy = 1024;
    int headlessSkala = 1;
    std::vector<Icon> icons;
    std::string fehler;
    bool fehlgeschlagen = false; // not started again until WinTerminate
    std::int64_t headlessMs = 0;
    bool headlessArbeitsplatzGesetzt = false; // HeadlessArbeitsplatz, set before or while it runs
    PlattformArbeitsplatz headlessArbeitsplatz{};
    bool headlessAktivierungVerweigern = false; // HeadlessAktivierungVerweigern
    HeadlessAktivierung headlessAktivierung{};  // the last request for the keyboard
    Programmuhr uhr;
    std::unique_ptr<Fenstersystem> system;
};

// The running system of the platform bound to the calling thread, started on first use with the
// chosen host; nullptr if it cannot start.
Fenstersystem* System();
// The running system or nullptr, without starting one.
Fenstersystem* SystemFallsGestartet();

Fenster* FensterSuchen(Fenstersystem& system, HWND hwnd);
Fenster* AnwendungVon(Fenstersystem& system, HWND rahmen); // the client of a frame
// The frame whose buffer the window draws into, and the window's place in it.
Fenster* RahmenVon(Fenstersystem& system, HWND hwnd);
Zeichenziel ZielVon(Fenstersystem& system, HWND hwnd);
bool Sichtbar(Fenstersystem& system, const Fenster& fenster);
void Ungueltig(Fenstersystem& system, HWND hwnd);

// Takes the next message that is due without waiting: posted, input, paint, timer.
bool NachrichtNehmen(Fenstersystem& system, QMSG& nachricht);
// When the next timer falls due (monotonic milliseconds), -1 if none runs. Read anew before each
// wait: a timer on the second follows the program clock.
std::int64_t NaechsterTermin(Fenstersystem& system);
// Shows what painting changed in every frame.
void AllesDarstellen(Fenstersystem& system);
// Sleeps until input arrives or the monotonic clock reaches bisMs (-1: no limit) or a party's own
// deadline: each party's step before, one poll() on all their descriptors, a millisecond late
// rather than early, each party's step after, the host first and the others in the order added.
// A host without a connection does not sleep: the others are looked at, and its time jumps to
// the deadline. False when nothing can ever arrive (a headless host without a deadline).
bool Warten(Fenstersystem& system, std::int64_t bisMs);
// Adds a party to the wait until WartenAbmelden or the system's end; the caller keeps it alive.
// False when kWartendeKapazitaet are there already.
bool WartenAnmelden(Fenstersystem& system, Wartender& wartender);
void WartenAbmelden(Fenstersystem& system, Wartender& wartender);
// poll() on one descriptor for up to fristMs (-1: no limit, 0: only a look). The events that came,
// 0 for none (the time passed, or a signal came).
short AnschlussAbwarten(int anschluss, short ereignisse, int fristMs);
// A host's connection to the display is gone: one line on standard error, and the program ends.
[[noreturn]] void VerbindungVerloren();
// The fixed pools: the first time one runs out, one line on standard error names it.
enum class Vorrat { Praesentationen, Zeitgeber, Schlange };
void VorratErschoepft(Fenstersystem& system, Vorrat vorrat);
// Puts a message at the end of the queue (what WinPostMsg does); false when the queue is full.
bool NachrichtEinreihen(Fenstersystem& system, HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// ---- Input from a host ------------------------------------------------------------------------
// The keyboard: the program's focus follows the desktop, never the other way round.
//  - A host reports where its desktop sends the keyboard: EingabeFokus(rahmen, true) when a frame
//    gets it (X11 FocusIn, Wayland wl_keyboard.enter), EingabeFokus(rahmen, false) when it loses
//    it (FocusOut, wl_keyboard.leave). A frame getting it while another has it takes it from that
//    one first. Gaining, the focus goes to the window inside that had it last (or the frame's
//    client); losing, the frame remembers its focus window, the program's focus is 0 and a popup
//    menu in that frame closes (WM_SETFOCUS).
//  - Every key names the frame the desktop sends it to (X11: the event's window; Wayland: the
//    surface of the last wl_keyboard.enter). It goes to the focus window inside that frame, never
//    to a window of another frame; a key for a frame that has not got the keyboard yet (X11 focus
//    following the pointer without FocusIn) first gives it the keyboard, as EingabeFokus would.
//    rahmen 0 (no frame of the program has the keyboard): the key is dropped.
//  - The program moves its focus only inside the frame that has the keyboard (WinSetFocus); a
//    WinSetFocus into another frame is remembered for when that frame gets it. Until the desktop
//    first reports the keyboard, the program's own choice stands. A new frame asks for the
//    keyboard with WinSetActiveWindow or SWP_ACTIVATE: Host::AktivierungErbitten.
// The keys' umschalter: KC_SHIFT, KC_CTRL and KC_ALT for the keys held; zeichen is in code page
// 437, and with Ctrl held the key's letter (Ctrl+F gives 'f').
// A host that knows the key as its desktop sent it hands that on too (herkunft): while a screen
// reader reads the program, every key (the lone modifiers too) is first shown to the readers, and
// one a reader takes for its own command (Orca's Insert+...) never reaches the program; the others
// follow in their order once the readers have answered (zugangsstelle.h). A key without vk and
// zeichen goes no further.
struct Tastenherkunft {
    std::uint32_t keysym = 0;  // xkb's
    std::uint32_t code = 0;    // the key's number as X11 counts (evdev + 8)
    std::uint32_t zustand = 0; // the modifiers, X11's mask (Shift 1, Lock 2, Control 4, Mod1 8 ...)
    std::uint32_t zeit = 0;    // the event's time, ms
    char text[16] = {};        // UTF-8: what it types, else the keysym's name ("Insert", "KP_Up")
    bool tippt = false;        // text is what it types
};
void EingabeFokus(Fenstersystem& system, HWND rahmen, bool erhalten);
void EingabeTaste(Fenstersystem& system, HWND rahmen, USHORT vk, USHORT zeichen, bool losgelassen,
                  USHORT umschalter = 0, const Tastenherkunft* herkunft = nullptr);
// The desktop took the pointer from the frame (X11: a grab by another client): the window there
// that holds the mouse lets go (it gets the release of the left button outside itself) and a
// popup menu there closes.
void EingabeMausEntzogen(Fenstersystem& system, HWND rahmen);
// Logical client coordinates of the frame.
void EingabeMaus(Fenstersystem& system, HWND rahmen, Mausart art, LONG x, LONG y);
void EingabeSchliessen(Fenstersystem& system, HWND rahmen);
// The wheel turned over the frame: schritte notches, positive away from the user.
void EingabeRad(Fenstersystem& system, HWND rahmen, int schritte);
// The desktop moved or resized the frame: its client area now lies at x, y with the size cx, cy
// (logical, as Rahmenbild). A frame of fixed size keeps its size; a resizable one takes no less
// than its smallest size, unless the desktop insists (erzwungen: a tiling desktop, which honours
// no minimum, gives the window its tile whatever the window asks, and the window must be usable
// there). A new size reallocates the buffer, posts WM_SIZE to the client and has it painted anew.
void EingabeUmgestellt(Fenstersystem& system, HWND rahmen, LONG x, LONG y, LONG cx, LONG cy,
                       bool erzwungen = false);
// The most messages one call of an Eingabe function posts (a flung wheel).
inline constexpr int kEingabeHoechstens = 8;
// True while the queue has room for the messages of one more input event. A host takes no more
// input from its display until there is room: input waits there and is never dropped.
bool EingabePlatz(const Fenstersystem& system);

inline void Host::AktivierungErbitten(Fenstersystem& system, Rahmenbild& bild, std::uint32_t) {
    EingabeFokus(system, bild.rahmen, true);
}

// The push and radio buttons: drawn pressed or not (repainted only on a change). The mouse on one
// (WM_BUTTON1DOWN, WM_MOUSEMOVE, WM_BUTTON1UP): a press takes the mouse and the focus and shows
// it pressed, a move while held follows the pointer in and out, the release lets go; true when
// the release falls on the button, a click.
void KnopfDruck(Fenstersystem& system, Fenster& knopf, bool gedrueckt);
bool KnopfMaus(Fenstersystem& system, Fenster& knopf, ULONG msg, MPARAM mp1);
// Closes the popup menus open in the frame, choosing nothing (menue.cpp).
void MenuesSchliessen(Fenstersystem& system, HWND rahmen);
// The radio buttons of knopf's group in their order (radioknopf.cpp): the run of radio siblings
// that begins with the last one marked WS_GROUP at or before knopf and ends before the next one
// so marked.
bool IstRadio(const Fenster& f);
std::vector<Fenster*> RadioGruppe(Fenstersystem& system, const Fenster& knopf);
// The keys a frame answers for its controls (tastenweg.cpp, see WinDefWindowProc): true when the
// key was one of them.
bool RahmenTaste(Fenstersystem& system, Fenster& rahmen, MPARAM mp1, MPARAM mp2);
// Reading order, for the Tab order and for screen readers alike: the higher first, by the middle
// (so that a row of parts of unlike heights is one row), then from the left; parts in one place
// keep the order given. ort gives a part's {twice its middle, measured downwards; its left edge}.
// (By the places' numbers rather than std::stable_sort, whose buffer call this library marks as
// deprecated.)
template <class Teil, class Ort> void InLesefolge(std::vector<Teil>& teile, Ort ort) {
    std::vector<std::size_t> folge(teile.size());
    for (std::size_t i = 0; i < folge.size(); ++i) folge[i] = i;
    std::sort(folge.begin(), folge.end(), [&](std::size_t a, std::size_t b) {
        const auto x = ort(teile[a]), y = ort(teile[b]);
        return x != y ? x < y : a < b;
    });
    std::vector<Teil> geordnet;
    geordnet.reserve(teile.size());
    for (std::size_t i : folge) geordnet.push_back(std::move(teile[i]));
    teile = std::move(geordnet);
}
// The frame's controls that Tab stops at, in reading order: every shown, enabled push button, and
// of each radio group the checked button (else the first that is enabled), or the one with the
// focus.
std::vector<HWND> Tabfolge(Fenstersystem& system, const Fenster& rahmen);
// A window's lower left corner in its frame's client area.
POINTL ImRahmen(Fenstersystem& system, const Fenster& fenster);
// The window procedure of WC_BUTTON.
MRESULT KnopfProzedur(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
// The same for the buttons of style BS_AUTORADIOBUTTON; KnopfProzedur hands them over.
MRESULT RadioknopfProzedur(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
