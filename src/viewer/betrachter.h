// The viewer's window: a frame titled with the book's title, the book's text, and a close button.
#pragma once

#include "buch.h"
#include "pm.h"

inline constexpr ULONG ID_BUCH_SCHLIESSEN = 1; // the button "Schließen"

// Registers the client class, creates the frame with the book's title, its client and the
// button, and places it in the middle of the screen, shown and active. Returns the frame, 0 when
// the window system cannot be opened (PlatformFehler says why). The book is copied.
HWND BetrachterOeffnen(const Buch& buch);

// Takes and dispatches messages until the window is closed, then destroys it and ends the
// connection.
void BetrachterLaufen(HWND rahmen);

// Destroys the window and ends the connection (for callers that run the messages themselves).
void BetrachterSchliessen(HWND rahmen);

// Where the reader is, in logical pixels from the top of the book.
struct Bildlauf {
    int versatz = 0;    // the book's row at the top of the text column
    int hoechstens = 0; // the largest offset: the end of the book at the bottom of the column
    int zeile = 0;      // one step of the arrow keys
    int seite = 0;      // one step of the page keys
};
Bildlauf BetrachterBildlauf();

// The client window procedure: paints the page, scrolls, closes.
MRESULT Buchfensterfunktion(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
