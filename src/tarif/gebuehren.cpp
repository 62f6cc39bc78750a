// The cost of a call: the zone lines of the catalogue read as numbers, and the units of a call
// counted stretch by stretch between the changes of tariff period.
#include "tarif/gebuehren.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <string_view>

#include "calendar/wechsel.h"
#include "calendar/zeitwotag.h"
#include "tarif/tariftext.h"

namespace {

constexpr const char* schluessel[kZonenAnzahl] = {"city", "region50", "region200", "fern"};
constexpr const char* namen[kZonenAnzahl] = {"City", "Region 50", "Region 200", "Fern"};

// One figure of a zone line: its value in units of 1/teiler and its two written forms.
struct Zahl {
    std::int32_t wert = 0;
    char geschrieben[8] = ""; // as stored, blanks trimmed
    char json[8] = "";        // decimal point, no leading zeros
};

// Reads the next figure at or after p: digits, optionally a comma or point and more digits.
// The catalogue is part of the program, so a line that breaks the form is a broken build.
Zahl ZahlLesen(std::string_view zeile, std::size_t& p, std::int32_t teiler) {
    assert(p < zeile.size() && "a zone line cut short");
    while (p < zeile.size() && (zeile[p] < '0' || zeile[p] > '9')) ++p;
    const std::size_t anfang = p;
    std::int32_t ganz = 0, bruch = 0, bruchTeiler = 1;
    for (; p < zeile.size() && zeile[p] >= '0' && zeile[p] <= '9'; ++p) ganz = ganz * 10 + (zeile[p] - '0');
    if (p < zeile.size() && (zeile[p] == ',' || zeile[p] == '.') && p + 1 < zeile.size() &&
        zeile[p + 1] >= '0' && zeile[p + 1] <= '9') {
        for (++p; p < zeile.size() && zeile[p] >= '0' && zeile[p] <= '9'; ++p) {
            bruch = bruch * 10 + (zeile[p] - '0');
            bruchTeiler *= 10;
        }
    }
    assert(p > anfang && p - anfang < sizeof Zahl::geschrieben && "a zone line without its figure");
    assert(bruch * teiler % bruchTeiler == 0 && "a zone figure finer than its unit");
    Zahl z;
    z.wert = ganz * teiler + bruch * teiler / bruchTeiler;
    std::memcpy(z.geschrieben, zeile.data() + anfang, p - anfang);
    // The JSON form: the same digits, the integer part without leading zeros, a decimal point.
    std::size_t q = anfang, n = 0;
    while (q + 1 < p && zeile[q] == '0' && zeile[q + 1] >= '0' && zeile[q + 1] <= '9') ++q;
    for (; q < p; ++q) z.json[n++] = zeile[q] == ',' ? '.' : zeile[q];
    return z;
}

struct Zonenzeile {
    Zonenzahlen zahlen;
    Zonentexte texte;
};

struct Zonentabelle {
    Zonenzeile zeilen[kTarifzeiten + 1][kZonenAnzahl];
};

Zonentabelle TabelleLesen() {
    Zonentabelle t{};
    for (int tarifzeit = 1; tarifzeit <= kTarifzeiten; ++tarifzeit) {
        for (int zone = 0; zone < kZonenAnzahl; ++zone) {
            const std::string_view zeile = TarifText(static_cast<std::uint8_t>(tarifzeit),
                                                     kTarifzeileZone + static_cast<std::uint32_t>(zone));
            // The three figures follow the colon and the two semicolons ("(3 min)" is no figure).
            std::size_t p = 0;
            const Zahl sek = ZahlLesen(zeile, p, 2);
            p = zeile.find(';', p);
            const Zahl dreiMin = ZahlLesen(zeile, p, 100);
            p = zeile.find(';', p);
            const Zahl stunde = ZahlLesen(zeile, p, 100);
            assert(sek.wert > 0 && "a unit of no length");
            Zonenzeile& z = t.zeilen[tarifzeit][zone];
            z.zahlen = {sek.wert, dreiMin.wert, stunde.wert};
            std::memcpy(z.texte.sekProTE, sek.json, sizeof sek.json);
            std::memcpy(z.texte.dmPro3Min, dreiMin.json, sizeof dreiMin.json);
            std::memcpy(z.texte.dmProStunde, stunde.json, sizeof stunde.json);
            std::memcpy(z.texte.sekProTEAnzeige, sek.geschrieben, sizeof sek.geschrieben);
        }
    }
    return t;
}

const Zonenzeile& Zeile(std::uint8_t tarifzeit, Zone zone) {
    static const Zonentabelle tabelle = TabelleLesen();
    assert(tarifzeit >= 1 && tarifzeit <= kTarifzeiten && "no such tariff period");
    return tabelle.zeilen[tarifzeit][static_cast<int>(zone)];
}

std::uint8_t TarifzeitVon(Augenblick moment) {
    ZeitStatus s{};
    return Klassifizieren(moment, s).tarifzeit;
}

void Hinzufuegen(Anruf& a, std::uint8_t tarifzeit, std::int64_t beginnHalbe, std::int32_t laenge,
                 std::int64_t einheiten) {
    if (a.abschnittAnzahl > 0) {
        Abschnitt& letzter = a.abschnitte[a.abschnittAnzahl - 1];
        if (letzter.tarifzeit == tarifzeit && letzter.halbeSekundenProTE == laenge) {
            letzter.einheiten += einheiten;
            return;
        }
    }
    assert(a.abschnittAnzahl < kAbschnitteMax && "more tariff stretches than a week can have");
    a.abschnitte[a.abschnittAnzahl++] = {tarifzeit, beginnHalbe, laenge, einheiten};
}

} // namespace

