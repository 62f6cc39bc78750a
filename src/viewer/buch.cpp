// Reading the book format: lines to headings, paragraphs, list items and fixed lines.
#include "buch.h"

#include "cp437.h"

namespace {

std::string_view Getrimmt(std::string_view text) {
    const auto anfang = text.find_first_not_of(' ');
    if (anfang == std::string_view::npos) return {};
    const auto ende = text.find_last_not_of(' ');
    return text.substr(anfang, ende - anfang + 1);
}

bool Beginnt(std::string_view text, std::string_view anfang) {
    return text.substr(0, anfang.size()) == anfang;
}

std::string ZeilenFehler(std::size_t nummer, std::string_view text) {
    return "line " + std::to_string(nummer) + ": " + std::string(text);
}

// Control characters other than the tab make a file binary, not text.
bool HatSteuerzeichen(std::string_view zeile) {
    for (unsigned char c : zeile)
        if ((c < 0x20 && c != '\t') || c == 0x7F) return true;
    return false;
}

class Leser {
public:
    explicit Leser(Buch& buch) : buch_(buch) {}

    // One line without its line end; false with fehler set if it is not part of a book.
    bool Zeile(std::size_t nummer, std::string zeile, std::string& fehler) {
        if (HatSteuerzeichen(zeile) || !Utf8Gueltig(zeile)) {
            fehler = ZeilenFehler(nummer, "not UTF-8 text (the file may be binary)");
            return false;
        }
        for (char& c : zeile)
            if (c == '\t') c = ' ';
        if (Beginnt(zeile, "#")) return true;
        if (Beginnt(zeile, "@")) return Anweisung(nummer, zeile, fehler);
        if (Beginnt(zeile, "=")) return Ueberschrift(nummer, zeile, fehler);
        if (Beginnt(zeile, "|")) {
            Neu(Blockart::Fest, zeile.substr(1));
            return true;
        }
        if (Beginnt(zeile, "- ")) {
            Neu(Blockart::Punkt, Getrimmt(std::string_view(zeile).substr(2)));
            offen_ = true;
            return true;
        }
        Text(Getrimmt(zeile));
        return true;
    }

    bool Ende(std::string& fehler) {
        if (!titelGesehen_) {
            fehler = "no title (a line \"@titel TEXT\")";
            return false;
        }
        return true;
    }

private:
    bool Anweisung(std::size_t nummer, std::string_view zeile, std::string& fehler) {
        const auto name = zeile.substr(0, zeile.find(' '));
        if (name != "@titel") {
            fehler = ZeilenFehler(nummer, "unknown directive " + std::string(name));
            return false;
        }
        if (titelGesehen_) {
            fehler = ZeilenFehler(nummer, "a second title");
            return false;
        }
        buch_.titel = Getrimmt(zeile.substr(name.size()));
        if (buch_.titel.empty()) {
            fehler = ZeilenFehler(nummer, "the title is empty");
            return false;
        }
        titelGesehen_ = true;
        offen_ = false;
        return true;
    }

    bool Ueberschrift(std::size_t nummer, std::string_view zeile, std::string& fehler) {
        const auto stufe = zeile.find_first_not_of('=');
        const auto gleich = stufe == std::string_view::npos ? zeile.size() : stufe;
        if (gleich > 2) {
            fehler = ZeilenFehler(nummer, "a heading has one or two '='");
            return false;
        }
        Neu(gleich == 1 ? Blockart::Ueberschrift : Blockart::Unterueberschrift,
            Getrimmt(zeile.substr(gleich)));
        return true;
    }

    // Body text continues the open paragraph or list item; an empty line closes it.
    void Text(std::string_view text) {
        if (text.empty()) {
            offen_ = false;
            return;
        }
        if (offen_) {
            buch_.bloecke.back().text += ' ';
            buch_.bloecke.back().text += text;
            return;
        }
        Neu(Blockart::Absatz, text);
        offen_ = true;
    }

    void Neu(Blockart art, std::string_view text) {
        buch_.bloecke.push_back({art, std::string(text)});
        offen_ = false;
    }

    Buch& buch_;
    bool titelGesehen_ = false;
    bool offen_ = false; // the last block is a paragraph or list item that a text line continues
};

} // namespace

bool BuchLesen(std::string_view inhalt, Buch& buch, std::string& fehler) {
    buch = {};
    if (inhalt.size() > kBuchHoechstgroesse) {
        fehler = "larger than " + std::to_string(kBuchHoechstgroesse / 1024) + " KiB, not a book";
        return false;
    }
    if (inhalt.empty()) {
        fehler = "the file is empty";
        return false;
    }
    Leser leser(buch);
    std::size_t nummer = 0;
    std::size_t anfang = 0;
    while (anfang < inhalt.size()) {
        auto ende = inhalt.find('\n', anfang);
        if (ende == std::string_view::npos) ende = inhalt.size();
        auto zeile = inhalt.substr(anfang, ende - anfang);
        if (!zeile.empty() && zeile.back() == '\r') zeile.remove_suffix(1);
        if (!leser.Zeile(++nummer, std::string(zeile), fehler)) {
            buch = {};
            return false;
        }
        anfang = ende + 1;
    }
    if (!leser.Ende(fehler)) {
        buch = {};
        return false;
    }
    return true;
}
