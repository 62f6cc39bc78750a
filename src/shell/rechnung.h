// The bill: calls read line by line from CSV (beginn,dauer,zone), each with its units and DM, then
// the totals per zone, per tariff period and in all; as German text, one JSON object or CSV.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string_view>

enum class Rechnungsform { Text, Json, Csv };

// A line is read up to this many bytes; a longer one is reported and skipped, never held whole.
inline constexpr std::size_t kZeileHoechstlaenge = 1024;

// Lines of a stream, each without its line end ("\n" or "\r\n"), through one fixed buffer.
class Zeilenleser {
public:
    explicit Zeilenleser(std::FILE* ein) : ein_(ein) {}

    // The next line; false at the end of the input (or on a read error, Lesefehler). A line
    // longer than kZeileHoechstlaenge, counted without its line end, comes as its first
    // kZeileHoechstlaenge bytes with zuLang set; the rest of it is skipped. The view lasts until
    // the next call.
    bool Naechste(std::string_view& zeile, bool& zuLang);
    // The number of the line last read, from 1.
    std::int64_t Nummer() const { return nummer_; }
    // The errno of a failed read, 0 if none.
    int Lesefehler() const { return fehler_; }

private:
    bool Nachfuellen();

    std::FILE* ein_;
    char puffer_[1 << 16];
    std::size_t anfang_ = 0, ende_ = 0;
    bool verwerfen_ = false; // the rest of an overlong line is still to be skipped
    bool zuEnde_ = false;
    std::int64_t nummer_ = 0;
    int fehler_ = 0;
};

struct Rechnungsbilanz {
    std::int64_t anrufe = 0;     // the calls computed
    std::int64_t fehlerhaft = 0; // the lines reported as bad
    int lesefehler = 0;          // the errno of a failed read, 0 if none
};

// Reads the calls from ein, whose name the error lines give, and writes the bill to aus and each
// bad line, with its number and the reason, to fehler; once aus fails, the reading ends. Times in
// the file and in the bill are local times of TZ (or carry their offset). Memory stays the same
// however long the input is.
Rechnungsbilanz RechnungSchreiben(std::FILE* ein, std::string_view name, Rechnungsform form, std::FILE* aus,
                                  std::FILE* fehler);
