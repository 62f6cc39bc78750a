// The bill: a bounded line reader, a small CSV reader, the --at and --cost readers for the fields,
// the one cost count on periods found once for many calls, and the totals.
#include "shell/rechnung.h"

#include <strings.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <limits>
#include <string>

#include <nlohmann/json.hpp>

#include "basis/meldung.h"
#include "basis/uebersetzung.h"
#include "calendar/augenblick.h"
#include "calendar/zeitwotag.h"
#include "shell/befehlszeile.h"
#include "shell/kosten.h"
#include "shell/ortszeit.h"
#include "tarif/gebuehren.h"
#include "tarif/tariftext.h"

// Moves the unread bytes to the front of puffer_ and reads more behind them, so any view Naechste
// has handed out is invalid afterwards. There must be room left once the bytes have moved: an
// fread asked for 0 bytes returns 0, which would be taken for the end of the input. Naechste keeps
// to this by calling it when no more than kZeileHoechstlaenge bytes are unread.
bool Zeilenleser::Nachfuellen() {
    if (zuEnde_) return false;
    if (anfang_ > 0) {
        std::memmove(puffer_, puffer_ + anfang_, ende_ - anfang_);
        ende_ -= anfang_;
        anfang_ = 0;
    }
    const std::size_t n = std::fread(puffer_ + ende_, 1, sizeof puffer_ - ende_, ein_);
    ende_ += n;
    if (n == 0) {
        zuEnde_ = true;
        // A read error ends the input just as the end of the file does; fehler_ tells the two
        // apart, with EIO standing in where errno holds nothing.
        if (std::ferror(ein_)) fehler_ = errno != 0 ? errno : EIO;
    }
    return n > 0;
}

bool Zeilenleser::Naechste(std::string_view& zeile, bool& zuLang) {
    // The rest of an overlong line, up to and with its line end.
    while (verwerfen_) {
        if (const void* nl = std::memchr(puffer_ + anfang_, '\n', ende_ - anfang_)) {
            anfang_ = static_cast<std::size_t>(static_cast<const char*>(nl) - puffer_) + 1;
            verwerfen_ = false;
        } else {
            anfang_ = ende_;
            if (!Nachfuellen()) verwerfen_ = false;
        }
    }
    for (;;) {
        const char* nl = static_cast<const char*>(std::memchr(puffer_ + anfang_, '\n', ende_ - anfang_));
        const std::size_t laenge = nl ? static_cast<std::size_t>(nl - puffer_) - anfang_ : ende_ - anfang_;
        // The limit counts the line without its end: a CR before the LF (or the input's end) is
        // part of it. Until the LF is read, a CR as the last byte may still be one.
        const bool crAmEnde = laenge > 0 && puffer_[anfang_ + laenge - 1] == '\r';
        const std::size_t inhalt = laenge - (crAmEnde && (nl || zuEnde_) ? 1 : 0);
        zuLang = inhalt > kZeileHoechstlaenge + (crAmEnde && !nl && !zuEnde_ ? 1 : 0);
        if (nl || zuLang || (zuEnde_ && laenge > 0)) {
            zeile = std::string_view(puffer_ + anfang_, std::min(inhalt, kZeileHoechstlaenge));
            if (zuLang && !nl) {
                verwerfen_ = true; // skipped at the next call; the view stays valid until then
                anfang_ = ende_ = anfang_ + laenge;
            } else {
                anfang_ += laenge + (nl ? 1 : 0);
            }
            ++nummer_;
            return true;
        }
        if (!Nachfuellen() && zuEnde_ && anfang_ == ende_) return false;
    }
}

