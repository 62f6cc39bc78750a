// Counting allocation functions for tests that show code touching no heap. Include it in exactly
// one source file of a test program: it replaces the global operator new (and malloc, calloc and
// realloc where no sanitizer owns them). Count between SpeicherZaehlen(true) and (false).
#pragma once

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<bool> zaehlen{false};
std::atomic<long> anforderungen{0};

void Zaehlen() {
    if (zaehlen.load(std::memory_order_relaxed)) anforderungen.fetch_add(1, std::memory_order_relaxed);
}
} // namespace

// Not inlined: where GCC sees free() applied to what operator new returned, it warns of a
// mismatch (-Wmismatched-new-delete) though the pair is this malloc and free.
[[gnu::noinline]] void* operator new(std::size_t groesse) {
    Zaehlen();
    if (void* p = std::malloc(groesse ? groesse : 1)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }

// The C library's allocator, for calls from the C library itself (time zone files, locales).
// Under AddressSanitizer its runtime owns malloc, and only operator new is counted.
#if !defined(__SANITIZE_ADDRESS__)
extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void __libc_free(void*);

void* malloc(std::size_t groesse) {
    Zaehlen();
    return __libc_malloc(groesse);
}
void* calloc(std::size_t anzahl, std::size_t groesse) {
    Zaehlen();
    return __libc_calloc(anzahl, groesse);
}
void* realloc(void* p, std::size_t groesse) {
    Zaehlen();
    return __libc_realloc(p, groesse);
}
void free(void* p) { __libc_free(p); }
}
#endif

// Starts or stops counting.
inline void SpeicherZaehlen(bool an) { zaehlen = an; }

// The allocations counted so far; resets the count.
inline long SpeicherAnforderungen() { return anforderungen.exchange(0); }
