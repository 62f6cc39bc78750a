// The tests' own reader of the time-zone database: the zones under /usr/share/zoneinfo and the
// offset changes a TZif file lists (its 64-bit data, RFC 8536). Written apart from the program's
// code, so the tests can hold the program against it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace tzif {

struct Uebergang {
    std::int64_t wann;    // the first second of the new offset
    std::int32_t vorher;  // UTC offset before, in seconds
    std::int32_t nachher; // UTC offset from then on
};

struct Zone {
    std::string name; // as TZ takes it: "Europe/Berlin"
    std::vector<Uebergang> uebergaenge;
};

namespace detail {

inline std::int64_t Gross(const unsigned char* p, int bytes) {
    std::uint64_t wert = 0;
    for (int i = 0; i < bytes; ++i) wert = wert << 8 | p[i];
    if (bytes == 4) return static_cast<std::int32_t>(static_cast<std::uint32_t>(wert));
    return static_cast<std::int64_t>(wert);
}

struct Kopf {
    std::int64_t isut, isstd, leap, time, type, chars;
};

inline bool KopfLesen(const std::vector<unsigned char>& d, std::size_t at, Kopf& k) {
    if (d.size() < at + 44 || d[at] != 'T' || d[at + 1] != 'Z' || d[at + 2] != 'i' || d[at + 3] != 'f')
        return false;
    const unsigned char* p = d.data() + at + 20;
    k = {Gross(p, 4), Gross(p + 4, 4), Gross(p + 8, 4), Gross(p + 12, 4), Gross(p + 16, 4), Gross(p + 20, 4)};
    return true;
}

} // namespace detail

// The offset changes of a TZif file, from its version-2 data where it has them; false if the
// file is none.
inline bool Lesen(const std::filesystem::path& pfad, std::vector<Uebergang>& aus) {
    std::ifstream f(pfad, std::ios::binary);
    const std::vector<unsigned char> d{std::istreambuf_iterator<char>(f), {}};
    detail::Kopf k{};
    if (!detail::KopfLesen(d, 0, k)) return false;
    std::size_t at = 44;
    int zeitBytes = 4;
    if (d[4] >= '2') {
        at += k.time * 5 + k.type * 6 + k.chars + k.leap * 8 + k.isstd + k.isut;
        if (!detail::KopfLesen(d, at, k)) return false;
        at += 44;
        zeitBytes = 8;
    }
    if (d.size() < at + k.time * (zeitBytes + 1) + k.type * 6) return false;
    const unsigned char* zeiten = d.data() + at;
    const unsigned char* indizes = zeiten + k.time * zeitBytes;
    const unsigned char* typen = indizes + k.time;
    auto versatz = [&](std::size_t typ) {
        return static_cast<std::int32_t>(detail::Gross(typen + 6 * typ, 4));
    };
    // Before the first change the first type applies (RFC 8536, 3.2).
    std::int32_t vorher = versatz(0);
    aus.clear();
    for (std::int64_t i = 0; i < k.time; ++i) {
        const std::int32_t nachher = versatz(indizes[i]);
        aus.push_back({detail::Gross(zeiten + i * zeitBytes, zeitBytes), vorher, nachher});
        vorher = nachher;
    }
    return true;
}

// Every zone of the database once: of names whose files are the same (links, copies) the first
// in name order. The posix/ and right/ trees (the same zones again, and leap seconds) are left out.
inline std::vector<Zone> AlleZonen(const std::filesystem::path& wurzel = "/usr/share/zoneinfo") {
    namespace fs = std::filesystem;
    std::map<std::string, fs::path> namen;
    for (const auto& e : fs::recursive_directory_iterator(wurzel)) {
        if (!e.is_regular_file()) continue;
        const std::string name = fs::relative(e.path(), wurzel).string();
        if (name.starts_with("posix/") || name.starts_with("right/")) continue;
        namen.emplace(name, e.path());
    }
    std::vector<Zone> zonen;
    std::map<std::vector<unsigned char>, bool> gesehen;
    for (const auto& [name, pfad] : namen) {
        std::ifstream f(pfad, std::ios::binary);
        std::vector<unsigned char> inhalt{std::istreambuf_iterator<char>(f), {}};
        Zone z{name, {}};
        if (!Lesen(pfad, z.uebergaenge) || !gesehen.emplace(std::move(inhalt), true).second) continue;
        zonen.push_back(std::move(z));
    }
    return zonen;
}

} // namespace tzif
