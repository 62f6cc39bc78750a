// The clock's place for the windows it opens: where the clock's window lies on the screen and how
// much of its top must stay in sight, for the call meter and the week overview, and handed to the
// help viewer in its environment, so that they open beside the clock rather than over it.
#pragma once

#include "platform/platz.h"
#include "platform/pm.h"

#include <string>

// The variable the viewer reads (platform/platz.h): "LINKS,UNTEN,BREITE,HOEHE[,FREI]", the window
// with its decoration in pixels of the screen from its lower left corner, and the height of its
// top part to keep in sight; then ";LINKS,UNTEN,BREITE,HOEHE" for each window open beside it.
inline constexpr const char* kUhrPlatzName = kUhrPlatzVariable;

// The frame's place where it lies now, with the decoration the desktop draws around its client
// area, in logical pixels; for the clock's frame freiHoehe is the height of its title and upper
// panels (day, date, time and tariff period), else 0. False when the frame is not shown, or where
// the desktop places windows itself (Wayland): the program does not learn where.
bool UhrOrtLesen(HWND rahmen, Kasten& uhr, int& freiHoehe);

// The frame's place, taken on the window thread for the help thread, which owns it from then on:
// the thread makes no window call and nothing is shared. nullptr when it is not known.
void* UhrPlatzPacken(HWND rahmen);
// Frees a place that no thread took over.
void UhrPlatzFreigeben(void* gepackt);

// The viewer's environment block (NAME=value strings, each NUL-ended, then an empty one): the
// program's own, with the place from UhrPlatzPacken set (and any inherited value dropped when
// there is none). Frees the place.
std::string UmgebungMitUhrPlatz(void* gepackt);

// What the help thread takes over from the window thread: the clock's place (UhrPlatzPacken) and
// the desktop's entry by which the viewer's first window gets the keyboard
// (PlattformAktivierungWeitergeben). Taken on the window thread while it handles the user's F1 or
// About; nullptr when there is neither.
void* HilfestartPacken(HWND rahmen);
// Frees what no thread took over.
void HilfestartFreigeben(void* gepackt);
// The viewer's environment block as UmgebungMitUhrPlatz makes it, with the activation entry in
// place of one of the same name. Frees what was packed.
std::string HilfeUmgebung(void* gepackt);
