// Fuzz target of the bill reader: any bytes as a CSV file of calls. Nothing may crash or read
// astray (the sanitizers watch), the JSON form must be one valid JSON document whose totals count
// the calls the bill says it computed, and every bad line must be named with its number.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include <nlohmann/json.hpp>

#include "../shell/aufrufe.h"
#include "shell/rechnung.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("TZ", "Europe/Berlin", 1); // a zone with repeated and skipped hours
    tzset();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t laenge) {
    // The first byte chooses the form, the rest is the file.
    if (laenge == 0) return 0;
    const Rechnungsform form = static_cast<Rechnungsform>(daten[0] % 3);
    std::string datei(reinterpret_cast<const char*>(daten) + 1, laenge - 1);
    std::FILE* ein = datei.empty() ? std::fopen("/dev/null", "r") : fmemopen(datei.data(), datei.size(), "r");
    if (ein == nullptr) return 0;
    Rechnungsbilanz bilanz;
    std::string fehler;
    const std::string aus = Ausgabe([&](std::FILE* a) {
        fehler = Ausgabe([&](std::FILE* f) { bilanz = RechnungSchreiben(ein, "fuzz.csv", form, a, f); });
    });
    std::fclose(ein);
    // Each bad line is one line of its own on standard error, with its number: whatever a value
    // holds, it cannot break the line.
    std::size_t zeilen = 0;
    for (std::size_t p = 0; p < fehler.size(); p = fehler.find('\n', p) + 1, ++zeilen)
        if (fehler.compare(p, 19, "zonaklok: fuzz.csv:") != 0 || fehler.find('\n', p) == std::string::npos)
            std::abort();
    if (zeilen != static_cast<std::size_t>(bilanz.fehlerhaft)) std::abort();
    if (form == Rechnungsform::Json) {
        const nlohmann::json j = nlohmann::json::parse(aus, nullptr, false);
        if (j.is_discarded() || j["summe"]["anrufe"] != bilanz.anrufe ||
            j["anrufe"].size() != static_cast<std::size_t>(bilanz.anrufe))
            std::abort();
    }
    return 0;
}