namespace {

// The values index spaltennamen and the column table that KopfLesen fills, so the names must stay
// in this order.
enum Spalte { kBeginn = 0, kDauer = 1, kZone = 2, kSpalten = 3 };
constexpr const char* spaltennamen[kSpalten] = {"beginn", "dauer", "zone"};

// The fields of one CSV line, unquoted and each ended by a NUL in a buffer of their own: the
// first kSpalten + 1 of them, and how many the line has.
struct Felder {
    // Large enough for any line within the limit: every field but the first costs a comma, so the
    // texts and their NULs take at most one byte more than the line. "a,b" has 3 bytes and becomes
    // "a", NUL, "b", NUL, which is 4.
    char puffer[2 * kZeileHoechstlaenge + 2];
    // Pointers into puffer, overwritten by the next Teilen. Entries from anzahl on are not set for
    // the current line, so check anzahl before using them.
    const char* feld[kSpalten + 1];
    int anzahl;
};

bool Leerzeichen(char c) { return c == ' ' || c == '\t'; }
bool Steuerzeichen(char c) { return (static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7F; }

std::string_view Getrimmt(std::string_view text) {
    while (!text.empty() && Leerzeichen(text.front())) text.remove_prefix(1);
    while (!text.empty() && Leerzeichen(text.back())) text.remove_suffix(1);
    return text;
}

// Fields separated by commas, blanks around them dropped; a field in double quotes may hold
// commas, and "" stands for a quote in it (RFC 4180).
bool Teilen(std::string_view zeile, Felder& f, std::string& grund) {
    char* ziel = f.puffer;
    f.anzahl = 0;
    std::size_t p = 0;
    for (;;) {
        while (p < zeile.size() && Leerzeichen(zeile[p])) ++p;
        char* anfang = ziel;
        if (p < zeile.size() && zeile[p] == '"') {
            for (++p;; ++p) {
                if (p == zeile.size()) {
                    grund =
                        Einsetzen(Uebersetzt("field %d opens a quote that it does not close"), f.anzahl + 1);
                    return false;
                }
                if (zeile[p] == '"' && (p + 1 == zeile.size() || zeile[p + 1] != '"')) break;
                if (zeile[p] == '"') ++p;
                *ziel++ = zeile[p];
            }
            ++p;
            while (p < zeile.size() && Leerzeichen(zeile[p])) ++p;
            if (p < zeile.size() && zeile[p] != ',') {
                grund = Einsetzen(Uebersetzt("field %d goes on after its closing quote"), f.anzahl + 1);
                return false;
            }
        } else {
            const std::size_t komma = std::min(zeile.find(',', p), zeile.size());
            const std::string_view wert = Getrimmt(zeile.substr(p, komma - p));
            ziel = std::copy(wert.begin(), wert.end(), ziel);
            p = komma;
        }
        // Each field is read as a C string: a NUL would cut it short, and no field of a call
        // holds another control character either (a tab is a blank).
        const std::string_view feld(anfang, static_cast<std::size_t>(ziel - anfang));
        if (std::any_of(feld.begin(), feld.end(), Steuerzeichen)) {
            grund = Einsetzen(Uebersetzt("field %d holds a control character: %s"), f.anzahl + 1,
                              Zitiert(feld).c_str());
            return false;
        }
        *ziel++ = '\0';
        if (f.anzahl <= kSpalten) f.feld[f.anzahl] = anfang;
        ++f.anzahl;
        if (p == zeile.size()) return true;
        ++p; // the comma
    }
}

bool LeerOderKommentar(std::string_view zeile) {
    zeile = Getrimmt(zeile);
    return zeile.empty() || zeile.front() == '#';
}

// The header names the three columns, in any order, in any case; spalte[k] is where column k is.
bool KopfLesen(const Felder& f, std::array<int, kSpalten>& spalte) {
    // With exactly three fields, each a known name and none repeated, all three columns are bound
    // to be there. The check also ensures that every feld[i] read below is set.
    if (f.anzahl != kSpalten) return false;
    std::array<bool, kSpalten> gesehen{};
    for (int i = 0; i < kSpalten; ++i) {
        int k = 0;
        while (k < kSpalten && strcasecmp(f.feld[i], spaltennamen[k]) != 0) ++k;
        if (k == kSpalten || gesehen[static_cast<std::size_t>(k)]) return false;
        gesehen[static_cast<std::size_t>(k)] = true;
        spalte[static_cast<std::size_t>(k)] = i;
    }
    return true;
}

// A call's figures that the totals gather.
struct Summe {
    std::int64_t anrufe = 0;
    std::int64_t einheiten = 0;
};

// One line of the bill, built without printf: a bill may have a million of them. Each piece is
// far shorter than the line, which holds the longest possible line twice over.
class Zeilenbau {
public:
    // The pieces are appended without a terminator and without a length check, so whatever a line
    // gathers has to fit into text_.
    Zeilenbau& Text(std::string_view text) {
        n_ += text.copy(text_ + n_, text.size());
        return *this;
    }
    // Padded with blanks on the right to breite.
    Zeilenbau& Links(std::string_view text, std::size_t breite) {
        Text(text);
        for (std::size_t i = text.size(); i < breite; ++i) text_[n_++] = ' ';
        return *this;
    }
    // Right-aligned in breite, if given.
    Zeilenbau& Zahl(std::int64_t wert, std::size_t breite = 0) {
        // The digits are made from the last to the first, at the end of the buffer; a 64-bit value
        // has at most 20. The do loop runs at least once, so 0 gives "0". A number wider than
        // breite is written in full and pushes the columns to the right.
        char ziffern[24];
        std::size_t k = sizeof ziffern;
        auto rest = static_cast<std::uint64_t>(wert); // never negative here
        do ziffern[--k] = static_cast<char>('0' + rest % 10);
        while ((rest /= 10) != 0);
        for (std::size_t i = sizeof ziffern - k; i < breite; ++i) text_[n_++] = ' ';
        return Text(std::string_view(ziffern + k, sizeof ziffern - k));
    }
    // Zeros in front.
    Zeilenbau& Ziffern(int wert, int stellen) {
        // Filled from the right; digits of wert beyond stellen are dropped, so callers reduce the
        // value first.
        for (int i = stellen - 1; i >= 0; --i, wert /= 10)
            text_[n_ + static_cast<std::size_t>(i)] = static_cast<char>('0' + wert % 10);
        n_ += static_cast<std::size_t>(stellen);
        return *this;
    }
    // "12,34" or "12.34", right-aligned in breite.
    Zeilenbau& Dm(std::int64_t pfennig, char komma, std::size_t breite = 0) {
        // The comma and two digits take 3 of the width: 1234 in a width of 10 gives 12 in 7
        // places, then ",34". The comparison keeps the unsigned subtraction from wrapping at small
        // widths. 5 Pfennig come out as "0,05".
        Zahl(pfennig / 100, breite > 3 ? breite - 3 : 0);
        text_[n_++] = komma;
        return Ziffern(static_cast<int>(pfennig % 100), 2);
    }
    // H:MM:SS, right-aligned in breite.
    Zeilenbau& Dauer(std::int64_t sekunden, std::size_t breite) {
        // ":MM:SS" takes 6 of the width: 3725 seconds in a width of 9 give "  1:02:05". Hours are
        // not carried into days.
        Zahl(sekunden / 3600, breite > 6 ? breite - 6 : 0).Text(":");
        return Ziffern(static_cast<int>(sekunden / 60 % 60), 2)
            .Text(":")
            .Ziffern(static_cast<int>(sekunden % 60), 2);
    }
    // Padded to a fixed width because offsets differ in length: "+01:00" has 6 characters,
    // "+00:53:28" has 9.
    Zeilenbau& Versatz(long versatz, std::size_t breite) {
        char text[kVersatzPlatz];
        return Links(std::string_view(text, VersatzSchreiben(versatz, text)), breite);
    }
    Zeilenbau& IsoZeit(const std::tm& ort) {
        // IsoZeitSchreiben also writes a terminator, which its length leaves out, so the next
        // piece overwrites it.
        n_ += IsoZeitSchreiben(ort, false, text_ + n_);
        return *this;
    }
    const char* Daten() const { return text_; }
    std::size_t Laenge() const { return n_; }

private:
    char text_[512];
    std::size_t n_ = 0;
};

// Writes the bill in its form as the calls come, and the totals at the end.
class Schreiber {
public:
    Schreiber(Rechnungsform form, std::FILE* aus, std::string_view name)
        : form_(form), aus_(aus), name_(name) {}

    // Has to come before the first call: for JSON it opens the object and the array that JsonEnde
    // closes. The keys and column names of JSON and CSV are fixed words, not translated, since
    // programs read them.
    void Anfang() {
        switch (form_) {
        case Rechnungsform::Text:
            std::fputs(Einsetzen(Uebersetzt("Bill from %s, time zone %s\n"), name_.c_str(),
                                 Gekuerzt(ZeitzoneName()).c_str())
                           .c_str(),
                       aus_);
            // The widths match those in Anruf. The 29 of the start are the date (10), the time (8)
            // and the offset (9) with two blanks between; change both places together.
            std::fprintf(aus_, "\n%6s  %-29s %9s  %-10s %7s %10s\n", Uebersetzt("Line"), Uebersetzt("Start"),
                         Uebersetzt("Duration"), "Zone", "TE", "DM");
            break;
        case Rechnungsform::Json: std::fputs("{\"anrufe\":[", aus_); break;
        case Rechnungsform::Csv: std::fputs("zeile,beginn,dauer,zone,einheiten,dm\n", aus_); break;
        }
    }

    // The call of line zeile, its start's local time ort.
    void Anruf(std::int64_t zeile, const ::Anruf& a, const std::tm& ort) {
        Zaehlen(a);
        Zeilenbau z;
        if (form_ == Rechnungsform::Text) {
            z.Zahl(zeile, 6)
                .Text("  ")
                .Ziffern(ort.tm_mday, 2)
                .Text(".")
                .Ziffern(ort.tm_mon + 1, 2)
                .Text(".");
            z.Ziffern(ort.tm_year + 1900, 4)
                .Text(" ")
                .Ziffern(ort.tm_hour, 2)
                .Text(":")
                .Ziffern(ort.tm_min, 2);
            z.Text(":")
                .Ziffern(ort.tm_sec, 2)
                .Text(" ")
                .Versatz(ort.tm_gmtoff, 9)
                .Text(" ")
                .Dauer(a.dauer, 9);
            z.Text("  ").Links(ZonenName(a.zone), 10).Text(" ").Zahl(a.einheiten, 7).Text(" ");
            z.Dm(a.pfennig, ',', 10).Text("\n");
        } else if (form_ == Rechnungsform::Json) {
            z.Text(summe_.anrufe > 1 ? ",\n{\"zeile\":" : "\n{\"zeile\":").Zahl(zeile).Text(",\"beginn\":\"");
            z.IsoZeit(ort).Text("\",\"dauer\":").Zahl(a.dauer).Text(",\"zone\":\"").Text(ZonenName(a.zone));
            z.Text("\",\"einheiten\":").Zahl(a.einheiten).Text(",\"dm\":").Dm(a.pfennig, '.').Text("}");
        } else {
            z.Zahl(zeile).Text(",").IsoZeit(ort).Text(",").Zahl(a.dauer).Text(",").Text(ZonenName(a.zone));
            z.Text(",").Zahl(a.einheiten).Text(",").Dm(a.pfennig, '.').Text("\n");
        }
        std::fwrite(z.Daten(), 1, z.Laenge(), aus_);
    }

    void Ende() {
        if (form_ == Rechnungsform::Text) TextEnde();
        if (form_ == Rechnungsform::Json) JsonEnde();
    }

private:
    void Zaehlen(const ::Anruf& a) {
        // The same call goes into the grand total and into its zone's, so the zones add up to the
        // total.
        for (Summe* s : {&summe_, &proZone_[static_cast<std::size_t>(a.zone)]}) {
            ++s->anrufe;
            s->einheiten += a.einheiten;
        }
        // A call that runs across a change of tariff has several sections, each added to its own
        // period. The period's number is the index, so it must lie below 14.
        for (int i = 0; i < a.abschnittAnzahl; ++i)
            proTarifzeit_[a.abschnitte[static_cast<std::size_t>(i)].tarifzeit] +=
                a.abschnitte[static_cast<std::size_t>(i)].einheiten;
    }

    // "call " or "calls" in the user's language, as wide as each other.
    static std::string Gespraeche(std::int64_t n) {
        const std::size_t breite = std::max(Zeichen(UebersetztMehrzahl("call", "calls", 1)),
                                            Zeichen(UebersetztMehrzahl("call", "calls", 2)));
        return Aufgefuellt(UebersetztMehrzahl("call", "calls", static_cast<unsigned long>(n)), breite);
    }

    // One line of the totals: a label of 14 characters with its indent, the calls if given, the units and DM.
    void Summenzeile(const char* einzug, const char* name, const Summe* anrufe, std::int64_t einheiten,
                     const char* danach) {
        char spalte[32] = "";
        // Without calls the column stays empty, and the printf below fills the same width with
        // blanks: 8 digits, a blank and the padded word. With "calls" that makes 9 + 5 = 14.
        if (anrufe)
            std::snprintf(spalte, sizeof spalte, "%8lld %s", static_cast<long long>(anrufe->anrufe),
                          Gespraeche(anrufe->anrufe).c_str());
        // The indent comes off the label's 14 places, so the indented lines and the final total
        // share their columns. The amount is worked out from the units, at kPfennigProTE each.
        std::fprintf(
            aus_, "%s%-*s %*s %8lld TE %11s DM%s\n", einzug, static_cast<int>(14 - std::strlen(einzug)), name,
            anrufe ? 0 : static_cast<int>(9 + Zeichen(Gespraeche(1))), spalte,
            static_cast<long long>(einheiten), DmText(einheiten * kPfennigProTE, ',').c_str(), danach);
    }

    void TextEnde() {
        std::fprintf(aus_, "\n%s\n", Uebersetzt("Totals by zone"));
        for (std::size_t z = 0; z < proZone_.size(); ++z)
            Summenzeile("  ", ZonenName(static_cast<Zone>(z)), &proZone_[z], proZone_[z].einheiten, "");
        std::fprintf(aus_, "\n%s\n", Uebersetzt("Totals by tariff period"));
        for (std::size_t t = 1; t < proTarifzeit_.size(); ++t) {
            if (proTarifzeit_[t] == 0) continue;
            char name[32];
            std::snprintf(name, sizeof name, Uebersetzt("Period %2zu"), t);
            Summenzeile("  ", name, nullptr, proTarifzeit_[t],
                        ("  " + Tarifname(static_cast<std::uint8_t>(t))).c_str());
        }
        std::fputc('\n', aus_);
        Summenzeile("", Uebersetzt("Total"), &summe_, summe_.einheiten, "");
    }

    void JsonEnde() {
        std::string text = summe_.anrufe > 0 ? "\n],\"proZone\":[" : "],\"proZone\":[";
        for (std::size_t z = 0; z < proZone_.size(); ++z) {
            const Summe& s = proZone_[z];
            text += std::string(z > 0 ? "," : "") + "{\"zone\":\"" + ZonenName(static_cast<Zone>(z)) +
                    "\",\"anrufe\":" + std::to_string(s.anrufe) +
                    ",\"einheiten\":" + std::to_string(s.einheiten) +
                    ",\"dm\":" + DmText(s.einheiten * kPfennigProTE, '.') + "}";
        }
        text += "],\"proTarifzeit\":[";
        bool erste = true;
        for (std::size_t t = 1; t < proTarifzeit_.size(); ++t) {
            if (proTarifzeit_[t] == 0) continue;
            text += std::string(erste ? "" : ",") + "{\"tarifzeit\":" + std::to_string(t) +
                    ",\"tarifName\":" + nlohmann::json(Tarifname(static_cast<std::uint8_t>(t))).dump() +
                    ",\"einheiten\":" + std::to_string(proTarifzeit_[t]) +
                    ",\"dm\":" + DmText(proTarifzeit_[t] * kPfennigProTE, '.') + "}";
            erste = false;
        }
        text += "],\"summe\":{\"anrufe\":" + std::to_string(summe_.anrufe) +
                ",\"einheiten\":" + std::to_string(summe_.einheiten) +
                ",\"dm\":" + DmText(summe_.einheiten * kPfennigProTE, '.') + "}}\n";
        std::fputs(text.c_str(), aus_);
    }

    Rechnungsform form_;
    std::FILE* aus_;
    std::string name_;
    Summe summe_;
    std::array<Summe, kZonenAnzahl> proZone_{};
    std::array<std::int64_t, kTarifzeiten + 1> proTarifzeit_{}; // units by period 1 to 13
};

} // namespace

Rechnungsbilanz RechnungSchreiben(std::FILE* ein, std::string_view name, Rechnungsform form, std::FILE* aus,
                                  std::FILE* fehler) {
    tzset(); // the zone of every line
    const std::string ort = Gekuerzt(name);
    Schreiber schreiber(form, aus, ort);
    schreiber.Anfang();
    Rechnungsbilanz bilanz;
    Zeilenleser leser(ein);
    const auto melden = [&](const std::string& grund) {
        std::fprintf(fehler, "zonaklok: %s:%lld: %s\n", ort.c_str(), static_cast<long long>(leser.Nummer()),
                     grund.c_str());
        ++bilanz.fehlerhaft;
    };
    const Augenblick kalenderEnde = ImZeitbereich(std::numeric_limits<Augenblick>::max());
    std::array<int, kSpalten> spalte{kBeginn, kDauer, kZone};
    bool kopfGelesen = false;
    // Each call's periods from the changes found once a day: the calls' order costs nothing.
    Wechselspeicher wechsel;
    Tarifverlauf verlauf;
    Felder felder;
    std::string grund;
    std::string_view zeile;
    bool zuLang = false;
    while (leser.Naechste(zeile, zuLang)) {
        if (leser.Nummer() == 1 && zeile.substr(0, 3) == "\xEF\xBB\xBF") zeile.remove_prefix(3); // a BOM
        if (zuLang) {
            melden(Einsetzen(Uebersetzt("the line is longer than %zu bytes: %s"), kZeileHoechstlaenge,
                             Zitiert(zeile).c_str()));
            continue;
        }
        if (LeerOderKommentar(zeile)) continue;
        if (!Teilen(zeile, felder, grund)) {
            melden(grund);
            continue;
        }
        if (!kopfGelesen) {
            kopfGelesen = true;
            if (KopfLesen(felder, spalte)) continue;
            melden(Einsetzen(
                Uebersetzt("%s is not the header: the first line names the columns beginn,dauer,zone"),
                Zitiert(zeile).c_str()));
            continue;
        }
        if (felder.anzahl != kSpalten) {
            melden(Einsetzen(UebersetztMehrzahl("%d field where a call has 3 (beginn,dauer,zone): %s",
                                                "%d fields where a call has 3 (beginn,dauer,zone): %s",
                                                static_cast<unsigned long>(felder.anzahl)),
                             felder.anzahl, Zitiert(zeile).c_str()));
            continue;
        }
        Augenblick beginn = 0;
        std::tm ortszeit{};
        std::int64_t dauer = 0;
        Zone zone{};
        if (!ZeitLesen(felder.feld[spalte[kBeginn]], beginn, grund, &ortszeit)) {
            melden("beginn: " + grund);
            continue;
        }
        if (!DauerLesen(felder.feld[spalte[kDauer]], dauer, grund)) {
            melden("dauer: " + grund);
            continue;
        }
        if (!ZoneLesen(felder.feld[spalte[kZone]], zone)) {
            melden("zone: " +
                   Einsetzen(Uebersetzt("%s is not a zone: choose city, region50, region200 or fern"),
                             Zitiert(felder.feld[spalte[kZone]]).c_str()));
            continue;
        }
        const Augenblick ende = beginn + static_cast<Augenblick>(dauer);
        if (ende > kalenderEnde) {
            melden(
                Uebersetzt("the call would end after 31.12.9999 23:59:59, where the clock's calendar ends"));
            continue;
        }
        verlauf.Erfassen(beginn, ende, wechsel);
        schreiber.Anruf(leser.Nummer(), AnrufZaehlen(verlauf, beginn, dauer, zone), ortszeit);
        ++bilanz.anrufe;
        // Output that cannot be written (a reader that has gone, a full disk) ends the bill, as it
        // ends --follow: nothing read after it could be shown.
        if (std::ferror(aus)) break;
    }
    bilanz.lesefehler = leser.Lesefehler();
    schreiber.Ende();
    return bilanz;
}
