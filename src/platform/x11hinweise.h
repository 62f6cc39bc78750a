// What the X11 host tells the window manager and asks of it (ICCCM, EWMH), in plain xcb requests:
// the atoms it needs, properties to set and read, requests to the root window, the size hints.
#pragma once

#include <xcb/xcb.h>

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

// The atoms beyond X's predefined ones, interned at start in one round trip.
struct X11Atome {
    xcb_atom_t wmProtocols = 0, wmDeleteWindow = 0, wmState = 0, utf8String = 0;
    xcb_atom_t netSupported = 0, netSupportingWmCheck = 0, netCurrentDesktop = 0, netWorkarea = 0;
    xcb_atom_t netFrameExtents = 0, netRequestFrameExtents = 0, netActiveWindow = 0;
    xcb_atom_t netWmName = 0, netWmIcon = 0, netWmPid = 0, netWmUserTime = 0;
    xcb_atom_t netWmWindowType = 0, netWmWindowTypeNormal = 0;
};

inline constexpr std::size_t kX11AtomAnzahl = 17;
using X11AtomFragen = std::array<xcb_intern_atom_cookie_t, kX11AtomAnzahl>;

// The questions go out at once; the answers are read when they are needed. False when one of
// them is missing (the connection broke).
X11AtomFragen AtomeErfragen(xcb_connection_t* c);
bool AtomeAbholen(xcb_connection_t* c, const X11AtomFragen& fragen, X11Atome& atome);

void EigenschaftSetzen(xcb_connection_t* c, xcb_window_t fenster, xcb_atom_t name, xcb_atom_t typ,
                       std::span<const std::uint32_t> werte);
void TextSetzen(xcb_connection_t* c, xcb_window_t fenster, xcb_atom_t name, xcb_atom_t typ,
                std::string_view text);

// A property of 32-bit values of a type, asked for now and read later: empty when the window
// has none of that type.
xcb_get_property_cookie_t WerteErfragen(xcb_connection_t* c, xcb_window_t fenster, xcb_atom_t name,
                                        xcb_atom_t typ);
std::vector<std::uint32_t> WerteAbholen(xcb_connection_t* c, xcb_get_property_cookie_t frage);

// A request to the window manager about one of the program's windows: a client message to the
// root window, as EWMH asks.
void WurzelBitten(xcb_connection_t* c, xcb_window_t wurzel, xcb_window_t fenster, xcb_atom_t art,
                  const std::array<std::uint32_t, 5>& daten);

// The window's place and size as the window manager should take them (physical pixels).
struct Groessenwunsch {
    int x = 0, y = 0, breite = 0, hoehe = 0;
    bool veraenderbar = false;
    int minBreite = 0, minHoehe = 0;                     // when veraenderbar
    int schritt = 1;                                     // sizes in steps of the scale, when veraenderbar
    bool ortVomNutzer = false, groesseVomNutzer = false; // else the program chose them
    std::uint32_t schwerkraft = XCB_GRAVITY_STATIC;      // the place's reference point (ICCCM win_gravity)
};

// WM_NORMAL_HINTS: the place and size, as the user's or the program's, a fixed size (or the
// smallest and the steps of a resizable window), and the gravity: static, the manager keeps the
// client area at the place; a corner's, its frame's corner goes there (the X convention for a
// place the user gave).
std::array<std::uint32_t, 18> NormaleHinweise(const Groessenwunsch& wunsch);

// WM_HINTS: the window takes the keyboard when given it, and starts in the normal state.
std::array<std::uint32_t, 9> FensterHinweise();
