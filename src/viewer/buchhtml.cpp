// The book as an HTML page: the viewer's blocks as HTML elements, in the viewer's colours.
#include "viewer/buchhtml.h"

#include <algorithm>
#include <vector>

namespace {

// The viewer's look: a pale grey window with bevelled edges, a white page sunk into it, headings
// in dark blue over a rule, links in blue, one fixed-width font.
constexpr std::string_view kStil = R"(
html { background: #ccc; color: #000; }
body { margin: 0; padding: 12px; font: 15px/1.5 "DejaVu Sans Mono", "Liberation Mono", monospace; }
.fenster { max-width: 84ch; margin: 0 auto; background: #ccc; border: 1px solid;
  border-color: #fff #000 #000 #fff; box-shadow: inset -1px -1px #808080; padding: 6px; }
h1 { font-size: 1em; margin: 2px 4px 8px; }
main { background: #fff; border: 1px solid; border-color: #808080 #fff #fff #808080;
  padding: 4px 16px 16px; overflow-wrap: break-word; }
h2, h3 { color: #000080; font-size: 1em; }
h2 { margin: 1.2em 0 0.5em; padding-bottom: 3px; border-bottom: 1px solid #000080; }
h3 { margin: 1em 0 0.3em; }
p { margin: 0.5em 0; }
ul { margin: 0.5em 0; padding-left: 2ch; list-style: square; }
li { margin: 0.25em 0; }
li::marker { color: #000080; }
pre { font: inherit; margin: 0.5em 0; overflow-x: auto; }
a { color: #00f; }
)";

// Where each character of a UTF-8 text begins, and its end: the byte of character k is at[k].
std::vector<std::size_t> ZeichenAnfaenge(std::string_view text) {
    std::vector<std::size_t> anfaenge;
    for (std::size_t i = 0; i < text.size(); ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) anfaenge.push_back(i);
    anfaenge.push_back(text.size());
    return anfaenge;
}

bool IstUeberschrift(Blockart art) {
    return art == Blockart::Ueberschrift || art == Blockart::Unterueberschrift;
}

bool IstSprachzeichen(char c) { return c >= 'a' && c <= 'z'; }

class Seite {
public:
    explicit Seite(const Buch& buch) : buch_(buch), ziel_(buch.bloecke.size(), false) {
        for (const Block& block : buch.bloecke)
            for (const Verweis& v : block.verweise)
                if (v.ziel < ziel_.size()) ziel_[v.ziel] = true;
    }

    std::string Machen(std::string_view sprache) {
        aus_ += "<!DOCTYPE html>\n<html lang=\"" + HtmlMaskiert(sprache) +
                "\">\n<head>\n<meta charset=\"utf-8\">\n";
        aus_ += "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n";
        aus_ += "<title>" + HtmlMaskiert(buch_.titel) + "</title>\n<style>";
        aus_ += kStil;
        aus_ += "</style>\n</head>\n<body>\n<div class=\"fenster\">\n";
        aus_ += "<h1>" + HtmlMaskiert(buch_.titel) + "</h1>\n<main>\n";
        if (!HatInhalt(buch_)) Kapitelliste();
        for (std::size_t i = 0; i < buch_.bloecke.size(); ++i) BlockSchreiben(i);
        Schliessen(Blockart::Absatz);
        aus_ += "</main>\n</div>\n</body>\n</html>\n";
        return std::move(aus_);
    }

private:
    // A list of the chapters for a book that lacks its contents.
    void Kapitelliste() {
        std::string liste;
        for (std::size_t i = 0; i < buch_.bloecke.size(); ++i)
            if (buch_.bloecke[i].art == Blockart::Ueberschrift)
                liste += "<li><a href=\"#" + HtmlMaskiert(Anker(buch_, i)) + "\">" +
                         HtmlMaskiert(buch_.bloecke[i].text) + "</a></li>\n";
        if (!liste.empty()) aus_ += "<nav>\n<ul>\n" + liste + "</ul>\n</nav>\n";
    }

    // The id of a block that a heading is, or that a link leads to; "" for the rest.
    std::string Id(std::size_t i) const {
        if (!IstUeberschrift(buch_.bloecke[i].art) && !ziel_[i]) return {};
        return " id=\"" + HtmlMaskiert(Anker(buch_, i)) + "\"";
    }

    // Runs of list items and of fixed lines are one list and one preformatted text.
    void Schliessen(Blockart naechste) {
        if (offen_ == naechste) return;
        if (offen_ == Blockart::Punkt) aus_ += "</ul>\n";
        if (offen_ == Blockart::Fest) aus_ += "</pre>\n";
        if (naechste == Blockart::Punkt) aus_ += "<ul>\n";
        // A line end right after <pre> is dropped by the browser: this one, not a first empty line.
        if (naechste == Blockart::Fest) aus_ += "<pre>\n";
        offen_ = naechste;
    }

    void BlockSchreiben(std::size_t i) {
        const Block& block = buch_.bloecke[i];
        Schliessen(block.art);
        const std::string id = Id(i);
        switch (block.art) {
        case Blockart::Ueberschrift: aus_ += "<h2" + id + ">" + Verlinkt(block) + "</h2>\n"; break;
        case Blockart::Unterueberschrift: aus_ += "<h3" + id + ">" + Verlinkt(block) + "</h3>\n"; break;
        case Blockart::Absatz: aus_ += "<p" + id + ">" + Verlinkt(block) + "</p>\n"; break;
        case Blockart::Punkt: aus_ += "<li" + id + ">" + Verlinkt(block) + "</li>\n"; break;
        case Blockart::Fest:
            // The line ends belong to the preformatted text; a link's target gets a span to hold its id.
            aus_ += id.empty() ? Verlinkt(block) : "<span" + id + ">" + Verlinkt(block) + "</span>";
            aus_ += '\n';
            break;
        }
    }

    // The block's text, masked, with its links; a link to no block stays plain text.
    std::string Verlinkt(const Block& block) const {
        const auto anfaenge = ZeichenAnfaenge(block.text);
        const std::size_t zeichen = anfaenge.size() - 1;
        const auto teil = [&](std::size_t von, std::size_t bis) {
            return HtmlMaskiert(
                std::string_view(block.text).substr(anfaenge[von], anfaenge[bis] - anfaenge[von]));
        };
        std::vector<Verweis> verweise = block.verweise;
        std::sort(verweise.begin(), verweise.end(),
                  [](const Verweis& a, const Verweis& b) { return a.anfang < b.anfang; });
        std::string text;
        std::size_t bisher = 0;
        for (const Verweis& v : verweise) {
            if (v.anfang < bisher || v.anfang >= v.ende || v.ende > zeichen || v.ziel >= buch_.bloecke.size())
                continue;
            text += teil(bisher, v.anfang);
            text +=
                "<a href=\"#" + HtmlMaskiert(Anker(buch_, v.ziel)) + "\">" + teil(v.anfang, v.ende) + "</a>";
            bisher = v.ende;
        }
        return text + teil(bisher, zeichen);
    }

    const Buch& buch_;
    std::vector<bool> ziel_;            // per block: a link leads to it
    Blockart offen_ = Blockart::Absatz; // the last block's kind: Punkt and Fest hold a list or pre open
    std::string aus_;
};

} // namespace

std::string BuchSprache(std::string_view pfad) {
    const auto schraeg = pfad.rfind('/');
    std::string_view name = schraeg == std::string_view::npos ? pfad : pfad.substr(schraeg + 1);
    const auto endung = name.rfind('.');
    if (endung == std::string_view::npos || endung == 0) return "de";
    name = name.substr(0, endung);
    const auto punkt = name.rfind('.');
    if (punkt == std::string_view::npos || punkt == 0) return "de";
    const std::string_view sprache = name.substr(punkt + 1);
    const bool passt = (sprache.size() == 2 || sprache.size() == 3) &&
                       std::all_of(sprache.begin(), sprache.end(), IstSprachzeichen);
    return passt ? std::string(sprache) : "de";
}

std::string HtmlMaskiert(std::string_view text) {
    std::string aus;
    aus.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&': aus += "&amp;"; break;
        case '<': aus += "&lt;"; break;
        case '>': aus += "&gt;"; break;
        case '"': aus += "&quot;"; break;
        case '\'': aus += "&#39;"; break;
        default: aus += c;
        }
    }
    return aus;
}

std::string Anker(const Buch& buch, std::size_t i) {
    if (i < buch.bloecke.size() && !buch.bloecke[i].name.empty()) return buch.bloecke[i].name;
    return "block." + std::to_string(i);
}

std::string BuchAlsHtml(const Buch& buch, std::string_view sprache) { return Seite(buch).Machen(sprache); }
