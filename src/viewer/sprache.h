// The viewer's language is gettext's (basis/uebersetzung.h, the order LANGUAGE, LC_ALL,
// LC_MESSAGES, LANG): its own words and the book it looks for first.
#pragma once

#include <string>
#include <string_view>

// The name under which a book given without a directory is looked for first: its name in the
// user's language, by gettext's message "%s.en%s" (stem and extension: "Zonaklok.en.INF" for
// "Zonaklok.INF" in English, the name itself in German). "" where that is the name as given, and
// for a name with a '/'.
std::string SprachName(std::string_view name);

// The viewer's own words in the user's language. Those drawn in the window are in code page 437,
// the rest UTF-8.
struct Texte {
    std::string schliessen;    // the button (code page 437)
    std::string suchen;        // before the search field (code page 437)
    std::string trefferVon;    // "%d of %d" hits (code page 437)
    std::string keinTreffer;   // code page 437
    std::string hinweis;       // the keys, shown in the strip while no search is open (code page 437)
    std::string fehlerTitel;   // the error page: its heading
    std::string nichtGefunden; // "The book %s is in none of these places:"
    std::string ablegen;       // what to do about a missing book
    std::string unlesbar;      // "The book %s was found but cannot be shown:"
};
Texte TexteMachen();
