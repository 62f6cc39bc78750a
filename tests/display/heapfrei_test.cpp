// Shows that classifying a moment and choosing its texts touch no heap: the global allocation
// functions are replaced by counting ones (malloc too, where no sanitizer owns it).
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "textwahl.h"
#include "zeitwotag.h"
#include "zeitzone.h"

namespace {
std::atomic<bool> zaehlen{false};
std::atomic<long> anforderungen{0};

void Zaehlen() {
    if (zaehlen.load(std::memory_order_relaxed))
        anforderungen.fetch_add(1, std::memory_order_relaxed);
}
} // namespace

void* operator new(std::size_t groesse) {
    Zaehlen();
    if (void* p = std::malloc(groesse ? groesse : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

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

namespace {

TEST(OhneHeap, KlassifikationUndTextwahlEinesJahres) {
    ZeitzoneWaechter tz("Europe/Berlin");
    Anzeigetexte texte{};
    const std::time_t anfang = Lokal(1996, 1, 1);
    // The first refresh may load the zone file and index the catalogue, once per process.
    v = ZeitWoTag(anfang);
    TexteWaehlen(v, u, texte);

    // The counter itself counts.
    zaehlen = true;
    delete new int(1);
    std::free(std::malloc(16));
    zaehlen = false;
    ASSERT_GT(anforderungen.exchange(0), 0);

    // Hour after hour of a leap year, with a few seconds more each time: every kind of day.
    zaehlen = true;
    for (std::time_t t = anfang; t < anfang + 366L * 86400; t += 3607) {
        v = ZeitWoTag(t);
        TexteWaehlen(v, u, texte);
    }
    zaehlen = false;
    EXPECT_EQ(anforderungen.load(), 0);
}

} // namespace
