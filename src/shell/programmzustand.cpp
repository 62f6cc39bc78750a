// The clock program's own state and its binding to a thread.
#include "shell/programmzustand.h"

namespace {

thread_local Programmzustand* gebunden = nullptr;

} // namespace

ProgrammBindung::ProgrammBindung(Programmzustand& zustand) : vorher_(gebunden) { gebunden = &zustand; }

ProgrammBindung::~ProgrammBindung() { gebunden = vorher_; }

Programmzustand& Programm() {
    static Programmzustand eigener; // the process's own
    return gebunden ? *gebunden : eigener;
}
