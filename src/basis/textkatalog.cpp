// The text catalogue: an index over the embedded catalogue file, built once, then looked up by id.
#include "basis/textkatalog.h"

#include <algorithm>
#include <cassert>
#include <cstring>

// An array of unknown bound has no sizeof, so its length comes as a symbol of its own.
extern const unsigned char textkatalog_daten[];
extern const std::size_t textkatalog_daten_laenge;

namespace katalog_intern {
namespace {

// One line of the file: digits, a tab, a text between the first and the last double quote.
bool ZeileLesen(std::string_view zeile, Eintrag& eintrag) {
    if (zeile.empty() || zeile[0] == '#') return false;
    std::size_t pos = 0;
    std::uint32_t id = 0;
    while (pos < zeile.size() && zeile[pos] >= '0' && zeile[pos] <= '9')
        id = id * 10 + static_cast<std::uint32_t>(zeile[pos++] - '0');
    // Searching from both ends lets a text contain quotes itself: 12, a tab and "a "b" c" give id
    // 12 and a "b" c.
    std::size_t auf = zeile.find('"', pos);
    std::size_t zu = zeile.rfind('"');
    assert(pos > 0 && auf != std::string_view::npos && zu > auf && "malformed catalogue line");
    // Repeats the assertion's conditions for builds with NDEBUG, where a malformed line is
    // skipped. An empty text ("") passes, as zu is then auf + 1.
    if (pos == 0 || auf == std::string_view::npos || zu <= auf) return false;
    // The text is a view into the embedded data, not a copy; that data lasts as long as the
    // program.
    eintrag = {id, zeile.substr(auf + 1, zu - auf - 1)};
    return true;
}

Index IndexBauen() {
    Index index{};
    std::string_view daten(reinterpret_cast<const char*>(textkatalog_daten), textkatalog_daten_laenge);
    while (!daten.empty()) {
        std::size_t ende = daten.find('\n');
        std::string_view zeile = daten.substr(0, ende);
        daten = ende == std::string_view::npos ? std::string_view{} : daten.substr(ende + 1);
        Eintrag eintrag;
        if (!ZeileLesen(zeile, eintrag)) continue;
        assert(index.anzahl < Index::kapazitaet && "catalogue larger than its index");
        if (index.anzahl < Index::kapazitaet) index.eintraege[index.anzahl++] = eintrag;
    }
    // KatalogTextSicht's binary search and KatalogDurchlaufen both rely on this order, so the
    // file's lines may come in any order. Ids should be unique, since equal ones have no fixed
    // order here.
    std::sort(index.eintraege, index.eintraege + index.anzahl,
              [](const Eintrag& a, const Eintrag& b) { return a.id < b.id; });
    return index;
}

} // namespace

const Index& IndexHolen() {
    // A local static is initialised exactly once even when several threads arrive together;
    // afterwards the index is only read.
    static const Index index = IndexBauen();
    return index;
}

} // namespace katalog_intern

std::string_view KatalogTextSicht(std::uint32_t id) {
    const auto& index = katalog_intern::IndexHolen();
    const auto* ende = index.eintraege + index.anzahl;
    const auto* gefunden = std::lower_bound(
        index.eintraege, ende, id,
        [](const katalog_intern::Eintrag& e, std::uint32_t gesucht) { return e.id < gesucht; });
    // lower_bound gives the first id not below the one sought, which may be a larger one.
    if (gefunden == ende || gefunden->id != id) return {};
    return gefunden->text;
}

std::int32_t KatalogText(std::uint32_t id, std::int32_t groesse, char* puffer) {
    if (groesse <= 0 || puffer == nullptr) return 0;
    std::string_view text = KatalogTextSicht(id);
    // groesse is at least 1 here, so the subtraction cannot wrap; groesse 5 copies at most 4
    // characters.
    std::size_t n = std::min(text.size(), static_cast<std::size_t>(groesse - 1));
    if (n > 0) std::memcpy(puffer, text.data(), n); // an unknown id's empty view has no data pointer
    puffer[n] = '\0';
    return static_cast<std::int32_t>(n);
}
