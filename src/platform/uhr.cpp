// The program clock: system time, or a set moment running on at the pace of a monotonic source.
#include "platform/uhr.h"

#include "platform/kern.h"

namespace {

std::int64_t SystemMonotonMs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<std::int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// The clock of the platform bound to the calling thread.
Programmuhr& Uhr() { return AktuellePlattform().zustand().uhr; }

std::int64_t Monoton(const Programmuhr& uhr) { return uhr.quelle ? uhr.quelle() : SystemMonotonMs(); }

std::int64_t GestelltMs(const Programmuhr& uhr) { return uhr.basisMs + (Monoton(uhr) - uhr.monotonBeiMs); }

// The precise system clock: time() may read a copy that lags up to a scheduler tick, and a
// refresh just after the second changed would still see the old second.
std::int64_t SystemMs() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    return static_cast<std::int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

std::int64_t JetztMs(const Programmuhr& uhr) { return uhr.gestellt ? GestelltMs(uhr) : SystemMs(); }

} // namespace

std::int64_t UhrSekundeVon(std::int64_t ms) { return ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000); }

std::int64_t UhrJetzt() { return UhrSekundeVon(UhrJetztMs()); }

std::int64_t UhrJetztMs() { return JetztMs(Uhr()); }

void UhrStellen(std::int64_t moment) {
    Programmuhr& uhr = Uhr();
    uhr.vonQuelle = false;
    uhr.gestellt = true;
    uhr.basisMs = moment * 1000;
    uhr.monotonBeiMs = Monoton(uhr);
}

// Under another source the clock always runs at its pace: following the system clock there means
// starting from the system's current second.
void UhrSystemzeit() {
    Programmuhr& uhr = Uhr();
    uhr.gestellt = false;
    if (uhr.quelle) {
        UhrStellen(UhrSekundeVon(SystemMs()));
        uhr.vonQuelle = true;
    }
}

std::int64_t UhrMonotonMs() { return Monoton(Uhr()); }

void UhrQuelleSetzen(UhrQuelle quelle) {
    Programmuhr& uhr = Uhr();
    const std::int64_t jetztMs = JetztMs(uhr);
    if (!quelle) {
        uhr.quelle = nullptr;
        uhr.gestellt = uhr.gestellt && !uhr.vonQuelle; // a set moment stays
        uhr.vonQuelle = false;
        uhr.basisMs = jetztMs;
        uhr.monotonBeiMs = Monoton(uhr);
        return;
    }
    // The new source starts at the beginning of the current second, so that its milliseconds and
    // the clock's seconds turn together.
    if (!uhr.gestellt) uhr.vonQuelle = true;
    uhr.gestellt = true;
    uhr.quelle = quelle;
    uhr.basisMs = UhrSekundeVon(jetztMs) * 1000;
    uhr.monotonBeiMs = Monoton(uhr);
}
