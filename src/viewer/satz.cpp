// Typesetting: word wrap, the cutting of fixed lines, and the vertical spacing of blocks.
#include "viewer/satz.h"

#include "basis/cp437.h"

#include <algorithm>
#include <cstdint>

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

std::vector<Stueck> Woerter(std::string_view text) {
    std::vector<Stueck> woerter;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto anfang = text.find_first_not_of(' ', i);
        if (anfang == std::string_view::npos) break;
        auto ende = text.find(' ', anfang);
        if (ende == std::string_view::npos) ende = text.size();
        woerter.push_back({anfang, ende});
        i = ende;
    }
    return woerter;
}

// Zerteilen as pieces of the text from versatz on.
std::vector<Stueck> ZerteilStuecke(std::string_view text, std::size_t versatz, int breite,
                                   const Zeichenbreiten& breiten) {
    std::vector<Stueck> stuecke;
    do {
        const auto n = PasstBis(text, breite, breiten);
        stuecke.push_back({versatz, versatz + n});
        text.remove_prefix(n);
        versatz += n;
    } while (!text.empty());
    return stuecke;
}

std::string_view Teil(std::string_view text, Stueck s) { return text.substr(s.anfang, s.ende - s.anfang); }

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
    for (Stueck s : ZerteilStuecke(text, 0, breite, breiten)) zeilen.emplace_back(Teil(text, s));
    return zeilen;
}

std::string Verdichtet(std::string_view text, std::vector<std::size_t>* stellen) {
    std::string aus;
    aus.reserve(text.size());
    if (stellen) stellen->assign(text.size(), 0);
    std::size_t blanks = 0; // the run of blanks just passed, not yet written
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == ' ') {
            ++blanks;
            continue;
        }
        if (blanks > 0) {
            // The run's first blank becomes the one kept between words; the others, and a run at
            // the start, stand where the next word begins.
            const bool zwischen = !aus.empty();
            if (zwischen) aus += ' ';
            if (stellen)
                for (std::size_t k = i - blanks; k < i; ++k)
                    (*stellen)[k] = zwischen && k == i - blanks ? aus.size() - 1 : aus.size();
            blanks = 0;
        }
        if (stellen) (*stellen)[i] = aus.size();
        aus += text[i];
    }
    if (stellen)
        for (std::size_t k = text.size() - blanks; k < text.size(); ++k) (*stellen)[k] = aus.size();
    return aus;
}

std::vector<Stueck> UmbruchStuecke(std::string_view text, int breite, const Zeichenbreiten& breiten) {
    std::vector<Stueck> zeilen;
    Stueck zeile;
    bool offen = false; // zeile holds a line begun
    int zeilenBreite = 0;
    const int blank = breiten[' '];
    for (Stueck wort : Woerter(text)) {
        const int wortBreite = ZeilenBreite(Teil(text, wort), breiten);
        if (offen && zeilenBreite + blank + wortBreite <= breite) {
            zeile.ende = wort.ende;
            zeilenBreite += blank + wortBreite;
            continue;
        }
        if (offen) zeilen.push_back(zeile);
        // A word too wide for a whole line is cut; its last piece starts the next line.
        auto stuecke = ZerteilStuecke(Teil(text, wort), wort.anfang, breite, breiten);
        zeile = stuecke.back();
        stuecke.pop_back();
        zeilen.insert(zeilen.end(), stuecke.begin(), stuecke.end());
        zeilenBreite = ZeilenBreite(Teil(text, zeile), breiten);
        offen = true;
    }
    if (offen || zeilen.empty()) zeilen.push_back(zeile);
    return zeilen;
}

std::vector<std::string> Umbrechen(std::string_view text, int breite, const Zeichenbreiten& breiten) {
    const std::string dicht = Verdichtet(text);
    std::vector<std::string> zeilen;
    for (Stueck s : UmbruchStuecke(dicht, breite, breiten)) zeilen.emplace_back(Teil(dicht, s));
    return zeilen;
}

