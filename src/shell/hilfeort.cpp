// The clock's place in the help viewer's environment.
#include "shell/hilfeort.h"

#include "platform/host.h"

#include <cstdint>
#include <cstring>

extern char** environ;

namespace {

static_assert(sizeof(void*) >= sizeof(std::uint64_t), "the place is packed into a pointer");

// Four values of 16 bits: left and bottom signed, width and height above 0 (0: no place).
struct Gepackt {
    std::int16_t links = 0, unten = 0;
    std::uint16_t breite = 0, hoehe = 0;
};

bool Passt16(long wert, long von, long bis) { return wert >= von && wert <= bis; }

} // namespace

void* UhrPlatzPacken(HWND rahmen) {
    SWP swp{};
    PlatformArbeitsplatz platz;
    if (!WinQueryWindowPos(rahmen, &swp) || !PlatformArbeitsplatzLesen(rahmen, platz)) return nullptr;
    // The client area with the decoration the desktop draws around it, in the screen's pixels.
    const long s = PlatformSkala();
    const long links = (swp.x + RAHMEN_RAND - platz.links) * s;
    const long unten = (swp.y + RAHMEN_RAND - platz.unten) * s;
    const long breite = (AnwendungBreite(swp.cx) + platz.links + platz.rechts) * s;
    const long hoehe = (AnwendungHoehe(swp.cy) + platz.unten + platz.oben) * s;
    if (!Passt16(links, INT16_MIN, INT16_MAX) || !Passt16(unten, INT16_MIN, INT16_MAX) ||
        !Passt16(breite, 1, UINT16_MAX) || !Passt16(hoehe, 1, UINT16_MAX))
        return nullptr;
    const std::uint64_t wert = static_cast<std::uint16_t>(links) |
                               std::uint64_t{static_cast<std::uint16_t>(unten)} << 16 |
                               std::uint64_t{static_cast<std::uint16_t>(breite)} << 32 |
                               std::uint64_t{static_cast<std::uint16_t>(hoehe)} << 48;
    // The help thread's one argument carries the place itself. NOLINTNEXTLINE(performance-no-int-to-ptr)
    return reinterpret_cast<void*>(static_cast<std::uintptr_t>(wert));
}

std::string UmgebungMitUhrPlatz(void* gepackt) {
    const std::uint64_t wert = reinterpret_cast<std::uintptr_t>(gepackt);
    const Gepackt p{static_cast<std::int16_t>(wert & 0xFFFF), static_cast<std::int16_t>(wert >> 16 & 0xFFFF),
                    static_cast<std::uint16_t>(wert >> 32 & 0xFFFF), static_cast<std::uint16_t>(wert >> 48)};
    const std::size_t laenge = std::strlen(kUhrPlatzName);
    std::string block;
    for (char** e = environ; e && *e; ++e) {
        if (std::strncmp(*e, kUhrPlatzName, laenge) == 0 && (*e)[laenge] == '=') continue;
        block += *e;
        block += '\0';
    }
    if (p.breite > 0 && p.hoehe > 0) {
        block += std::string(kUhrPlatzName) + '=' + std::to_string(p.links) + ',' + std::to_string(p.unten) +
                 ',' + std::to_string(p.breite) + ',' + std::to_string(p.hoehe);
        block += '\0';
    }
    block += '\0';
    return block;
}
