// The viewer's texts and its choice of book in the user's language, by gettext.
#include "viewer/sprache.h"

#include "basis/cp437.h"
#include "basis/uebersetzung.h"

std::string SprachName(std::string_view name) {
    if (name.empty() || name.find('/') != std::string_view::npos) return {};
    auto punkt = name.rfind('.');
    if (punkt == std::string_view::npos || punkt == 0) punkt = name.size();
    const std::string stamm(name.substr(0, punkt)), endung(name.substr(punkt));
    // TRANSLATORS: the file name of a book in this language, from its stem and its extension
    // ("Zonaklok" and ".INF"); the books without a language in their name are German.
    std::string uebersetzt = Einsetzen(Uebersetzt("%s.en%s"), stamm.c_str(), endung.c_str());
    return uebersetzt == name ? std::string() : uebersetzt;
}

Texte TexteMachen() {
    return {
        Utf8ZuCp437(Uebersetzt("Close")),
        Utf8ZuCp437(Uebersetzt("Find:")),
        // TRANSLATORS: the search's hit shown and the number of hits.
        Utf8ZuCp437(Uebersetzt("%d of %d")),
        Utf8ZuCp437(Uebersetzt("not found")),
        Utf8ZuCp437(Uebersetzt("Ctrl+F or /: find    Backspace: back")),
        Uebersetzt("Cannot show the book"),
        Uebersetzt("The book %s is in none of these places:"),
        Uebersetzt("Put it into one of them, or name a directory that holds it in the variable BOOKSHELF."),
        Uebersetzt("The book %s was found but cannot be shown:"),
    };
}
