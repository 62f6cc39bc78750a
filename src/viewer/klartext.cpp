// The book as plain text: the window's typesetting with one column per character.
#include "viewer/klartext.h"

#include "basis/cp437.h"
#include "viewer/satz.h"

namespace {

// Sets a book as text by converting it to code page 437, where one byte is one column, wrapping it
// with all widths at 1, and turning each finished line back into UTF-8.
Zeichenbreiten JeZeichenEins() {
    Zeichenbreiten breiten;
    breiten.fill(1);
    return breiten;
}

void Unterstrichen(std::string& aus, const std::string& zeile, char strich) {
    aus += Cp437ZuUtf8(zeile) + '\n';
    // The length is taken before the conversion to UTF-8: "Über" gets four strokes, though it has
    // five bytes in UTF-8.
    aus += std::string(zeile.size(), strich) + '\n';
}

bool Zusammen(Blockart art, Blockart vorige) {
    return art == vorige && (art == Blockart::Punkt || art == Blockart::Fest);
}

} // namespace

std::string BuchAlsText(const Buch& buch, int spalten) {
    const Zeichenbreiten breiten = JeZeichenEins();
    std::string aus;
    for (const auto& zeile : Umbrechen(Utf8ZuCp437(buch.titel), spalten, breiten))
        Unterstrichen(aus, zeile, '=');
    // Zusammen never joins headings, so this start value puts a blank line after the title
    // whatever block comes first.
    Blockart vorige = Blockart::Ueberschrift;
    for (const Block& block : buch.bloecke) {
        if (!Zusammen(block.art, vorige)) aus += '\n';
        vorige = block.art;
        const std::string text = Utf8ZuCp437(block.text);
        switch (block.art) {
        case Blockart::Ueberschrift:
            for (const auto& zeile : Umbrechen(text, spalten, breiten)) Unterstrichen(aus, zeile, '-');
            break;
        case Blockart::Fest: aus += Cp437ZuUtf8(text) + '\n'; break;
        case Blockart::Punkt: {
            const char* marke = "  - ";
            // Four columns go to the mark: of 78, the text gets 74.
            for (const auto& zeile : Umbrechen(text, spalten - 4, breiten)) {
                aus += marke + Cp437ZuUtf8(zeile) + '\n';
                // Later lines of the item get blanks as wide as the mark, so the text stays
                // aligned.
                marke = "    ";
            }
            break;
        }
        case Blockart::Unterueberschrift:
        case Blockart::Absatz:
            for (const auto& zeile : Umbrechen(text, spalten, breiten)) aus += Cp437ZuUtf8(zeile) + '\n';
            break;
        }
    }
    return aus;
}