namespace {

// The block's text as set, with its links moved to the characters that remain.
Satzblock Vorbereitet(const Block& block) {
    Satzblock satzblock;
    const std::string text = Utf8ZuCp437(block.text);
    if (block.art == Blockart::Fest) {
        satzblock.text = text;
        satzblock.verweise = block.verweise;
        return satzblock;
    }
    std::vector<std::size_t> stellen;
    satzblock.text = Verdichtet(text, &stellen);
    const auto neu = [&](std::size_t i) { return i < stellen.size() ? stellen[i] : satzblock.text.size(); };
    for (const Verweis& v : block.verweise)
        if (neu(v.anfang) < neu(v.ende)) satzblock.verweise.push_back({neu(v.anfang), neu(v.ende), v.ziel});
    return satzblock;
}

} // namespace

Satz BuchSetzen(const Buch& buch, int breite, int zeilenhoehe, const Zeichenbreiten& breiten) {
    Satz satz;
    satz.zeilenhoehe = zeilenhoehe;
    satz.bloecke.reserve(buch.bloecke.size());
    const int einzug = 2 * breiten['M'];
    int y = 0;
    Blockart vorige = Blockart::Absatz;
    for (const Block& block : buch.bloecke) {
        if (&block != &buch.bloecke.front()) y += Abstand(block.art, vorige, zeilenhoehe);
        vorige = block.art;
        Satzblock satzblock = Vorbereitet(block);
        const int x = block.art == Blockart::Punkt ? einzug : 0;
        const auto zeilen = block.art == Blockart::Fest ? ZerteilStuecke(satzblock.text, 0, breite, breiten)
                                                        : UmbruchStuecke(satzblock.text, breite - x, breiten);
        satzblock.oben = y;
        satzblock.ersteZeile = satz.zeilen.size();
        satzblock.zeilen = zeilen.size();
        bool erste = true;
        for (Stueck zeile : zeilen) {
            satz.zeilen.push_back({block.art, std::string(Teil(satzblock.text, zeile)), x, y, erste,
                                   satz.bloecke.size(), zeile.anfang});
            erste = false;
            y += zeilenhoehe;
        }
        satzblock.unten = y;
        satz.bloecke.push_back(std::move(satzblock));
        if (block.art == Blockart::Ueberschrift) {
            y += kLinienAbstand;
            satz.linien.push_back(y);
            y += kLinienAbstand + 1;
        }
    }
    satz.hoehe = y;
    return satz;
}

namespace {

constexpr std::int64_t kMillion = 1000000;

// The rows from the top of block i to the top of the next block (or the end of the book).
std::int64_t Spanne(const Satz& satz, std::size_t i) {
    const int ende = i + 1 < satz.bloecke.size() ? satz.bloecke[i + 1].oben : satz.hoehe;
    return std::max(1, ende - satz.bloecke[i].oben);
}

} // namespace

Lesestelle StelleBei(const Satz& satz, int versatz) {
    if (satz.bloecke.empty()) return {};
    // The last block that starts at or above the row.
    const auto nach = std::upper_bound(satz.bloecke.begin(), satz.bloecke.end(), versatz,
                                       [](int y, const Satzblock& b) { return y < b.oben; });
    const std::size_t i =
        nach == satz.bloecke.begin() ? 0 : static_cast<std::size_t>(nach - satz.bloecke.begin()) - 1;
    const std::int64_t innen = std::clamp<std::int64_t>(versatz - satz.bloecke[i].oben, 0, Spanne(satz, i));
    return {i, static_cast<int>(std::min(kMillion - 1, innen * kMillion / Spanne(satz, i)))};
}

int VersatzFuer(const Satz& satz, Lesestelle stelle) {
    if (satz.bloecke.empty()) return 0;
    const std::size_t i = std::min(stelle.block, satz.bloecke.size() - 1);
    // Rounded up, so a place taken from an offset gives that offset back; never into the next block.
    const std::int64_t spanne = Spanne(satz, i);
    const std::int64_t innen = std::min(spanne - 1, (stelle.anteil * spanne + kMillion - 1) / kMillion);
    return satz.bloecke[i].oben + static_cast<int>(innen);
}

std::size_t ErsteZeileAb(const Satz& satz, int y) {
    const auto it = std::partition_point(satz.zeilen.begin(), satz.zeilen.end(),
                                         [&](const Satzzeile& z) { return z.oben + satz.zeilenhoehe <= y; });
    return static_cast<std::size_t>(it - satz.zeilen.begin());
}
