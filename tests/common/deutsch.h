// Test helper: the program's own words in German for one scope, for tests that run the shell in
// their own process and keep German titles, labels or pictures (the meter's and the week's). As
// a German user has them: LANGUAGE=de over C.UTF-8 (in every glibc, nothing to generate), the
// catalogue built beside the programs (ZK_LOCALE). Back to the untranslated texts at the end.
#pragma once

#include <clocale>

#include "basis/uebersetzung.h"
#include "common/umgebung.h"

class Deutsch {
public:
    Deutsch() {
        sprache_.Setzen("LANGUAGE", "de");
        std::setlocale(LC_MESSAGES, "C.UTF-8");
        bindtextdomain(kTextdomaene, ZK_LOCALE);
        bind_textdomain_codeset(kTextdomaene, "UTF-8");
    }
    ~Deutsch() { std::setlocale(LC_MESSAGES, "C"); }
    Deutsch(const Deutsch&) = delete;
    Deutsch& operator=(const Deutsch&) = delete;

private:
    UmgebungsWaechter sprache_;
};
