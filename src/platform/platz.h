// Where a window the clock opens (the help viewer, the call meter, the week overview) goes: beside
// the clock where there is room, else where it leaves the clock's upper panels free, off the
// program's other windows where there is room, and always wholly inside the desktop's work area
// with the window manager's decoration counted. A pure function of rectangles, and the text that
// hands the clock's place (and its other windows') to another program.
#pragma once

#include "platform/host.h"

#include <string>
#include <string_view>
#include <vector>

// A rectangle, y upward; the right and top edges are excluded.
struct Kasten {
    int links = 0, unten = 0, rechts = 0, oben = 0;
    int Breite() const { return rechts - links; }
    int Hoehe() const { return oben - unten; }
    bool operator==(const Kasten&) const = default;
};

// What a window manager's decoration adds on each side of a client area.
struct Raender {
    int links = 0, rechts = 0, oben = 0, unten = 0;
};

struct Platzwunsch {
    Kasten arbeitsflaeche;           // where windows may lie (the screen without panels)
    bool uhrBekannt = false;         // the clock's place is known
    Kasten uhr;                      // the clock's window with its decoration
    Raender rahmen;                  // the viewer's decoration
    int breite = 0, hoehe = 0;       // the client size the viewer would like
    int minBreite = 0, minHoehe = 0; // the smallest client size it is still usable at
    int freiHoehe = 0;               // the clock's top part, this high, to keep in sight (its title and upper
                                     // panels) where nothing fits beside the clock; 0: all of it
    std::vector<Kasten> andere{};    // the program's other open windows with their decoration
    int versatz = 0;                 // a window that cannot keep off the others: this much to the right and
                                     // lower, where it stays in the work area and covers no more of the
                                     // clock and of them
};

// The work area and a frame's decoration as the window system reports them; the decoration
// counted is at least the frame's own border and title bar: the frame, too, must lie on the screen.
void ArbeitsplatzUebernehmen(const PlattformArbeitsplatz& platz, Platzwunsch& wunsch);

// The window's client area. In order: a side of the clock (right, left, below, above) with room
// for the whole window; a side with room for the window made narrower (lower) down to its
// minimum; the same beside the clock's top part (freiHoehe), over the rest of the clock; else
// the place, at the minimum, that covers least of the top part, then least of the clock, then
// least of the other windows. On a side, the place nearest to the clock's edge (the tops or left
// edges in line) that covers none of the other windows, the largest such one when the window
// must be smaller. Without the clock's place: the middle of the work area, else the place
// nearest to it off the other windows. The window with its decoration lies wholly in the work
// area, shrunk if it is larger (its title bar and close button stay on it).
Kasten PlatzWaehlen(const Platzwunsch& wunsch);

// The clock's window as the clock hands it to another program: "LINKS,UNTEN,BREITE,HOEHE" in
// pixels of the screen, from its lower left corner, and optionally ",FREI", the height of its
// top part to keep in sight; then for each of its other open windows (at most
// kAndereHoechstens) ";LINKS,UNTEN,BREITE,HOEHE". Decimal numbers (a place may be negative, the
// sizes are positive, FREI at most HOEHE), nothing else. False for anything else.
bool UhrPlatzLesen(std::string_view text, Kasten& uhr, int& freiHoehe, std::vector<Kasten>* andere = nullptr);
std::string UhrPlatzText(const Kasten& uhr, int freiHoehe, const std::vector<Kasten>& andere = {});
inline constexpr std::size_t kAndereHoechstens = 32;

// The environment variable that carries it.
inline constexpr const char* kUhrPlatzVariable = "ZONAKLOK_UHR_PLATZ";
