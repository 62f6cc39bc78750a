// Where the viewer's window opens: beside the clock where there is room, else where it covers
// least of the clock, and always wholly inside the desktop's work area with the window manager's
// decoration counted. A pure function of rectangles, and the reader of the clock's place.
#pragma once

#include <string_view>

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
};

// The viewer's client area. In order: a side of the clock (right, left, below, above) with room
// for the whole window; a side with room for the window made narrower (lower) down to its
// minimum; else the place, at the minimum towards the clock, that covers least of it. Without
// the clock's place: the middle of the work area. The window with its decoration lies wholly in
// the work area, shrunk if it is larger.
Kasten PlatzWaehlen(const Platzwunsch& wunsch);

// The clock's window as the clock hands it to the viewer: "LINKS,UNTEN,BREITE,HOEHE" in pixels
// of the screen, from its lower left corner; four decimal numbers (the first two may be
// negative, the sizes are positive), nothing else. False for anything else.
bool UhrPlatzLesen(std::string_view text, Kasten& uhr);

// The environment variable that carries it.
inline constexpr const char* kUhrPlatzVariable = "ZONAKLOK_UHR_PLATZ";
