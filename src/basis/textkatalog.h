// The text catalogue: every display text by id, in code page 437, built into the program from
// res/Textkatalog.txt.
#pragma once

#include <cstdint>
#include <string_view>

// Copies the text of id with its terminator into puffer (groesse bytes, at most groesse - 1
// characters) and returns the number of characters copied. An id without text gives an empty
// string and 0. Allocates nothing; safe to call from any thread.
std::int32_t KatalogText(std::uint32_t id, std::int32_t groesse, char* puffer);

// The stored text of id, or an empty view for an id without text.
std::string_view KatalogTextSicht(std::uint32_t id);

// Calls f(id, text) for every text in ascending id order (for tests and tools).
template <class F> void KatalogDurchlaufen(F&& f);

namespace katalog_intern {
struct Eintrag {
    std::uint32_t id;
    std::string_view text;
};
struct Index {
    static constexpr int kapazitaet = 160;
    Eintrag eintraege[kapazitaet];
    int anzahl;
};
const Index& IndexHolen();
} // namespace katalog_intern

template <class F> void KatalogDurchlaufen(F&& f) {
    const auto& index = katalog_intern::IndexHolen();
    for (int i = 0; i < index.anzahl; ++i) f(index.eintraege[i].id, index.eintraege[i].text);
}
