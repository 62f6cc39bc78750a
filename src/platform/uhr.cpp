// The program clock: system time, or a set moment running on at the pace of a monotonic source.
#include "uhr.h"

namespace {

std::int64_t SystemMonotonMs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<std::int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

struct Uhrzustand {
    UhrQuelle quelle = SystemMonotonMs;
    bool gestellt = false;
    std::int64_t basisMs = 0;      // the set moment, in milliseconds since the epoch
    std::int64_t monotonBeiMs = 0; // the monotonic reading when it was set
};
Uhrzustand uhr;

std::int64_t GestelltMs() { return uhr.basisMs + (uhr.quelle() - uhr.monotonBeiMs); }

std::int64_t AbrundenAufSekunden(std::int64_t ms) { return ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000); }

} // namespace

std::time_t UhrJetzt() {
    if (!uhr.gestellt) return std::time(nullptr);
    return static_cast<std::time_t>(AbrundenAufSekunden(GestelltMs()));
}

std::int64_t UhrJetztMs() {
    if (uhr.gestellt) return GestelltMs();
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    return static_cast<std::int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

void UhrStellen(std::time_t moment) {
    uhr.gestellt = true;
    uhr.basisMs = static_cast<std::int64_t>(moment) * 1000;
    uhr.monotonBeiMs = uhr.quelle();
}

void UhrSystemzeit() { uhr.gestellt = false; }

std::int64_t UhrMonotonMs() { return uhr.quelle(); }

void UhrQuelleSetzen(UhrQuelle quelle) {
    std::int64_t jetztMs = uhr.gestellt ? GestelltMs() : 0;
    uhr.quelle = quelle ? quelle : SystemMonotonMs;
    if (uhr.gestellt) {
        uhr.basisMs = jetztMs;
        uhr.monotonBeiMs = uhr.quelle();
    }
}
