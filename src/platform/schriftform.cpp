// The font's stored form (schriftform.h).
#include "platform/schriftform.h"

#include <cstring>

namespace {

// Turns a rendered font into bytes and back, and wraps those bytes in a keyed cache file with a
// checksum. Writing appends to one vector; reading moves a cursor that is checked against the end
// before bytes are taken. Both directions must keep the same field order, since nothing in the
// bytes names a field. CacheLesen tests form, checksum, key and font in that order, and the font
// comes out filled only when all four hold.
static_assert(sizeof(Glyphe) == 16, "the form holds the records as they lie in memory");

// Far beyond any font the window system renders (12 px at scale 4 needs about 100 KB).
constexpr std::uint32_t kDeckungHoechstens = 16u << 20;
constexpr std::int32_t kMassHoechstens = 4096;

void Anhaengen(std::vector<std::uint8_t>& aus, const void* daten, std::size_t n) {
    const auto* p = static_cast<const std::uint8_t*>(daten);
    aus.insert(aus.end(), p, p + n);
}

// On failure neither p nor ziel changes. Comparing the bytes left with n avoids forming a pointer
// beyond the buffer; p must not lie past ende.
bool Lesen(const std::uint8_t*& p, const std::uint8_t* ende, void* ziel, std::size_t n) {
    if (static_cast<std::size_t>(ende - p) < n) return false;
    std::memcpy(ziel, p, n);
    p += n;
    return true;
}

// Undoes the zero runs of SchriftAblegen: with n = 5 the bytes 5 0 3 7 become 5 0 0 0 7. Bytes
// after the n-th value stay unread for the caller.
bool DeckungLesen(const std::uint8_t*& p, const std::uint8_t* ende, std::uint32_t n,
                  std::vector<std::uint8_t>& deckung) {
    deckung.reserve(n);
    while (deckung.size() < n && p < ende) {
        const std::uint8_t b = *p++;
        if (b != 0) {
            deckung.push_back(b);
            continue;
        }
        // A zero must be followed by its run length, which is at least 1 and may not overshoot n:
        // with 4 of 5 values read, a run of 2 is refused.
        if (p == ende || *p == 0 || deckung.size() + *p > n) return false;
        deckung.insert(deckung.end(), *p++, 0);
    }
    return deckung.size() == n;
}

bool Stimmig(const Schrift& schrift) {
    for (int mass : {schrift.aufstieg, schrift.abstieg, schrift.pixel})
        if (mass < 0 || mass > kMassHoechstens) return false;
    for (const Glyphe& g : schrift.glyphen) {
        // Widened before multiplying, as 65535 * 65535 would overflow an int.
        const std::size_t flaeche = std::size_t{g.breite} * g.hoehe;
        // A glyph without area may carry any offset. Testing the offset first keeps the
        // subtraction from wrapping: of 100 bytes, offset 90 leaves 10, so an area of 12 fails.
        if (flaeche > 0 &&
            (g.versatz > schrift.deckung.size() || flaeche > schrift.deckung.size() - g.versatz))
            return false;
    }
    return true;
}

} // namespace

// The path in datei is not stored, so a font read back has it empty.
void SchriftAblegen(const Schrift& schrift, std::vector<std::uint8_t>& aus) {
    const std::int32_t masse[3] = {schrift.aufstieg, schrift.abstieg, schrift.pixel};
    Anhaengen(aus, masse, sizeof masse);
    Anhaengen(aus, schrift.glyphen, sizeof schrift.glyphen);
    const auto laenge = static_cast<std::uint32_t>(schrift.deckung.size());
    Anhaengen(aus, &laenge, sizeof laenge);
    for (std::size_t i = 0; i < schrift.deckung.size();) {
        if (schrift.deckung[i] != 0) {
            aus.push_back(schrift.deckung[i++]);
            continue;
        }
        // One byte holds the length, so longer runs are split: 300 zeros become 0 255 0 45.
        std::uint8_t lauf = 0;
        while (i < schrift.deckung.size() && schrift.deckung[i] == 0 && lauf < 255) ++i, ++lauf;
        aus.push_back(0);
        aus.push_back(lauf);
    }
}

bool SchriftEntnehmen(const std::uint8_t*& p, const std::uint8_t* ende, Schrift& schrift) {
    schrift = Schrift{};
    std::int32_t masse[3] = {};
    std::uint32_t n = 0;
    bool ok = Lesen(p, ende, masse, sizeof masse) &&
              Lesen(p, ende, schrift.glyphen, sizeof schrift.glyphen) && Lesen(p, ende, &n, sizeof n) &&
              n <= kDeckungHoechstens && DeckungLesen(p, ende, n, schrift.deckung);
    schrift.aufstieg = masse[0];
    schrift.abstieg = masse[1];
    schrift.pixel = masse[2];
    // Stimmig comes last because it needs the sizes and the whole coverage in place. On failure p
    // stays where reading stopped.
    if (ok && Stimmig(schrift)) return true;
    schrift = Schrift{};
    return false;
}

std::uint64_t Pruefsumme(const std::uint8_t* daten, std::size_t laenge) {
    std::uint64_t summe = 0xcbf29ce484222325u;
    for (std::size_t i = 0; i < laenge; ++i) summe = (summe ^ daten[i]) * 0x100000001b3u;
    return summe;
}

// Replaces what aus held, unlike SchriftAblegen, which appends.
void CacheAblegen(std::string_view schluessel, const Schrift& schrift, std::vector<std::uint8_t>& aus) {
    aus.assign(schluessel.begin(), schluessel.end());
    SchriftAblegen(schrift, aus);
    const std::uint64_t summe = Pruefsumme(aus.data(), aus.size());
    Anhaengen(aus, &summe, sizeof summe);
}

Cachezustand CacheLesen(const std::uint8_t* daten, std::size_t laenge, std::string_view schluessel,
                        Schrift& schrift) {
    schrift = Schrift{};
    const std::string_view text(reinterpret_cast<const char*>(daten), laenge);
    // A file of another form of the cache (an older program's) is no damage.
    if (text.substr(0, kCacheForm.size()) != kCacheForm) {
        // The form line up to its last blank, without the number: a file with another number after
        // it is Fremd, anything else Beschaedigt.
        const std::string_view familie = kCacheForm.substr(0, kCacheForm.find_last_of(' ') + 1);
        return text.substr(0, familie.size()) == familie ? Cachezustand::Fremd : Cachezustand::Beschaedigt;
    }
    std::uint64_t summe = 0;
    if (laenge < sizeof summe) return Cachezustand::Beschaedigt;
    const std::size_t inhalt = laenge - sizeof summe;
    std::memcpy(&summe, daten + inhalt, sizeof summe);
    if (summe != Pruefsumme(daten, inhalt)) return Cachezustand::Beschaedigt;
    // Checked after the checksum, so a damaged key counts as Beschaedigt, not Fremd.
    if (inhalt < schluessel.size() || text.substr(0, schluessel.size()) != schluessel)
        return Cachezustand::Fremd;
    const std::uint8_t* p = daten + schluessel.size();
    // Bytes left over before the checksum are damage too; the font may have been read by then and
    // has to be emptied again.
    if (!SchriftEntnehmen(p, daten + inhalt, schrift) || p != daten + inhalt) {
        schrift = Schrift{};
        return Cachezustand::Beschaedigt;
    }
    return Cachezustand::Gut;
}
