// The user's language for every text outside the 1996 catalogue: gettext, with the order of the
// locale variables it defines (LANGUAGE, LC_ALL, LC_MESSAGES, LANG).
#pragma once

#include <libintl.h>

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>

// The text domain of both programs: zonaklok.mo under share/locale.
inline constexpr const char* kTextdomaene = "zonaklok";

// Sets the messages category from the environment (the others stay "C", so numbers, dates and
// --json never change with the language) and binds the domain, always in UTF-8: beside the
// program in "locale" (the build tree), else at installiertRelativ from the program's directory.
void UebersetzungEinrichten(const char* installiertRelativ);

// The text in the user's language. xgettext finds the texts by this name.
inline const char* Uebersetzt(const char* text) { return dgettext(kTextdomaene, text); }

// The text in the user's language where the same English word means two things ("Start" the
// moment, "Start" the button): gettext's msgctxt, the context and the text joined by '\4'.
template <std::size_t K, std::size_t T>
const char* UebersetztIm(const char (&kontext)[K], const char (&text)[T]) {
    char schluessel[K + T];
    std::memcpy(schluessel, kontext, K - 1);
    schluessel[K - 1] = '\4';
    std::memcpy(schluessel + K, text, T);
    const char* uebersetzt = dgettext(kTextdomaene, schluessel);
    return uebersetzt == schluessel ? text : uebersetzt;
}

// The form for n of a text with a singular and a plural ("%lld second", "%lld seconds").
inline const char* UebersetztMehrzahl(const char* einzahl, const char* mehrzahl, unsigned long n) {
    return dngettext(kTextdomaene, einzahl, mehrzahl, n);
}

// A translated printf-style text with its values put in (%s, or %1$s where a language needs
// another order).
template <class... Werte> std::string Einsetzen(const char* vorlage, const Werte&... werte) {
    const int laenge = std::snprintf(nullptr, 0, vorlage, werte...);
    if (laenge <= 0) return {};
    std::string text(static_cast<std::size_t>(laenge) + 1, '\0');
    std::snprintf(text.data(), text.size(), vorlage, werte...);
    text.pop_back();
    return text;
}
