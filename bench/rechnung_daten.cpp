// Writes a call log for bench/rechnung.sh: N calls in the order of time from 1 January 1996 in
// the local time of TZ, a few seconds to a minute apart, in random zones, each lasting from 1 to
// LONGEST seconds. The same SEED gives the same log.   Usage: bench_rechnungsdaten N LONGEST [SEED]
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <random>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fputs("usage: bench_rechnungsdaten N LONGEST [SEED]\n", stderr);
        return 2;
    }
    const long long anzahl = std::atoll(argv[1]);
    const long long laengste = std::atoll(argv[2]);
    std::mt19937_64 zufall(argc > 3 ? std::strtoull(argv[3], nullptr, 10) : 1996);
    constexpr const char* zonen[] = {"city", "region50", "region200", "fern"};
    tzset();
    std::tm anfang{};
    anfang.tm_year = 96;
    anfang.tm_mday = 1;
    anfang.tm_isdst = -1;
    std::time_t t = std::mktime(&anfang);
    std::puts("beginn,dauer,zone");
    for (long long i = 0; i < anzahl; ++i) {
        t += static_cast<std::time_t>(1 + zufall() % 60);
        std::tm ort{};
        localtime_r(&t, &ort);
        char zeit[32];
        std::strftime(zeit, sizeof zeit, "%Y-%m-%d %H:%M:%S", &ort);
        std::printf("%s,%llu,%s\n", zeit, 1 + zufall() % static_cast<unsigned long long>(laengste),
                    zonen[zufall() % 4]);
    }
    return 0;
}
