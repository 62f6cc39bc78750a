// What a window draws for the user to read that is no window of its own (its labels and live
// values, a page with its paragraphs and links, a search field), told to screen readers.
//
// While a screen reader reads the program (the desktop's accessibility bus is on), the window
// system sends WM_LESBAR (pm.h) to every window but frames and buttons each time before the
// program sleeps; the window answers with one PlattformLesestueck per part, in reading order, and
// returns TRUE. It says what it shows now, all of it each time: the window system finds what
// changed and tells the readers. A window that draws nothing to read passes WM_LESBAR to
// WinDefWindowProc. Frames, buttons, radio buttons and menus need nothing of this: the window
// system describes them itself. While nobody reads, WM_LESBAR never comes.
#pragma once

#include "platform/pm.h"

#include <string_view>

enum class Lesart : unsigned char {
    Beschriftung, // a text to read: a label, a live value
    Dokument,     // a page of text; its paragraphs lie in it
    Ueberschrift, // a heading of the page
    Absatz,       // a paragraph of the page; its links lie in it
    Verweis,      // a link: its characters von to bis of its paragraph's text
    Eingabefeld,  // a line the user types into
    Menuepunkt,   // a line of a menu
    Trenner,      // a separator between menu lines
};

struct Lesestueck {
    ULONG schluessel = 0; // not 0: the part's number in its window, the same while it is the same part
    ULONG in = 0;         // the part it lies in (a paragraph's page, a link's paragraph); 0: the window
    Lesart art = Lesart::Beschriftung;
    std::string_view
        name; // code page 437: what it is ("Uhrzeit"); for a label or heading without one, its text
    std::string_view text; // code page 437: what it shows ("10:30:00")
    RECTL ort{};           // in the window's coordinates, right and top excluded
    bool sichtbar = true;  // in view
    bool fokus = false;    // the window has the keyboard focus, and inside it the part
    bool ansagen = false;  // a change of its text is said to the user, politely, after what is being said
    bool besucht = false;  // a link followed before
    LONG von = 0, bis = 0; // a link: its characters in its paragraph's text, [von, bis)
};

// During WM_LESBAR: one part of the window hwnd. Called at any other time, it does nothing.
void PlattformLesestueck(HWND hwnd, const Lesestueck& stueck);
