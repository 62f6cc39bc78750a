// The language the viewer speaks: chosen from the locale variables, and the viewer's own texts in it.
#pragma once

#include <string>
#include <string_view>

enum class Sprache { Deutsch, Englisch };

// The first of LC_ALL, LC_MESSAGES and LANG that is set and not empty decides: German when it
// names German (de, de_DE.UTF-8, de_AT@euro, german ...) and when none is set, English otherwise.
// A null pointer counts as not set.
Sprache SpracheWaehlen(const char* lcAll, const char* lcMessages, const char* lang);

// SpracheWaehlen on this process's environment.
Sprache SpracheDerUmgebung();

// The name under which a book given without a directory is looked for first in the language:
// "Zonaklok.en.INF" for "Zonaklok.INF" in English; "" in German and for a name with a '/'.
std::string SprachName(std::string_view name, Sprache sprache);

// The viewer's own words. Those drawn in the window are in code page 437, the rest UTF-8.
struct Texte {
    const char* schliessen;    // the button (code page 437)
    const char* suchen;        // before the search field (code page 437)
    const char* trefferVon;    // "%d of %d" hits (code page 437)
    const char* keinTreffer;   // code page 437
    const char* hinweis;       // the keys, shown in the strip while no search is open (code page 437)
    const char* fehlerTitel;   // the error page: its heading
    const char* nichtGefunden; // "The book %s is in none of these places:"
    const char* ablegen;       // what to do about a missing book
    const char* unlesbar;      // "The book %s was found but cannot be shown:"
};
const Texte& TexteFuer(Sprache sprache);
