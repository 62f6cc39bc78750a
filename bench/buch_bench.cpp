// Opening and searching a book of 1 MiB, the largest the viewer reads: parsing, typesetting, and
// one keystroke of the search (all hits found, then the hits each visible line draws).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "viewer/buch.h"
#include "viewer/satz.h"
#include "viewer/suche.h"

namespace {

constexpr std::size_t kGroesse = kBuchHoechstgroesse - 4096;

// One paragraph of short lines (each line continues it: the hostile case), or many paragraphs with headings
// and links: the shape that once cost quadratic time, and an ordinary book. groesse bytes or a line more.
std::string Buchtext(bool einAbsatz, std::size_t groesse = kGroesse) {
    std::string text = "@titel Gross\n@inhalt Inhalt\n= Anfang {#anfang}\n";
    for (int i = 0; text.size() < groesse; ++i) {
        if (!einAbsatz && i % 8 == 0) text += i % 64 == 0 ? "\n= Kapitel " + std::to_string(i) + "\n" : "\n";
        text += einAbsatz ? "Wort \xc3\xa4\n"
                          : "Ein Satz mit einem [Verweis](#anfang) \xe2\x80\x93 und Text mit \xc3\xa4, der "
                            "weitergeht.\n";
    }
    return text;
}

Zeichenbreiten Breiten() {
    Zeichenbreiten b;
    b.fill(8);
    return b;
}

// The book's size in KiB is the argument.
void Lesen(benchmark::State& state, bool einAbsatz) {
    const std::string text = Buchtext(einAbsatz, static_cast<std::size_t>(state.range(0)) * 1024);
    for (auto _ : state) {
        Buch buch;
        std::string fehler;
        if (!BuchLesen(text, buch, fehler)) state.SkipWithError(fehler.c_str());
        benchmark::DoNotOptimize(buch);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK_CAPTURE(Lesen, ein_Absatz, true)->Arg(48)->Arg(1020)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Lesen, Kapitel_und_Verweise, false)->Arg(48)->Arg(1020)->Unit(benchmark::kMillisecond);

void Setzen(benchmark::State& state, bool einAbsatz) {
    Buch buch;
    std::string fehler;
    BuchLesen(Buchtext(einAbsatz), buch, fehler);
    for (auto _ : state) benchmark::DoNotOptimize(BuchSetzen(buch, 600, 16, Breiten()));
}
BENCHMARK_CAPTURE(Setzen, ein_Absatz, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Setzen, Kapitel_und_Verweise, false)->Unit(benchmark::kMillisecond);

// One keystroke: every hit of "wort" in the book, then for 40 lines in the middle of the big
// paragraph the hits each line draws, looked at once per piece of the line as drawing does:
// only the line's own hits, or (as drawing once did) all the hits of its block.
void Suchen(benchmark::State& state, bool nurZeile) {
    Buch buch;
    std::string fehler;
    BuchLesen(Buchtext(true), buch, fehler);
    const Satz satz = BuchSetzen(buch, 600, 16, Breiten());
    const std::size_t mitte = satz.zeilen.size() / 2;
    for (auto _ : state) {
        const std::vector<Fundstelle> treffer = AllesFinden(satz, "wort");
        std::size_t gesehen = 0;
        for (std::size_t i = mitte; i < mitte + 40 && i < satz.zeilen.size(); ++i) {
            const Satzzeile& zeile = satz.zeilen[i];
            const std::size_t ende = zeile.anfang + zeile.text.size();
            const auto [von, bis] = TrefferIn(treffer, zeile.block, zeile.anfang, ende);
            const auto [blockVon, blockBis] = TrefferIn(treffer, zeile.block, 0, SIZE_MAX);
            const std::size_t erster = nurZeile ? von : blockVon, letzter = nurZeile ? bis : blockBis;
            for (std::size_t stueck = 0; stueck < 2 * (bis - von) + 1; ++stueck)
                for (std::size_t k = erster; k < letzter; ++k)
                    gesehen +=
                        treffer[k].anfang <= zeile.anfang + stueck && zeile.anfang + stueck < treffer[k].ende;
        }
        benchmark::DoNotOptimize(gesehen);
    }
}
BENCHMARK_CAPTURE(Suchen, Treffer_der_Zeile, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Suchen, Treffer_des_Blocks, false)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
