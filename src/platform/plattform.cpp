// The platform object and its binding to a thread.
#include "platform/plattform.h"

#include "platform/kern.h"

namespace {

// The platform the calling thread's window calls go to; none bound: the process's own.
thread_local Plattform* gebunden = nullptr;

} // namespace

Plattform::Plattform() : zustand_(std::make_unique<Zustand>()) {}

// Its host ends with it bound, so what the host gives back on its way out (its source of the
// program clock) reaches this platform.
Plattform::~Plattform() {
    PlattformBindung bindung(*this);
    zustand_->system.reset();
}

PlattformBindung::PlattformBindung(Plattform& plattform) : vorher_(gebunden) { gebunden = &plattform; }

PlattformBindung::~PlattformBindung() { gebunden = vorher_; }

Plattform& AktuellePlattform() {
    if (gebunden) return *gebunden;
    static Plattform eigene; // for programs and tests that make none of their own
    return eigene;
}
