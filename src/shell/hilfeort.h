// The clock's place for the help viewer: where the clock's window lies on the screen, handed to
// the viewer in its environment so that it opens beside the clock rather than over it.
#pragma once

#include "platform/pm.h"

#include <string>

// The variable the viewer reads: "LINKS,UNTEN,BREITE,HOEHE", the window with its decoration in
// pixels of the screen from its lower left corner.
inline constexpr const char* kUhrPlatzName = "ZONAKLOK_UHR_PLATZ";

// The frame's place, taken on the window thread and packed into the help thread's argument, so
// the thread makes no window call and nothing is shared; nullptr when it is not known.
void* UhrPlatzPacken(HWND rahmen);

// The viewer's environment block (NAME=value strings, each NUL-ended, then an empty one): the
// program's own, with the place from UhrPlatzPacken set (and any inherited value dropped when
// there is none).
std::string UmgebungMitUhrPlatz(void* gepackt);
