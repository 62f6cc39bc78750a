// Choosing the viewer's language from the locale variables, and its texts in German and English.
#include "viewer/sprache.h"

#include <cctype>
#include <cstdlib>

namespace {

bool GleichOhneFall(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// A locale name is language[_territory][.codeset][@modifier]; glibc also knows "german" and
// "deutsch" as aliases.
bool IstDeutsch(std::string_view locale) {
    const std::string_view sprache = locale.substr(0, locale.find_first_of("_.@"));
    return GleichOhneFall(sprache, "de") || GleichOhneFall(sprache, "german") ||
           GleichOhneFall(sprache, "deutsch");
}

constexpr Texte kDeutsch = {
    "Schlie\xE1"
    "en",
    "Suchen:",
    "%d von %d",
    "nicht gefunden",
    "Strg+F oder /: suchen    R\x81"
    "cktaste: zur\x81"
    "ck",
    "Das Buch kann nicht gezeigt werden",
    "Das Buch %s steht an keinem dieser Orte:",
    "Legen Sie es an einen dieser Orte, oder nennen Sie ein Verzeichnis, das es enth\xC3\xA4lt, in "
    "der Umgebungsvariablen BOOKSHELF.",
    "Das Buch %s wurde gefunden, kann aber nicht gezeigt werden:",
};

constexpr Texte kEnglisch = {
    "Close",
    "Find:",
    "%d of %d",
    "not found",
    "Ctrl+F or /: find    Backspace: back",
    "Cannot show the book",
    "The book %s is in none of these places:",
    "Put it into one of them, or name a directory that holds it in the variable BOOKSHELF.",
    "The book %s was found but cannot be shown:",
};

} // namespace

Sprache SpracheWaehlen(const char* lcAll, const char* lcMessages, const char* lang) {
    for (const char* wert : {lcAll, lcMessages, lang})
        if (wert && *wert) return IstDeutsch(wert) ? Sprache::Deutsch : Sprache::Englisch;
    return Sprache::Deutsch;
}

Sprache SpracheDerUmgebung() {
    return SpracheWaehlen(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG"));
}

std::string SprachName(std::string_view name, Sprache sprache) {
    if (sprache == Sprache::Deutsch || name.empty() || name.find('/') != std::string_view::npos) return {};
    const auto punkt = name.rfind('.');
    if (punkt == std::string_view::npos || punkt == 0) return std::string(name) + ".en";
    return std::string(name.substr(0, punkt)) + ".en" + std::string(name.substr(punkt));
}

const Texte& TexteFuer(Sprache sprache) { return sprache == Sprache::Englisch ? kEnglisch : kDeutsch; }
