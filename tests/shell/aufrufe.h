// For the shell's tests: the command line read from a list of words, and the text a writer prints.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "shell/befehlszeile.h"

// Runs the parser on an argument list given as words (the program's name is put in front).
inline bool Lesen(std::vector<std::string> worte, Optionen& o, std::string& fehler) {
    worte.insert(worte.begin(), "zonaklok");
    std::vector<char*> argv;
    argv.reserve(worte.size() + 1);
    for (auto& w : worte) argv.push_back(w.data());
    argv.push_back(nullptr);
    return BefehlszeileLesen(static_cast<int>(worte.size()), argv.data(), o, fehler);
}

// What schreiben(FILE*) writes, as a string.
template <class F> std::string Ausgabe(F&& schreiben) {
    char* puffer = nullptr;
    std::size_t groesse = 0;
    std::FILE* aus = open_memstream(&puffer, &groesse);
    schreiben(aus);
    std::fclose(aus);
    std::string text(puffer, groesse);
    std::free(puffer);
    return text;
}
