// What a call costs under the tariffs the clock shows: the four zones, the figures of their zone
// lines, and the units (TE of 0,12 DM) of a call from its start and length.
#pragma once

#include <array>
#include <cstdint>
#include <ctime>
#include <limits>

#include "calendar/augenblick.h"
#include "calendar/wechsel.h"

enum class Zone : std::uint8_t { City = 0, Region50 = 1, Region200 = 2, Fern = 3 };
inline constexpr int kZonenAnzahl = 4;
inline constexpr std::int64_t kPfennigProTE = 12;

// The key on the command line ("city", "region50", "region200", "fern") and the name the window
// shows ("City", "Region 50", "Region 200", "Fern").
const char* ZonenSchluessel(Zone zone);
const char* ZonenName(Zone zone);
// Reads a key; false for anything else.
bool ZoneLesen(const char* text, Zone& zone);

// The figures of one zone line of a tariff period, as the catalogue stores them. Unit lengths
// are whole half-seconds (22,5 s is 45), prices whole pfennigs (02,88 DM is 288).
struct Zonenzahlen {
    std::int32_t halbeSekundenProTE;
    std::int32_t pfennigPro3Min;
    std::int32_t pfennigProStunde;
};

// The figures of the zone line of tariff period tarifzeit (1 to 13). Read from the catalogue
// once; allocates nothing after that.
const Zonenzahlen& ZonenZahlen(std::uint8_t tarifzeit, Zone zone);

// The same figures as written, for output: sekProTEAnzeige as the window shows it ("22,5",
// "90,0", "150"); the others as JSON numbers with the catalogue's digits, a decimal point and no
// leading zeros ("22.5", "90.0", "0.24", "2.88", "4.80").
struct Zonentexte {
    char sekProTE[8];
    char dmPro3Min[8];
    char dmProStunde[8];
    char sekProTEAnzeige[8];
};
const Zonentexte& ZonenTexte(std::uint8_t tarifzeit, Zone zone);

// A run of units that begin in the same tariff period.
struct Abschnitt {
    std::uint8_t tarifzeit;
    std::int64_t beginnHalbe; // when its first unit begins, in half-seconds after the call began
    std::int32_t halbeSekundenProTE;
    std::int64_t einheiten;
};

// Enough for a week of calls across every holiday: a day has at most seven period changes.
inline constexpr int kAbschnitteMax = 128;
inline constexpr std::int64_t kAnrufHoechstdauer = std::int64_t{7} * 24 * 3600;

struct Anruf {
    Zone zone = Zone::City;
    Augenblick beginn = 0;
    std::int64_t dauer = 0;     // real elapsed seconds
    std::int64_t einheiten = 0; // every unit that begins at or before the end
    std::int64_t pfennig = 0;   // einheiten * 12
    std::array<Abschnitt, kAbschnitteMax> abschnitte{};
    int abschnittAnzahl = 0;
};

// The call of dauer seconds (0 to kAnrufHoechstdauer + 1) in zone that begins at beginn,
// classified in the local time of TZ exactly as the window classifies a moment. A call of 0
// seconds has its first unit. Allocates nothing.
Anruf AnrufBerechnen(Augenblick beginn, std::int64_t dauer, Zone zone);

// The tariff periods in force over a span of time, as NaechsterWechsel finds their changes:
// found once, then asked for many calls (the search for the cheapest start, a bill).
class Tarifverlauf {
public:
    // Two weeks and a day of changes, with room to spare: a day has at most seven.
    static constexpr int kStreckenMax = 256;

    // Finds the periods of every second from von to bis (at most kVerlaufHoechstdauer later).
    void Erfassen(Augenblick von, Augenblick bis);
    // The same from the changes a Wechselspeicher keeps: for many spans in any order.
    void Erfassen(Augenblick von, Augenblick bis, Wechselspeicher& speicher);
    // Whether every second from von to bis is known.
    bool Umfasst(Augenblick von, Augenblick bis) const {
        return anzahl_ > 0 && von >= beginn_[0] && bis <= bis_;
    }

    // The stretch that holds moment (which Umfasst): its period and the first second after it,
    // or kOhneEnde where the calendar ends before the period does.
    struct Strecke {
        std::uint8_t tarifzeit;
        Augenblick ende;
    };
    Strecke StreckeVon(Augenblick moment) const;

    static constexpr Augenblick kOhneEnde = std::numeric_limits<Augenblick>::max();

private:
    template <class Wechselquelle> void Fuellen(Augenblick von, Augenblick bis, Wechselquelle& quelle);

    std::array<Augenblick, kStreckenMax + 1> beginn_{}; // stretch i is [beginn_[i], beginn_[i + 1])
    std::array<std::uint8_t, kStreckenMax> tarifzeit_{};
    int anzahl_ = 0;
    Augenblick bis_ = 0;
};
inline constexpr std::int64_t kVerlaufHoechstdauer = 2 * kAnrufHoechstdauer + 1;

// The one counting rule of every call, on periods already found: the call of dauer seconds in
// zone from beginn (verlauf umfasst beginn to beginn + dauer). With spielraum, also how many
// seconds later the call could begin with each unit still in the period it is in now, and so at
// the same cost: the least, over the stretches the call touches, of the time from its last unit
// there to the stretch's end.
Anruf AnrufZaehlen(const Tarifverlauf& verlauf, Augenblick beginn, std::int64_t dauer, Zone zone,
                   std::int64_t* spielraum = nullptr);
