// gettext for the page: the German catalogue of the program's own words, built in. musl's own
// gettext maps the catalogue's file, which the page's memory file system cannot do; this looks the
// words up in the embedded .mo (msgfmt's originals are sorted: a binary search).
#include <libintl.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

extern const unsigned char katalog_daten[];
extern const std::size_t katalog_daten_laenge;

namespace {

constexpr std::uint32_t kMoMagie = 0x950412de; // as msgfmt writes it on a little-endian machine

std::uint32_t Wort(std::size_t versatz) {
    std::uint32_t wort = 0;
    if (versatz + sizeof wort <= katalog_daten_laenge)
        std::memcpy(&wort, katalog_daten + versatz, sizeof wort);
    return wort;
}

// The string the table's i-th entry (length, offset) names, nullptr outside the catalogue.
const char* Eintrag(std::uint32_t tabelle, std::uint32_t i) {
    const std::uint32_t laenge = Wort(tabelle + 8 * i), versatz = Wort(tabelle + 8 * i + 4);
    if (std::size_t{versatz} + laenge >= katalog_daten_laenge) return nullptr;
    return reinterpret_cast<const char*>(katalog_daten + versatz);
}

// The translation of msgid (for a plural, its forms one after the other), nullptr if none.
const char* Suchen(const char* msgid) {
    if (Wort(0) != kMoMagie) return nullptr;
    const std::uint32_t anzahl = Wort(8), originale = Wort(12), uebersetzungen = Wort(16);
    std::uint32_t unten = 0, oben = anzahl;
    while (unten < oben) {
        const std::uint32_t mitte = unten + (oben - unten) / 2;
        const char* original = Eintrag(originale, mitte);
        if (!original) return nullptr;
        const int vergleich = std::strcmp(msgid, original);
        if (vergleich == 0) {
            const char* uebersetzung = Eintrag(uebersetzungen, mitte);
            return uebersetzung && *uebersetzung ? uebersetzung : nullptr;
        }
        if (vergleich < 0)
            oben = mitte;
        else
            unten = mitte + 1;
    }
    return nullptr;
}

} // namespace

char* dgettext(const char*, const char* msgid) {
    const char* uebersetzung = Suchen(msgid);
    return const_cast<char*>(uebersetzung ? uebersetzung : msgid);
}

// German has two forms: one, and every other number.
char* dngettext(const char*, const char* einzahl, const char* mehrzahl, unsigned long n) {
    const char* formen = Suchen(einzahl);
    if (!formen) return const_cast<char*>(n == 1 ? einzahl : mehrzahl);
    return const_cast<char*>(n == 1 ? formen : formen + std::strlen(formen) + 1);
}
