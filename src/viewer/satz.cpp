// Typesetting: word wrap, the cutting of fixed lines, and the vertical spacing of blocks.
#include "satz.h"

#include "cp437.h"

namespace {

// The longest start of text that fits breite, but at least one character so a line always gets
// something.
std::size_t PasstBis(std::string_view text, int breite, const Zeichenbreiten& breiten) {
    int summe = 0;
    std::size_t n = 0;
    while (n < text.size()) {
        summe += breiten[static_cast<unsigned char>(text[n])];
        if (summe > breite && n > 0) break;
        ++n;
    }
    return n;
}

std::vector<std::string_view> Woerter(std::string_view text) {
    std::vector<std::string_view> woerter;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto anfang = text.find_first_not_of(' ', i);
        if (anfang == std::string_view::npos) break;
        auto ende = text.find(' ', anfang);
        if (ende == std::string_view::npos) ende = text.size();
        woerter.push_back(text.substr(anfang, ende - anfang));
        i = ende;
    }
    return woerter;
}

// Space above a block, by its kind and the kind of the block before it.
int Abstand(Blockart art, Blockart vorige, int zeilenhoehe) {
    switch (art) {
    case Blockart::Ueberschrift: return zeilenhoehe;
    case Blockart::Unterueberschrift: return zeilenhoehe * 2 / 3;
    case Blockart::Punkt: return vorige == Blockart::Punkt ? zeilenhoehe / 4 : zeilenhoehe / 2;
    case Blockart::Fest: return vorige == Blockart::Fest ? 0 : zeilenhoehe / 2;
    case Blockart::Absatz: break;
    }
    return zeilenhoehe / 2;
}

} // namespace

int ZeilenBreite(std::string_view text, const Zeichenbreiten& breiten) {
    int summe = 0;
    for (unsigned char c : text) summe += breiten[c];
    return summe;
}

std::vector<std::string> Zerteilen(std::string_view text, int breite, const Zeichenbreiten& breiten) {
    std::vector<std::string> zeilen;
    do {
        const auto n = PasstBis(text, breite, breiten);
        zeilen.emplace_back(text.substr(0, n));
        text.remove_prefix(n);
    } while (!text.empty());
    return zeilen;
}

std::vector<std::string> Umbrechen(std::string_view text, int breite, const Zeichenbreiten& breiten) {
    std::vector<std::string> zeilen;
    std::string zeile;
    int zeilenBreite = 0;
    const int blank = breiten[' '];
    for (auto wort : Woerter(text)) {
        const int wortBreite = ZeilenBreite(wort, breiten);
        if (!zeile.empty() && zeilenBreite + blank + wortBreite <= breite) {
            zeile += ' ';
            zeile += wort;
            zeilenBreite += blank + wortBreite;
            continue;
        }
        if (!zeile.empty()) zeilen.push_back(std::move(zeile));
        // A word too wide for a whole line is cut; its last piece starts the next line.
        auto stuecke = Zerteilen(wort, breite, breiten);
        zeile = std::move(stuecke.back());
        stuecke.pop_back();
        for (auto& stueck : stuecke) zeilen.push_back(std::move(stueck));
        zeilenBreite = ZeilenBreite(zeile, breiten);
    }
    if (!zeile.empty() || zeilen.empty()) zeilen.push_back(std::move(zeile));
    return zeilen;
}

Satz BuchSetzen(const Buch& buch, int breite, int zeilenhoehe, const Zeichenbreiten& breiten) {
    Satz satz;
    const int einzug = 2 * breiten['M'];
    int y = 0;
    Blockart vorige = Blockart::Absatz;
    for (const Block& block : buch.bloecke) {
        if (&block != &buch.bloecke.front()) y += Abstand(block.art, vorige, zeilenhoehe);
        vorige = block.art;
        const std::string text = Utf8ZuCp437(block.text);
        const int x = block.art == Blockart::Punkt ? einzug : 0;
        const auto zeilen = block.art == Blockart::Fest ? Zerteilen(text, breite, breiten)
                                                         : Umbrechen(text, breite - x, breiten);
        bool erste = true;
        for (const auto& zeile : zeilen) {
            satz.zeilen.push_back({block.art, zeile, x, y, erste});
            erste = false;
            y += zeilenhoehe;
        }
        if (block.art == Blockart::Ueberschrift) {
            y += kLinienAbstand;
            satz.linien.push_back(y);
            y += kLinienAbstand + 1;
        }
    }
    satz.hoehe = y;
    return satz;
}
