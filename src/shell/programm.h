// The clock's start-up and shutdown around the message loop, for the real window and for a
// window rendered once without a display.
#pragma once

#include "platform/pm.h"

// Chooses the layout, opens the connection, registers the client class, creates, places and
// shows the frame. Where the frame would not fit on the screen at the scale set, the largest
// scale at which it fits is taken (PlattformSkala tells which). False when the window system cannot be opened
// (PlattformFehler says why).
bool FensterOeffnen();

// Lowers the scale from the one set, while no window exists, to the largest at which passt()
// holds (at least 1); passt is asked at the start and after each change. The clock's rule for a
// window the screen cannot hold.
void GroessteSkalaWaehlen(bool (*passt)());

// The one line on standard error when the scale the user asked for (--scale, 0: none) was lowered.
void SkalaHinweisen(int verlangt);

// Opens the connection and hands over the icon, for a run of the call meter or the week overview
// without the clock. False when the window system cannot be opened (PlattformFehler says why).
bool VerbindungOeffnen();
// Destroys the message queue and the anchor block, and with them every window still open.
void VerbindungSchliessen();

// Takes and dispatches messages until WM_QUIT.
void Nachrichtenschleife();

// Destroys the frame (with client and buttons), the message queue and the anchor block, once each.
void FensterSchliessen();
