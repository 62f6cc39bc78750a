// Fuzz target of the glyph cache reader: any bytes as a cache file. Nothing may crash or read
// astray (the sanitizers watch), and a file taken as good must keep every glyph inside its
// coverage. An odd first byte has the checksum made anew over the rest, so that the fuzzer also
// reaches the font behind it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "platform/schriftform.h"

namespace {

// The key of a real cache: the form, three names each ended by a NUL, then 88 bytes of sizes
// and file identities. A file shorter than that is read with the form alone as its key.
std::string_view Schluessel(const std::vector<std::uint8_t>& d) {
    const std::string_view text(reinterpret_cast<const char*>(d.data()), d.size());
    std::size_t p = kCacheForm.size();
    for (int nul = 0; nul < 3 && p != std::string_view::npos; ++nul) {
        p = text.find('\0', p);
        if (p != std::string_view::npos) ++p;
    }
    if (p == std::string_view::npos || p + 88 > d.size()) return kCacheForm;
    return text.substr(0, p + 88);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t laenge) {
    if (laenge == 0) return 0;
    std::vector<std::uint8_t> datei(daten + 1, daten + laenge);
    if (daten[0] % 2 == 1 && datei.size() >= 8) {
        const std::uint64_t summe = Pruefsumme(datei.data(), datei.size() - 8);
        std::memcpy(datei.data() + datei.size() - 8, &summe, 8);
    }
    Schrift schrift;
    if (CacheLesen(datei.data(), datei.size(), Schluessel(datei), schrift) != Cachezustand::Gut) {
        if (!schrift.deckung.empty()) std::abort(); // emptied unless good
        return 0;
    }
    for (const Glyphe& g : schrift.glyphen) {
        const std::size_t flaeche = std::size_t{g.breite} * g.hoehe;
        if (flaeche > 0 && g.versatz + flaeche > schrift.deckung.size()) std::abort();
    }
    // Drawing reads every coverage byte of a glyph: touch them, so the sanitizer sees any stray read.
    unsigned summe = 0;
    for (const Glyphe& g : schrift.glyphen)
        for (std::size_t i = 0; i < std::size_t{g.breite} * g.hoehe; ++i)
            summe += schrift.deckung[g.versatz + i];
    return static_cast<int>(summe & 0);
}
