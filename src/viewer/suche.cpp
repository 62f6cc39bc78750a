// Searching the set book, block by block, without regard to the case of letters.
#include "viewer/suche.h"

#include <algorithm>
#include <string>

unsigned char KleinCp437(unsigned char zeichen) {
    if (zeichen >= 'A' && zeichen <= 'Z') return static_cast<unsigned char>(zeichen - 'A' + 'a');
    switch (zeichen) {
    case 0x80: return 0x87; // Ç
    case 0x8E: return 0x84; // Ä
    case 0x8F: return 0x86; // Å
    case 0x90: return 0x82; // É
    case 0x92: return 0x91; // Æ
    case 0x99: return 0x94; // Ö
    case 0x9A: return 0x81; // Ü
    case 0xA5: return 0xA4; // Ñ
    default: return zeichen;
    }
}

namespace {

std::string Klein(std::string_view text) {
    std::string klein(text);
    for (char& c : klein) c = static_cast<char>(KleinCp437(static_cast<unsigned char>(c)));
    return klein;
}

} // namespace

std::vector<Fundstelle> AllesFinden(const Satz& satz, std::string_view suche) {
    std::vector<Fundstelle> treffer;
    if (suche.empty()) return treffer;
    const std::string muster = Klein(suche);
    for (std::size_t b = 0; b < satz.bloecke.size(); ++b) {
        const std::string text = Klein(satz.bloecke[b].text);
        for (auto i = text.find(muster); i != std::string::npos; i = text.find(muster, i + muster.size()))
            treffer.push_back({b, i, i + muster.size()});
    }
    return treffer;
}

std::pair<std::size_t, std::size_t> TrefferIn(const std::vector<Fundstelle>& treffer, std::size_t block,
                                              std::size_t anfang, std::size_t ende) {
    // Hits do not overlap, so within a block both their starts and their ends ascend.
    const auto von = std::partition_point(treffer.begin(), treffer.end(), [&](const Fundstelle& f) {
        return f.block < block || (f.block == block && f.ende <= anfang);
    });
    const auto bis = std::partition_point(
        von, treffer.end(), [&](const Fundstelle& f) { return f.block == block && f.anfang < ende; });
    return {static_cast<std::size_t>(von - treffer.begin()), static_cast<std::size_t>(bis - treffer.begin())};
}
