// The command line of zonaklok: options, their checks, and the reading of a local time.
#pragma once

#include <ctime>
#include <string>

enum class Modus { Fenster, Text, Json, Bildschirmfoto, Hilfe, Version };

struct Optionen {
    Modus modus = Modus::Fenster;
    bool zeitGegeben = false;
    std::time_t zeit = 0;  // with --at: the moment the clock starts at
    int layout = 0;        // with --layout: 480, 600, 768 or 1024; 0 follows the screen
    int skala = 0;         // with --scale: 1 to 4; 0 lets the window system choose
    std::string fotoDatei; // with --screenshot
};

// Reads argv into optionen. On a usage error returns false and puts one line (without the
// program name) into fehler.
bool BefehlszeileLesen(int argc, char** argv, Optionen& optionen, std::string& fehler);

// Reads a local time "YYYY-MM-DD HH:MM[:SS]" (or with T between date and time) in the TZ of
// the environment, years 1583 to 9999. On failure returns false and says why in fehler.
bool ZeitLesen(const char* text, std::time_t& zeit, std::string& fehler);

// The text of --help.
const char* Hilfetext();
