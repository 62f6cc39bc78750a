// The clock window's size and place as --geometry asks for them.
#pragma once

#include <string>

#include "shell/geometrie.h"

// Keeps the geometry for the clock's window (none: the layout's size and place).
void UhrGeometrieFestlegen(const Geometrie& geometrie);

// With a size asked for: sets the scale at which the clock's frame has that size on this screen
// and fits it (this opens the window system). False, with the sizes there are in fehler, if no
// scale gives it; true without a size or without a window system (FensterOeffnen says why).
bool UhrSkalaNachGeometrie(std::string& fehler);

// Puts the frame where the geometry asks; FensterOeffnen calls it once the layout is chosen.
void UhrOrtNachGeometrie();

// Tells the window system which of the frame's place and size the user asked for; FensterOeffnen
// calls it once the frame exists, before it is shown.
void UhrWunschHinterlegen();

// Whether a place was asked for that the desktop does not let a window choose (Wayland).
bool UhrOrtVomDesktopBestimmt();
