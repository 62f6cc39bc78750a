// The viewer's window: a frame titled with the book's title, the book's text with links, a scroll
// bar, a strip with the search field and a close button.
#pragma once

#include "platform/pm.h"
#include "viewer/buch.h"
#include "viewer/satz.h"
#include "viewer/sprache.h"
#include "viewer/suche.h"

#include <string>

inline constexpr ULONG ID_BUCH_SCHLIESSEN = 1; // the button "Schließen"
inline constexpr ULONG ID_BETRACHTER_ICON = 1; // the icon resource the frame shows, if one is given

// Registers the client class, creates the frame with the book's title, its client and the
// button, and places it beside the clock's window when the environment says where that is
// (ZONAKLOK_UHR_PLATZ, see platz.h), else in the middle of the work area; shown and active, and
// resizable down to a few lines. The viewer's own words
// are in the user's language. Returns the frame, 0 when the window system cannot be opened
// (PlattformFehler says why). The book is copied.
HWND BetrachterOeffnen(const Buch& buch);

// Takes and dispatches messages until the window is closed, then destroys it and ends the
// connection.
void BetrachterLaufen(HWND rahmen);

// Destroys the window and ends the connection (for callers that run the messages themselves).
void BetrachterSchliessen(HWND rahmen);

// The client window procedure: paints the page, scrolls, follows links, searches, closes.
MRESULT Buchfensterfunktion(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// ---- What the window shows, for tests -------------------------------------------------------

// Where the reader is, in logical pixels from the top of the book.
struct Bildlauf {
    int versatz = 0;    // the book's row at the top of the text column
    int hoechstens = 0; // the largest offset: the end of the book at the bottom of the column
    int zeile = 0;      // one step of the arrow keys and arrow buttons
    int seite = 0;      // one step of the page keys and of a click on the track
};
Bildlauf BetrachterBildlauf();

// The parts of the client, in its coordinates (y upward; right and top edges excluded).
struct Betrachterteile {
    RECTL spalte;    // the text column
    RECTL pfeilOben; // the scroll bar's buttons
    RECTL pfeilUnten;
    RECTL spur;     // the track between them
    RECTL griff;    // the thumb on it (empty when the whole book is in view)
    RECTL leiste;   // the strip at the bottom
    RECTL suchfeld; // the box of the search field (only drawn while searching)
    RECTL meldung;  // the room for what it says about the hits, right of the field or below it
    RECTL knopf;    // the button
    RECTL hinweis;  // the room for the hint while nobody searches: the field's row up to the button
};
Betrachterteile BetrachterTeile();

// The book as set for the window's width.
const Satz& BetrachterSatz();

// The middle of the cell of character zeichen of block's text, in client coordinates; false if
// that character is not in view.
bool BetrachterZeichenOrt(std::size_t block, std::size_t zeichen, POINTL& mitte);

// The search: whether its field is open, what is typed (code page 437), the hits, the current one
// (-1: none) and what the strip says about them.
struct Suchstand {
    bool offen = false;
    std::string text;
    std::size_t treffer = 0;
    int aktuell = -1;
    Fundstelle stelle;   // the current hit
    std::string meldung; // code page 437
};
Suchstand BetrachterSuchstand();
