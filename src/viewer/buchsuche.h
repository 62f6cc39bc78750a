// Finding and reading the book that view.exe is asked to show.
#pragma once

#include "viewer/sprache.h"

#include <string>
#include <string_view>
#include <vector>

// The places a book named without a directory is looked for, in this order.
struct Suchorte {
    std::string programmVerzeichnis; // where the running viewer lies ("" if unknown)
    std::string datenRelativ;        // the installed data directory, relative to programmVerzeichnis
    std::string datenAbsolut;        // the data directory the build was configured for
    std::string bookshelf;           // the BOOKSHELF variable: directories separated by ':' or ';'
};

// Whether a viewer in verzeichnis is an installed one: verzeichnis ends with programmOrt, the
// place an installation gives it ("libexec/zonaklok", or an absolute path), at a '/'.
bool Installiert(std::string_view verzeichnis, std::string_view programmOrt);

// The places of this viewer: its own directory from /proc/self/exe, the data directories of the
// build where the viewer is installed (Installiert; none for a viewer in the build tree), and
// BOOKSHELF from the environment.
Suchorte SuchorteDesProgramms();

// The book's name without the blanks and tabs around it.
std::string_view NameBereinigen(std::string_view argument);

// The paths to try, in order: a name with a '/' is only itself; any other name is looked for
// next to the viewer, in the installed data directory (relative, then absolute), then in each
// directory of BOOKSHELF (empty entries are skipped). The data directory relative to the viewer
// is given without its "..": the viewer's directory is a real one, so the path is the same file.
std::vector<std::string> BuchKandidaten(std::string_view name, const Suchorte& orte);

// A name with a '/' as it is; else the first candidate that exists and is not a directory, ""
// if there is none.
std::string BuchFinden(std::string_view name, const Suchorte& orte);

// Reads the whole file (at most kBuchHoechstgroesse bytes and one more, so a larger one is
// noticed). Only a regular file is read: a FIFO, device or socket is refused without waiting for
// it. On failure returns false and says why in fehler (the reason, without the path).
bool DateiLesen(const std::string& pfad, std::string& inhalt, std::string& fehler);

struct Buch;

// What became of loading a book.
struct Laden {
    bool gelungen = false;
    std::string pfad;                 // the file found ("" if none)
    std::vector<std::string> gesucht; // the paths tried
    std::string fehler;               // one line for the user when it failed
};

// Finds, reads and parses the book. A name without a directory is first looked for in every
// place under its name in the user's language (SprachName), then under its own.
Laden BuchLaden(std::string_view name, const Suchorte& orte, Buch& buch);
