// The choice of the day-type text and the tariff lines, in the order the clock has always made it:
// a later condition overrides an earlier one, and a pair no row lists keeps the previous lines.
#include "tarif/textwahl.h"

#include <ctime>

#include "basis/textkatalog.h"
#include "calendar/kalender.h"
#include "tarif/tariftext.h"

namespace {

constexpr std::int32_t puffergroesse = 64;

// beweglicherFeiertag: the position of today in the year's Feiertagsliste, -1 for none.
void TagartTextWaehlen(const ZeitStatus& v, const ZeitStatus& u, int beweglicherFeiertag, char* text) {
    struct Festtag {
        std::uint8_t tag, monat;
        std::uint32_t id;
    };
    static constexpr Festtag festtage[] = {
        {1, 1, 802}, {1, 5, 806}, {3, 10, 810}, {24, 12, 811}, {25, 12, 812}, {26, 12, 813}, {31, 12, 814},
    };
    static constexpr std::uint32_t beweglicheIds[6] = {803, 804, 805, 807, 808, 809};

    if (v.tagart == TAGART_WERKTAG) KatalogText(800, puffergroesse, text);
    if (v.tagart == TAGART_WOCHENENDE) KatalogText(801, puffergroesse, text);
    for (const Festtag& f : festtage)
        if (v.tag == f.tag && v.monat == f.monat) KatalogText(f.id, puffergroesse, text);
    if (u.tagart == TAGART_ZWISCHEN_WERKTAG || u.tagart == TAGART_ZWISCHEN_WOCHENENDE)
        KatalogText(815, puffergroesse, text);
    if (beweglicherFeiertag >= 0 && beweglicherFeiertag < 6)
        KatalogText(beweglicheIds[beweglicherFeiertag], puffergroesse, text);
}

// The position of the record's day in its year's Feiertagsliste, -1 for none.
int BeweglicherFeiertag(const ZeitStatus& s) {
    const Tageszahl heute = julian(s.tag, s.monat, s.jahr);
    const Feiertagsliste liste = feiertage(s.jahr);
    for (int i = 0; i < 6; ++i)
        if (heute == liste.tage[i]) return i;
    return -1;
}

// The rows in the order they are tested; the first that matches gives the block.
bool TarifzeileGilt(std::uint8_t tagart, std::uint8_t tarifzeit) {
    struct Reihe {
        std::uint8_t tagartA, tagartB, tarifzeit;
    };
    static constexpr Reihe reihen[] = {
        {1, 1, 1}, {1, 1, 2}, {1, 1, 3},  {1, 1, 4},  {1, 1, 5},  {2, 2, 6},  {2, 2, 7},
        {3, 5, 9}, {3, 5, 8}, {4, 4, 12}, {4, 4, 13}, {4, 4, 10}, {4, 4, 11},
    };
    for (const Reihe& r : reihen)
        if ((tagart == r.tagartA || tagart == r.tagartB) && tarifzeit == r.tarifzeit) return true;
    return false;
}

// The texts for a classification whose movable holiday is known.
void TexteFuer(const ZeitStatus& anzeige, const ZeitStatus& arbeit, int beweglicherFeiertag,
               Anzeigetexte& texte) {
    TagartTextWaehlen(anzeige, arbeit, beweglicherFeiertag, texte.tagArtText);
    if (!TarifzeileGilt(anzeige.tagart, anzeige.tarifzeit)) return;
    for (std::uint32_t k = 0; k < kTarifzeilen; ++k)
        KatalogText(TarifTextId(anzeige.tarifzeit, k), puffergroesse, texte.tarifZeilen[k]);
}

} // namespace

void TexteWaehlen(const ZeitStatus& anzeige, const ZeitStatus& arbeit, Anzeigetexte& texte) {
    TexteFuer(anzeige, arbeit, BeweglicherFeiertag(anzeige), texte);
}

Anzeigestand AnzeigeBerechnen(Augenblick moment, const Anzeigestand& bisher) {
    Anzeigestand stand{};
    const std::tm zeit = OrtszeitImBereich(moment);
    const Einordnung einordnung = Einordnen(zeit, bisher.status);
    stand.status = einordnung.status;
    stand.texte = bisher.texte;
    TexteFuer(stand.status, stand.status, einordnung.beweglicherFeiertag, stand.texte);
    std::strftime(stand.uhrzeitText, sizeof stand.uhrzeitText, "%H:%M:%S", &zeit);
    return stand;
}
