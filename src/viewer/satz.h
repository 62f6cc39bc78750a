// Typesetting a book for a given width: the lines to draw, in code page 437, with their places.
#pragma once

#include "buch.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

// The advance width of every code page 437 byte, in logical pixels.
using Zeichenbreiten = std::array<int, 256>;

// The width of a code page 437 text: the sum of its characters' advances.
int ZeilenBreite(std::string_view text, const Zeichenbreiten& breiten);

// Breaks a code page 437 text into lines no wider than breite, between words; a word wider than
// a line is cut where it overflows. Runs of blanks between words count as one. Always at least
// one line, so an empty text still takes its place.
std::vector<std::string> Umbrechen(std::string_view text, int breite, const Zeichenbreiten& breiten);

// Cuts a fixed line into pieces no wider than breite, keeping every blank.
std::vector<std::string> Zerteilen(std::string_view text, int breite, const Zeichenbreiten& breiten);

struct Satzzeile {
    Blockart art;
    std::string text; // code page 437
    int x = 0;        // left end of the text, from the left edge of the text column
    int oben = 0;     // top of the line's cell, from the top of the book, downward
    bool ersteZeile = false; // the first line of its block: a list item's mark goes here
};

struct Satz {
    std::vector<Satzzeile> zeilen; // from the top down
    std::vector<int> linien; // the rows of the rules under the headings, from the top of the book
    int hoehe = 0; // of the whole book, from the top of the first line to the bottom of the last
};

// Space between a heading's last line and the rule under it, and below the rule.
inline constexpr int kLinienAbstand = 3;

// Sets the book's blocks one below the other in a column breite pixels wide, with lines
// zeilenhoehe pixels high; list items are indented by the width of two characters.
Satz BuchSetzen(const Buch& buch, int breite, int zeilenhoehe, const Zeichenbreiten& breiten);
