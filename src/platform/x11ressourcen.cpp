// The X resource manager's matching of a resource name against a database's entries.
#include "platform/x11ressourcen.h"

#include <vector>

namespace {

// One component of an entry and the binding before it: tight ('.') or loose ('*').
struct Glied {
    std::string_view name;
    bool lose = false;
};

// How an entry matched one level of the name, better matches greater: by the component itself,
// by '?', or passed over by a loose binding; then a tight binding before a loose one.
using Rang = std::vector<int>;

std::vector<std::string_view> Teile(std::string_view name) {
    std::vector<std::string_view> teile;
    std::size_t anfang = 0;
    for (std::size_t i = 0; i <= name.size(); ++i)
        if (i == name.size() || name[i] == '.') {
            teile.push_back(name.substr(anfang, i - anfang));
            anfang = i + 1;
        }
    return teile;
}

// The components of an entry's name pattern. A run of bindings is loose if it holds a '*'. None
// when the pattern ends in a binding or in '?', which the X resource manager refuses.
std::vector<Glied> Glieder(std::string_view muster) {
    std::vector<Glied> glieder;
    bool lose = false;
    std::size_t i = 0;
    while (i < muster.size()) {
        if (muster[i] == '.' || muster[i] == '*') {
            lose = lose || muster[i] == '*';
            ++i;
            continue;
        }
        const std::size_t anfang = i;
        while (i < muster.size() && muster[i] != '.' && muster[i] != '*') ++i;
        glieder.push_back({muster.substr(anfang, i - anfang), lose});
        lose = false;
    }
    if (lose || glieder.empty() || glieder.back().name == "?") return {};
    return glieder;
}

// The best rank with which glieder[g..] match teile[t..]; false when they do not.
bool Passen(const std::vector<Glied>& glieder, std::size_t g, const std::vector<std::string_view>& teile,
            std::size_t t, Rang& rang) {
    if (g == glieder.size()) return t == teile.size();
    if (t == teile.size()) return false;
    bool gefunden = false;
    Rang bester;
    const Glied& glied = glieder[g];
    if (glied.name == teile[t] || glied.name == "?") {
        Rang weiter;
        if (Passen(glieder, g + 1, teile, t + 1, weiter)) {
            bester = {glied.name == "?" ? 2 : 3, glied.lose ? 0 : 1};
            bester.insert(bester.end(), weiter.begin(), weiter.end());
            gefunden = true;
        }
    }
    if (glied.lose) {
        // The level passed over; the binding stays loose for the next.
        Rang weiter;
        if (Passen(glieder, g, teile, t + 1, weiter)) {
            Rang uebersprungen{1, 0};
            uebersprungen.insert(uebersprungen.end(), weiter.begin(), weiter.end());
            if (!gefunden || uebersprungen > bester) bester = uebersprungen;
            gefunden = true;
        }
    }
    if (gefunden) rang = bester;
    return gefunden;
}

// The name pattern without the blanks the resource manager ignores inside it.
std::string OhneLeerzeichen(std::string_view text) {
    std::string ohne;
    for (char c : text)
        if (c != ' ' && c != '\t') ohne += c;
    return ohne;
}

// A value with its escapes resolved: a backslash before n, before three octal digits, and
// before any other character (itself).
std::string Wert(std::string_view roh) {
    while (!roh.empty() && (roh.front() == ' ' || roh.front() == '\t')) roh.remove_prefix(1);
    std::string wert;
    for (std::size_t i = 0; i < roh.size(); ++i) {
        if (roh[i] != '\\' || i + 1 == roh.size()) {
            wert += roh[i];
            continue;
        }
        const auto oktal = [&](std::size_t k) { return k < roh.size() && roh[k] >= '0' && roh[k] <= '7'; };
        if (roh[i + 1] == 'n') {
            wert += '\n';
            ++i;
        } else if (oktal(i + 1) && oktal(i + 2) && oktal(i + 3)) {
            wert += static_cast<char>((roh[i + 1] - '0') * 64 + (roh[i + 2] - '0') * 8 + (roh[i + 3] - '0'));
            i += 3;
        } else {
            wert += roh[++i];
        }
    }
    return wert;
}

// A comment: '!' first after the blanks.
bool Kommentar(std::string_view zeile) {
    const std::size_t erstes = zeile.find_first_not_of(" \t");
    return erstes != std::string_view::npos && zeile[erstes] == '!';
}

// The database's lines, a backslash at a line's end joining it with the next (not a comment's).
std::vector<std::string> Zeilen(std::string_view datenbank) {
    std::vector<std::string> zeilen(1);
    for (std::size_t i = 0; i < datenbank.size(); ++i) {
        if (datenbank[i] == '\\' && i + 1 < datenbank.size() && datenbank[i + 1] == '\n' &&
            !Kommentar(zeilen.back())) {
            ++i;
        } else if (datenbank[i] == '\n') {
            zeilen.emplace_back();
        } else {
            zeilen.back() += datenbank[i];
        }
    }
    return zeilen;
}

} // namespace

std::optional<std::string> RessourceSuchen(std::string_view datenbank, std::string_view name) {
    const std::vector<std::string_view> teile = Teile(name);
    std::optional<std::string> wert;
    Rang besterRang;
    for (const std::string& zeile : Zeilen(datenbank)) {
        const std::size_t doppelpunkt = zeile.find(':');
        if (doppelpunkt == std::string::npos) continue;
        const std::string muster = OhneLeerzeichen(std::string_view(zeile).substr(0, doppelpunkt));
        if (muster.empty() || Kommentar(zeile) || muster[0] == '#') continue;
        const std::vector<Glied> glieder = Glieder(muster);
        Rang rang;
        if (glieder.empty() || !Passen(glieder, 0, teile, 0, rang)) continue;
        // Of two entries that match alike, the later one: xrdb -merge puts the newer last.
        if (wert && rang < besterRang) continue;
        wert = Wert(std::string_view(zeile).substr(doppelpunkt + 1));
        besterRang = rang;
    }
    return wert;
}
