// Reading the book format: lines to headings, paragraphs, list items and fixed lines; links.
#include "viewer/buch.h"

#include "basis/cp437.h"
#include "basis/meldung.h"
#include "basis/uebersetzung.h"
#include "viewer/ersatz.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>

namespace {

bool Beginnt(std::string_view text, std::string_view anfang) {
    return text.substr(0, anfang.size()) == anfang;
}

std::string ZeilenFehler(std::size_t nummer, std::string_view text) {
    return Einsetzen(Uebersetzt("line %zu: %s"), nummer, std::string(text).c_str());
}

// The number of characters of a UTF-8 text: every byte but the continuation bytes.
std::size_t Zeichenzahl(std::string_view text) {
    return static_cast<std::size_t>(std::count_if(
        text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

bool IstNamenszeichen(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

bool IstName(std::string_view name) {
    return !name.empty() && std::all_of(name.begin(), name.end(), IstNamenszeichen);
}

// A link as the line writes it, before its name is known to lead anywhere.
struct Rohverweis {
    std::size_t block;
    std::size_t anfang, ende; // characters of the block's text
    std::string name;
    std::size_t zeile;
};

// Takes the links [TEXT](#NAME) out of a line: text receives the line as shown, links the places
// of the link texts, counted from versatz characters. Returns the characters of text afterwards.
std::size_t VerweiseHerausnehmen(std::string_view zeile, std::size_t versatz, std::string& text,
                                 std::vector<Rohverweis>& verweise, std::size_t block, std::size_t nummer) {
    std::size_t zeichen = versatz;
    while (!zeile.empty()) {
        const auto auf = zeile.find('[');
        const std::string_view davor = zeile.substr(0, auf);
        text += davor;
        zeichen += Zeichenzahl(davor);
        if (auf == std::string_view::npos) return zeichen;
        zeile.remove_prefix(auf);
        const auto zu = zeile.find_first_of("[]", 1);
        const bool verweis =
            zu != std::string_view::npos && zeile[zu] == ']' && zu > 1 && zeile.substr(zu, 3) == "](#";
        const auto ende = verweis ? zeile.find(')', zu) : std::string_view::npos;
        const std::string_view name =
            ende == std::string_view::npos ? std::string_view{} : zeile.substr(zu + 3, ende - zu - 3);
        if (!verweis || !IstName(name)) {
            text += '[';
            ++zeichen;
            zeile.remove_prefix(1);
            continue;
        }
        const std::string_view sichtbar = zeile.substr(1, zu - 1);
        text += sichtbar;
        verweise.push_back({block, zeichen, zeichen + Zeichenzahl(sichtbar), std::string(name), nummer});
        zeichen += Zeichenzahl(sichtbar);
        zeile.remove_prefix(ende + 1);
    }
    return zeichen;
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
            fehler = ZeilenFehler(nummer, Uebersetzt("not UTF-8 text (the file may be binary)"));
            return false;
        }
        for (char& c : zeile)
            if (c == '\t') c = ' ';
        if (std::any_of(zeile.begin(), zeile.end(), [](char c) { return (c & 0x80) != 0; }))
            zeile = Cp437Tauglich(zeile, fehlend_);
        if (Beginnt(zeile, "#")) return true;
        if (Beginnt(zeile, "@")) return Anweisung(nummer, zeile, fehler);
        if (Beginnt(zeile, "=")) return Ueberschrift(nummer, zeile, fehler);
        if (Beginnt(zeile, "|")) {
            Neu(Blockart::Fest, zeile.substr(1));
            return true;
        }
        if (Beginnt(zeile, "- ")) {
            Neu(Blockart::Punkt, "");
            Verlinkt(nummer, Getrimmt(std::string_view(zeile).substr(2)), 0);
            offen_ = true;
            return true;
        }
        Text(nummer, Getrimmt(zeile));
        return true;
    }

    bool Ende(std::string& fehler) {
        if (!titelGesehen_) {
            fehler = Uebersetzt("no title (a line \"@titel TEXT\")");
            return false;
        }
        InhaltEinfuegen();
        VerweiseAufloesen();
        if (fehlend_ > 0)
            buch_.warnungen.push_back(
                Einsetzen(UebersetztMehrzahl("%zu character outside code page 437 cannot be shown and "
                                             "appears as \"?\"",
                                             "%zu characters outside code page 437 cannot be shown and "
                                             "appear as \"?\"",
                                             fehlend_),
                          fehlend_));
        return true;
    }

private:
    bool Anweisung(std::size_t nummer, std::string_view zeile, std::string& fehler) {
        const auto name = zeile.substr(0, zeile.find(' '));
        if (name == "@inhalt") return Inhalt(nummer, Getrimmt(zeile.substr(name.size())), fehler);
        if (name != "@titel") {
            fehler = ZeilenFehler(nummer,
                                  Einsetzen(Uebersetzt("unknown directive %s"), std::string(name).c_str()));
            return false;
        }
        if (titelGesehen_) {
            fehler = ZeilenFehler(nummer, Uebersetzt("a second title"));
            return false;
        }
        buch_.titel = Getrimmt(zeile.substr(name.size()));
        if (buch_.titel.empty()) {
            fehler = ZeilenFehler(nummer, Uebersetzt("the title is empty"));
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
            fehler = ZeilenFehler(nummer, Uebersetzt("a heading has one or two \"=\""));
            return false;
        }
        BenannteUeberschrift(nummer, gleich == 1 ? Blockart::Ueberschrift : Blockart::Unterueberschrift,
                             Getrimmt(zeile.substr(gleich)));
        return true;
    }

    // A heading; a trailing {#NAME} names it for links.
    void BenannteUeberschrift(std::size_t nummer, Blockart art, std::string_view text) {
        std::string name;
        if (const auto marke = text.rfind("{#"); marke != std::string_view::npos && text.ends_with('}') &&
                                                 IstName(text.substr(marke + 2, text.size() - marke - 3))) {
            name = text.substr(marke + 2, text.size() - marke - 3);
            text = Getrimmt(text.substr(0, marke));
        }
        Neu(art, text);
        if (!name.empty()) Benennen(nummer, name);
    }

    bool Inhalt(std::size_t nummer, std::string_view text, std::string& fehler) {
        if (inhalt_) {
            fehler = ZeilenFehler(nummer, Uebersetzt("a second contents"));
            return false;
        }
        BenannteUeberschrift(nummer, Blockart::Ueberschrift, text);
        inhalt_ = buch_.bloecke.size();
        buch_.mitInhalt = true;
        return true;
    }

    void Benennen(std::size_t nummer, const std::string& name) {
        if (!namen_.emplace(name, buch_.bloecke.size() - 1).second) {
            Warnen(nummer, Einsetzen(Uebersetzt("the name #%s is given twice; links lead to the first"),
                                     Gekuerzt(name).c_str()));
            return;
        }
        buch_.bloecke.back().name = name;
    }

    void Warnen(std::size_t nummer, std::string_view text) {
        buch_.warnungen.push_back(ZeilenFehler(nummer, text));
    }

    // Body text continues the open paragraph or list item; an empty line closes it.
    void Text(std::size_t nummer, std::string_view text) {
        if (text.empty()) {
            offen_ = false;
            return;
        }
        if (offen_) {
            buch_.bloecke.back().text += ' ';
            Verlinkt(nummer, text, zeichen_ + 1);
            return;
        }
        Neu(Blockart::Absatz, "");
        Verlinkt(nummer, text, 0);
        offen_ = true;
    }

    // Appends text with its links to the last block, whose text has versatz characters. The count
    // is kept, not taken again: a paragraph of many lines is read in linear time.
    void Verlinkt(std::size_t nummer, std::string_view text, std::size_t versatz) {
        zeichen_ = VerweiseHerausnehmen(text, versatz, buch_.bloecke.back().text, verweise_,
                                        buch_.bloecke.size() - 1, nummer);
    }

    void Neu(Blockart art, std::string_view text) {
        buch_.bloecke.push_back({art, std::string(text)});
        offen_ = false;
    }

    // The contents' list goes right after its heading; the blocks behind it move down.
    void InhaltEinfuegen() {
        if (!inhalt_) return;
        const std::size_t nach = *inhalt_; // the first block after the contents' heading
        std::vector<std::size_t> kapitel;
        for (std::size_t i = 0; i < buch_.bloecke.size(); ++i)
            if (buch_.bloecke[i].art == Blockart::Ueberschrift && i + 1 != nach) kapitel.push_back(i);
        const auto verschoben = [&](std::size_t i) { return i >= nach ? i + kapitel.size() : i; };
        std::vector<Block> liste;
        for (std::size_t i : kapitel) {
            const std::string& titel = buch_.bloecke[i].text;
            liste.push_back({Blockart::Punkt, titel, {{0, Zeichenzahl(titel), verschoben(i)}}});
        }
        buch_.bloecke.insert(buch_.bloecke.begin() + static_cast<std::ptrdiff_t>(nach), liste.begin(),
                             liste.end());
        for (auto& [name, block] : namen_) block = verschoben(block);
        for (Rohverweis& v : verweise_) v.block = verschoben(v.block);
    }

    void VerweiseAufloesen() {
        for (const Rohverweis& v : verweise_) {
            const auto ziel = namen_.find(v.name);
            if (ziel == namen_.end()) {
                Warnen(v.zeile, Einsetzen(Uebersetzt("a link to #%s, but no heading has that name"),
                                          Gekuerzt(v.name).c_str()));
                continue;
            }
            buch_.bloecke[v.block].verweise.push_back({v.anfang, v.ende, ziel->second});
        }
    }

    Buch& buch_;
    bool titelGesehen_ = false;
    bool offen_ = false;      // the last block is a paragraph or list item that a text line continues
    std::size_t zeichen_ = 0; // the characters of the open block's text
    std::size_t fehlend_ = 0; // characters the window cannot show
    std::optional<std::size_t> inhalt_;        // the number of blocks up to the contents' heading
    std::map<std::string, std::size_t> namen_; // of headings, to their blocks
    std::vector<Rohverweis> verweise_;
};

} // namespace

std::string_view Getrimmt(std::string_view text, std::string_view weg) {
    const auto anfang = text.find_first_not_of(weg);
    if (anfang == std::string_view::npos) return {};
    const auto ende = text.find_last_not_of(weg);
    return text.substr(anfang, ende - anfang + 1);
}

bool BuchLesen(std::string_view inhalt, Buch& buch, std::string& fehler) {
    buch = {};
    if (inhalt.size() > kBuchHoechstgroesse) {
        fehler = Einsetzen(Uebersetzt("larger than %zu KiB, not a book"), kBuchHoechstgroesse / 1024);
        return false;
    }
    if (inhalt.empty()) {
        fehler = Uebersetzt("the file is empty");
        return false;
    }
    Leser leser(buch);
    std::size_t nummer = 0;
    std::size_t anfang = inhalt.starts_with("\xEF\xBB\xBF") ? 3 : 0; // a byte-order mark is no text
    while (anfang < inhalt.size()) {
        auto ende = inhalt.find('\n', anfang);
        if (ende == std::string_view::npos) ende = inhalt.size();
        auto zeile = inhalt.substr(anfang, ende - anfang);
        while (!zeile.empty() && zeile.back() == '\r') zeile.remove_suffix(1); // CR LF, or stray CRs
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

void WarnungenAusgeben(const char* programm, const std::string& pfad,
                       const std::vector<std::string>& warnungen) {
    constexpr std::size_t hoechstens = 5;
    const std::string ort = Gekuerzt(pfad);
    for (std::size_t i = 0; i < warnungen.size() && i < hoechstens; ++i)
        std::fprintf(stderr, "%s: %s: %s\n", programm, ort.c_str(), warnungen[i].c_str());
    if (warnungen.size() > hoechstens)
        std::fprintf(stderr, Uebersetzt("%s: %s: and %zu more warnings\n"), programm, ort.c_str(),
                     warnungen.size() - hoechstens);
}