const char* ZonenSchluessel(Zone zone) { return schluessel[static_cast<int>(zone)]; }
const char* ZonenName(Zone zone) { return namen[static_cast<int>(zone)]; }

bool ZoneLesen(const char* text, Zone& zone) {
    for (int i = 0; i < kZonenAnzahl; ++i) {
        if (std::strcmp(text, schluessel[i]) == 0) {
            zone = static_cast<Zone>(i);
            return true;
        }
    }
    return false;
}

const Zonenzahlen& ZonenZahlen(std::uint8_t tarifzeit, Zone zone) { return Zeile(tarifzeit, zone).zahlen; }
const Zonentexte& ZonenTexte(std::uint8_t tarifzeit, Zone zone) { return Zeile(tarifzeit, zone).texte; }

namespace {

// The changes as NaechsterWechsel finds them, each time anew.
struct Ungespeichert {
    static Wechsel Naechster(Augenblick moment) { return NaechsterWechsel(moment); }
    static std::uint8_t Tarifzeit(Augenblick moment) { return TarifzeitVon(moment); }
};

} // namespace

void Tarifverlauf::Erfassen(Augenblick von, Augenblick bis) {
    Ungespeichert quelle;
    Fuellen(von, bis, quelle);
}

void Tarifverlauf::Erfassen(Augenblick von, Augenblick bis, Wechselspeicher& speicher) {
    Fuellen(von, bis, speicher);
}

template <class Wechselquelle>
void Tarifverlauf::Fuellen(Augenblick von, Augenblick bis, Wechselquelle& quelle) {
    assert(bis >= von && bis - von <= kVerlaufHoechstdauer && "a span longer than the search needs");
    anzahl_ = 1;
    beginn_[0] = von;
    tarifzeit_[0] = quelle.Tarifzeit(von);
    for (;;) {
        const Wechsel wechsel = quelle.Naechster(beginn_[anzahl_ - 1]);
        if (wechsel.keiner || wechsel.wann <= beginn_[anzahl_ - 1]) {
            beginn_[anzahl_] = kOhneEnde; // the calendar ends first
            break;
        }
        beginn_[anzahl_] = wechsel.wann;
        if (wechsel.wann > bis) break;
        assert(anzahl_ < kStreckenMax && "more period changes than two weeks can have");
        tarifzeit_[anzahl_++] = wechsel.tarifzeit;
    }
    bis_ = bis;
}

Tarifverlauf::Strecke Tarifverlauf::StreckeVon(Augenblick moment) const {
    assert(Umfasst(moment, moment) && "a moment outside the periods found");
    const auto* ende = std::upper_bound(beginn_.begin() + 1, beginn_.begin() + anzahl_, moment);
    const auto i = ende - beginn_.begin() - 1;
    return {tarifzeit_[static_cast<std::size_t>(i)], *ende};
}

// Units begin at 0, L1, L1 + L2, ... half-seconds; a unit's length is that of the period in
// force in the second it begins. Within one period the starts are evenly spaced, so each stretch
// up to the next change of period is counted with one division.
Anruf AnrufZaehlen(const Tarifverlauf& verlauf, Augenblick beginn, std::int64_t dauer, Zone zone,
                   std::int64_t* spielraum) {
    assert(verlauf.Umfasst(beginn, beginn + static_cast<Augenblick>(dauer)) &&
           "a call beyond the periods found");
    Anruf a;
    a.zone = zone;
    a.beginn = beginn;
    a.dauer = dauer;
    const std::int64_t ende = 2 * dauer; // the last half-second at which a unit may begin
    std::int64_t naechste = 0;           // the start of the next unit
    std::int64_t raum = Tarifverlauf::kOhneEnde;
    while (naechste <= ende) {
        const Augenblick sekunde = beginn + static_cast<Augenblick>(naechste / 2);
        const Tarifverlauf::Strecke strecke = verlauf.StreckeVon(sekunde);
        // The last half-second that still belongs to this period.
        std::int64_t letzte = ende;
        if (strecke.ende != Tarifverlauf::kOhneEnde)
            letzte = std::min(ende, 2 * static_cast<std::int64_t>(strecke.ende - beginn) - 1);
        const std::int32_t laenge = Zeile(strecke.tarifzeit, zone).zahlen.halbeSekundenProTE;
        const std::int64_t einheiten = (letzte - naechste) / laenge + 1;
        Hinzufuegen(a, strecke.tarifzeit, naechste, laenge, einheiten);
        a.einheiten += einheiten;
        naechste += einheiten * laenge;
        // Begun later, the last unit here would next fall into another period at the stretch's end.
        if (strecke.ende != Tarifverlauf::kOhneEnde)
            raum = std::min<std::int64_t>(raum, strecke.ende - (beginn + (naechste - laenge) / 2));
    }
    a.pfennig = a.einheiten * kPfennigProTE;
    if (spielraum) *spielraum = raum;
    return a;
}

Anruf AnrufBerechnen(Augenblick beginn, std::int64_t dauer, Zone zone) {
    Tarifverlauf verlauf;
    verlauf.Erfassen(beginn, beginn + static_cast<Augenblick>(dauer));
    return AnrufZaehlen(verlauf, beginn, dauer, zone);
}
