// The next change of period and the period itself at every offset change of every zone of the
// time-zone database, one second before and after, against the tariff oracle: the zones' own
// changes fall on any minute and second (00:06:32 when Berlin left its mean time in 1893). Both
// as NaechsterWechsel finds them and from the changes a Wechselspeicher keeps, asked in any order.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <utility>
#include <vector>

#include "calendar/wechsel.h"
#include "calendar/zeitwotag.h"
#include "common/tariforakel.h"
#include "common/tzif.h"
#include "common/zeitzone.h"

namespace {

using namespace std::chrono;

// The range the clock classifies: local years 1583 to 9999, with a day to spare either side.
constexpr std::int64_t kErsteSekunde = -12212553600 + 86400;  // 1583-01-01T00:00:00Z
constexpr std::int64_t kLetzteSekunde = 253402300799 - 86400; // 9999-12-31T23:59:59Z

// The oracle's view of one zone: the file's offset changes, and after the last of them the rule
// the C library reads from the file's footer.
class Zonenorakel {
public:
    explicit Zonenorakel(const std::vector<tzif::Uebergang>& u) : u_(u) {}

    std::int64_t Versatz(std::int64_t t) const {
        const auto nach = std::upper_bound(
            u_.begin(), u_.end(), t, [](std::int64_t w, const tzif::Uebergang& x) { return w < x.wann; });
        if (nach == u_.end() && !u_.empty()) {
            std::tm lokal{};
            const std::time_t tt = t;
            localtime_r(&tt, &lokal);
            return lokal.tm_gmtoff;
        }
        return nach == u_.begin() ? (u_.empty() ? 0 : u_.front().vorher) : std::prev(nach)->nachher;
    }

    int Tarifzeit(std::int64_t t) { return uhr_.Fuer(Ortszeit(t)).tarifzeit; }

    sys_seconds Ortszeit(std::int64_t t) const { return sys_seconds{seconds{t + Versatz(t)}}; }

    // The next local full hour or offset change after t at which the oracle's period differs.
    Wechsel NaechsterWechsel(std::int64_t t) {
        const int jetzt = Tarifzeit(t);
        for (;;) {
            const std::int64_t lokal = t + Versatz(t);
            std::int64_t e = (lokal - ((lokal % 3600) + 3600) % 3600) + 3600 - Versatz(t);
            const auto nach = std::upper_bound(
                u_.begin(), u_.end(), t, [](std::int64_t w, const tzif::Uebergang& x) { return w < x.wann; });
            if (nach != u_.end()) e = std::min(e, nach->wann);
            if (int{year_month_day{floor<days>(Ortszeit(e))}.year()} > kLetztesJahr)
                return {e, static_cast<std::uint8_t>(jetzt), true};
            if (const int neu = Tarifzeit(e); neu != jetzt) return {e, static_cast<std::uint8_t>(neu)};
            t = e;
        }
    }

private:
    const std::vector<tzif::Uebergang>& u_;
    orakel::Wanduhr uhr_;
};

TEST(Uebergaenge, JedeZoneJederWechselEineSekundeDavorUndDanach) {
    const std::vector<tzif::Zone> zonen = tzif::AlleZonen();
    ASSERT_GT(zonen.size(), 300u) << "the time-zone database is missing";
    ZeitzoneWaechter waechter("UTC");
    std::size_t geprueft = 0;
    for (const tzif::Zone& zone : zonen) {
        ZeitzoneWaechter::Setzen(zone.name.c_str());
        Zonenorakel orakel(zone.uebergaenge);
        int fehler = 0;
        std::vector<std::pair<std::int64_t, Wechsel>> gefragt;
        for (const tzif::Uebergang& u : zone.uebergaenge) {
            if (u.wann < kErsteSekunde || u.wann > kLetzteSekunde) continue;
            for (const std::int64_t m : {u.wann - 1, u.wann + 1}) {
                ++geprueft;
                const Wechsel erwartet = orakel.NaechsterWechsel(m);
                gefragt.emplace_back(m, erwartet);
                const Wechsel w = NaechsterWechsel(static_cast<std::time_t>(m));
                ZeitStatus s{};
                const bool gleich =
                    w.wann == erwartet.wann && w.tarifzeit == erwartet.tarifzeit &&
                    w.keiner == erwartet.keiner &&
                    Klassifizieren(static_cast<std::time_t>(m), s).tarifzeit == orakel.Tarifzeit(m);
                // One line for each of a zone's first few differences, not thousands.
                if (!gleich && ++fehler <= 3)
                    ADD_FAILURE() << zone.name << " from " << m << " (change at " << u.wann << ", "
                                  << u.vorher << " s to " << u.nachher << " s): next change " << w.wann
                                  << " to " << int{w.tarifzeit} << ", expected " << erwartet.wann << " to "
                                  << int{erwartet.tarifzeit} << "; period " << int{s.tarifzeit}
                                  << ", expected " << orakel.Tarifzeit(m);
            }
        }
        // The same moments in random order from the changes kept day by day, as a bill asks.
        std::shuffle(gefragt.begin(), gefragt.end(), std::mt19937_64(geprueft));
        Wechselspeicher speicher;
        for (const auto& [m, erwartet] : gefragt) {
            const Wechsel w = speicher.Naechster(m);
            if ((w.wann != erwartet.wann || w.tarifzeit != erwartet.tarifzeit ||
                 w.keiner != erwartet.keiner || speicher.Tarifzeit(m) != orakel.Tarifzeit(m)) &&
                ++fehler <= 6)
                ADD_FAILURE() << zone.name << " from " << m << ", from the days kept: next change " << w.wann
                              << " to " << int{w.tarifzeit} << ", expected " << erwartet.wann << " to "
                              << int{erwartet.tarifzeit} << "; period " << int{speicher.Tarifzeit(m)}
                              << ", expected " << orakel.Tarifzeit(m);
        }
    }
    std::printf("%zu zones, %zu moments\n", zonen.size(), geprueft);
}

} // namespace
