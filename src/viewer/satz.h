// Typesetting a book for a given width: the lines to draw, in code page 437, with their places.
#pragma once

#include "viewer/buch.h"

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

// A piece of a text: the characters [anfang, ende).
struct Stueck {
    std::size_t anfang = 0, ende = 0;
    bool operator==(const Stueck&) const = default;
};

// The text as a wrapped block shows it: runs of blanks as one blank, none at either end. stellen,
// if given, receives for every character of text its place in the result (at a dropped blank:
// the place of the character after it).
std::string Verdichtet(std::string_view text, std::vector<std::size_t>* stellen = nullptr);

// Umbrechen on a text that is already Verdichtet: the lines as pieces of it. The blank at each
// break belongs to no line; every other character to exactly one.
std::vector<Stueck> UmbruchStuecke(std::string_view text, int breite, const Zeichenbreiten& breiten);

struct Satzzeile {
    Blockart art;
    std::string text;        // code page 437
    int x = 0;               // left end of the text, from the left edge of the text column
    int oben = 0;            // top of the line's cell, from the top of the book, downward
    bool ersteZeile = false; // the first line of its block: a list item's mark goes here
    std::size_t block = 0;   // the book's block it belongs to
    std::size_t anfang = 0;  // where text starts in the block's Satzblock::text
};

// One block of the book as set: its text and links in the characters of the lines.
struct Satzblock {
    std::string text;                       // code page 437; for all but fixed lines Verdichtet
    std::vector<Verweis> verweise;          // places in text
    std::size_t ersteZeile = 0, zeilen = 0; // its lines in Satz::zeilen
    int oben = 0, unten = 0;                // the top of its first and the bottom of its last line
};

struct Satz {
    std::vector<Satzzeile> zeilen;  // from the top down
    std::vector<Satzblock> bloecke; // one per block of the book
    std::vector<int> linien;        // the rows of the rules under the headings, from the top of the book
    int hoehe = 0; // of the whole book, from the top of the first line to the bottom of the last
    int zeilenhoehe = 0;
};

// A place in the book that does not depend on the width it is set for: a block, and how far into
// it (up to the next block), in millionths of that height. A narrower window sets the block
// taller; the reader stays on the same paragraph.
struct Lesestelle {
    std::size_t block = 0;
    int anteil = 0;
    bool operator==(const Lesestelle&) const = default;
};
// The place shown at the top when the book is scrolled versatz pixels down.
Lesestelle StelleBei(const Satz& satz, int versatz);
// The offset that shows the place at the top.
int VersatzFuer(const Satz& satz, Lesestelle stelle);

// The first line whose cell reaches below the row y (from the top of the book); zeilen.size() if
// none does.
std::size_t ErsteZeileAb(const Satz& satz, int y);

// Space between a heading's last line and the rule under it, and below the rule.
inline constexpr int kLinienAbstand = 3;

// Sets the book's blocks one below the other in a column breite pixels wide, with lines
// zeilenhoehe pixels high; list items are indented by the width of two characters.
Satz BuchSetzen(const Buch& buch, int breite, int zeilenhoehe, const Zeichenbreiten& breiten);
