// The call meter: zone buttons, start and stop, and the figures of the running call, refreshed on
// each second and at the very moment each new unit begins. A call begins at the second of the
// program clock when Start is pressed, as the cost model counts calls: its seconds are the
// clock's seconds.
#include "shell/zaehler.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "basis/uebersetzung.h"
#include "calendar/wechsel.h"
#include "calendar/zeitwotag.h"
#include "display/rahmen3d.h"
#include "platform/lesbar.h"
#include "platform/uhr.h"
#include "platform/zeichnen.h"
#include "shell/layout.h"
#include "shell/nebenfenster.h"
#include "shell/programmzustand.h"
#include "tarif/zaehlerstand.h"

namespace {

constexpr const char* kKlasse = "Gebuehrenzaehler";
constexpr LONG kBreite = 400, kHoehe = 246;

constexpr ULONG ID_ZONE = 100; // to 103, in the order of Zone
constexpr ULONG ID_START = 110;
constexpr ULONG ID_ZURUECK = 111;
constexpr ULONG ID_TAKT = 1; // the timer

// From the bottom up: the buttons, the panel of the period, the panel of the figures, the zone
// buttons, each this high, with the gaps between them and the edges as they are at the full
// height and at the least. A meter lower than the full height (where the screen leaves no more
// beside the clock's upper panels) narrows every gap alike.
constexpr LONG kKnoepfe = 30, kTarif = 54, kWerte = 86, kZonen = 22;
constexpr LONG kLueckenVoll[5] = {12, 12, 10, 10, 10}, kLueckenKnapp[5] = {6, 6, 5, 5, 4};
constexpr LONG kMinHoehe = kKnoepfe + kTarif + kWerte + kZonen + kLueckenKnapp[0] + kLueckenKnapp[1] +
                           kLueckenKnapp[2] + kLueckenKnapp[3] + kLueckenKnapp[4];
constexpr LONG kPanelX = 9, kPanelBreite = 382;
constexpr LONG kEtikettX = 24, kDoppelpunktX = 118, kWertX = 130;
// The figures' base lines above their panels' lower edges.
constexpr LONG kZeileBeginn = 64, kZeileDauer = 46, kZeileEinheiten = 28, kZeileBetrag = 10;
constexpr LONG kZeileName = 30, kZeileTakt = 10;

// Where the parts of a meter of a height lie: their lower edges.
struct Zaehlerform {
    LONG knoepfe = 0, tarif = 0, werte = 0, zonen = 0;
};

Zaehlerform FormFuer(LONG hoehe) {
    const LONG schlupf = kHoehe - kMinHoehe;
    const LONG anteil = std::clamp<LONG>(hoehe - kMinHoehe, 0, schlupf);
    LONG unten[5] = {};
    LONG knapp = 0, voll = 0;
    for (int i = 0; i < 4; ++i) {
        knapp += kLueckenKnapp[i];
        voll += kLueckenVoll[i];
        // The gaps below the part, rounded as a whole: the parts keep their heights.
        unten[i] = knapp + (voll - knapp) * anteil / schlupf;
    }
    return {unten[0], unten[1] + kKnoepfe, unten[2] + kKnoepfe + kTarif,
            unten[3] + kKnoepfe + kTarif + kWerte};
}

enum class Zustand { Bereit, Laeuft, Angehalten };

// The meter's own words in the user's language, in code page 437, made as it opens.
struct Zaehlertexte {
    // Code page 437 has no en dash; a hyphen stands for it in the title.
    std::string titel = Fenstertext(Uebersetzt("Zonaklok - Call meter"));
    std::string beginn = Fenstertext(Uebersetzt("Start")), dauer = Fenstertext(Uebersetzt("Duration")),
                einheiten = Fenstertext(Uebersetzt("Units")), betrag = Fenstertext(Uebersetzt("Charges"));
    std::string start = Fenstertext(UebersetztIm("button", "Start")), stopp = Fenstertext(Uebersetzt("Stop")),
                zuruecksetzen = Fenstertext(Uebersetzt("Reset"));
    // TRANSLATORS: seconds per unit (TE, Tarifeinheit) of the period in force.
    std::string takt = Fenstertext(Uebersetzt("%s s/TE"));
};

} // namespace

// A meter's own object, kept in the program's list of meters (programmzustand.h).
struct Zaehler {
    HWND rahmen = 0, anwendung = 0;
    HWND zonen[kZonenAnzahl] = {};
    HWND knopfStart = 0, knopfZurueck = 0;
    Zone zone = Zone::City;
    Zustand zustand = Zustand::Bereit;
    Augenblick beginn = 0;        // the call's first second, on the program clock
    std::int64_t vergangenMs = 0; // while stopped: how long the call ran
    Zaehleranzeige gezeigt{};     // what was last drawn
    Zaehlerform form = FormFuer(kHoehe);
    Zaehlertexte texte;
};

namespace {

std::int64_t Vergangen(const Zaehler& z) {
    if (z.zustand != Zustand::Laeuft) return z.vergangenMs;
    return std::max<std::int64_t>(0, UhrJetztMs() - static_cast<std::int64_t>(z.beginn) * 1000);
}

// What the meter shows; the period and its unit length for a meter that has no call yet are
// those in force now.
Zaehleranzeige Berechnen(const Zaehler& z, Zaehlerstand& stand) {
    Zaehleranzeige a{};
    a.laeuft = z.zustand == Zustand::Laeuft;
    a.zone = z.zone;
    if (z.zustand == Zustand::Bereit) {
        stand = Zaehlerstand{};
        ZeitStatus s{};
        stand.tarifzeit = Klassifizieren(UhrJetzt(), s).tarifzeit;
        std::snprintf(a.beginn, sizeof a.beginn, "-");
    } else {
        stand = ZaehlerstandBerechnen(z.beginn, Vergangen(z), z.zone);
        std::tm t{};
        Ortszeit(z.beginn, t);
        std::strftime(a.beginn, sizeof a.beginn, "%d.%m.%Y %H:%M:%S", &t);
    }
    const std::int64_t s = z.zustand == Zustand::Bereit ? 0 : Vergangen(z) / 1000;
    std::snprintf(a.dauer, sizeof a.dauer, "%lld:%02lld:%02lld", static_cast<long long>(s / 3600),
                  static_cast<long long>(s / 60 % 60), static_cast<long long>(s % 60));
    std::snprintf(a.einheiten, sizeof a.einheiten, "%lld", static_cast<long long>(stand.einheiten));
    std::snprintf(a.betrag, sizeof a.betrag, "%lld,%02lld DM", static_cast<long long>(stand.pfennig / 100),
                  static_cast<long long>(stand.pfennig % 100));
    Periodenname(stand.tarifzeit, a.name);
    std::snprintf(a.takt, sizeof a.takt, z.texte.takt.c_str(),
                  ZonenTexte(stand.tarifzeit, z.zone).sekProTEAnzeige);
    return a;
}

// A figure blanked to the panel's right edge, then drawn in the clock's colour for live values.
void Wert(HPS hps, LONG x, LONG grundlinie, LONG rechts, const char* text) {
    FarbBox(hps, CLR_PALEGRAY, {x, grundlinie - 4}, {rechts, grundlinie + 11});
    Schreiben(hps, x, grundlinie, text, CLR_DARKBLUE);
}

// When the figures next change: the next second of the call or the next unit, whichever comes
// first; for a meter without a call the next period change; a stopped call never changes.
void Wecken(const Zaehler& z, const Zaehlerstand& stand) {
    if (z.zustand == Zustand::Angehalten) {
        WinStopTimer(hab, z.anwendung, ID_TAKT);
        return;
    }
    std::int64_t ms;
    if (z.zustand == Zustand::Laeuft) {
        const std::int64_t v = Vergangen(z);
        ms = std::min(1000 - v % 1000, stand.naechsteEinheitMs - v);
    } else {
        const Augenblick jetzt = UhrJetzt();
        ms = std::min<std::int64_t>(NaechsterWechsel(jetzt).wann - jetzt, std::int64_t{24} * 3600) * 1000;
    }
    WinStartTimer(hab, z.anwendung, ID_TAKT, static_cast<ULONG>(std::max<std::int64_t>(1, ms)));
}

void WerteMalen(HPS hps, Zaehler& z) {
    Zaehlerstand stand;
    const Zaehleranzeige a = z.gezeigt = Berechnen(z, stand);
    GpiSetBackMix(hps, BM_LEAVEALONE);
    const LONG rechts = kPanelX + kPanelBreite - 4, werte = z.form.werte, tarif = z.form.tarif;
    Wert(hps, kWertX, werte + kZeileBeginn, rechts, a.beginn);
    Wert(hps, kWertX, werte + kZeileDauer, rechts, a.dauer);
    Wert(hps, kWertX, werte + kZeileEinheiten, rechts, a.einheiten);
    Wert(hps, kWertX, werte + kZeileBetrag, rechts, a.betrag);
    Wert(hps, kEtikettX, tarif + kZeileName, rechts, a.name);
    Wert(hps, kEtikettX, tarif + kZeileTakt, rechts, a.takt);
    Wecken(z, stand);
}

void Malen(HWND hwnd, Zaehler& z) {
    HPS hps = WinBeginPaint(hwnd, 0, nullptr);
    GpiSetColor(hps, CLR_PALEGRAY);
    POINTL ecke{kBreite, kHoehe};
    GpiBox(hps, DRO_FILL, &ecke, 0, 0);
    Rahmen3DKonvex(hps, kPanelX, z.form.werte, kPanelBreite, kWerte, 3);
    Rahmen3DKonkav(hps, kPanelX, z.form.tarif, kPanelBreite, kTarif, 3);
    GpiSetBackMix(hps, BM_LEAVEALONE);
    const struct {
        LONG y;
        const char* text;
    } etiketten[] = {{kZeileBeginn, z.texte.beginn.c_str()},
                     {kZeileDauer, z.texte.dauer.c_str()},
                     {kZeileEinheiten, z.texte.einheiten.c_str()},
                     {kZeileBetrag, z.texte.betrag.c_str()}};
    for (const auto& e : etiketten) {
        Schreiben(hps, kEtikettX, z.form.werte + e.y, e.text, CLR_BLACK);
        Schreiben(hps, kDoppelpunktX, z.form.werte + e.y, ":", CLR_BLACK);
    }
    WerteMalen(hps, z);
    WinEndPaint(hps);
}

void Auffrischen(Zaehler& z) {
    HPS hps = WinGetPS(z.anwendung);
    WerteMalen(hps, z);
    WinReleasePS(hps);
}

// What the meter shows, for screen readers (lesbar.h): its figures named by their labels, the
// period and its unit's length.
void Vorlesen(HWND hwnd, const Zaehler& z) {
    const Zaehleranzeige& a = z.gezeigt;
    const std::string tarif = Fenstertext(Uebersetzt("Tariff period")),
                      takt = Fenstertext(Uebersetzt("Seconds per unit"));
    const LONG rechts = kPanelX + kPanelBreite - 4, werte = z.form.werte, oben = z.form.tarif;
    const struct {
        std::string_view name, text;
        LONG x, y;
    } teile[] = {
        {z.texte.beginn, a.beginn, kWertX, werte + kZeileBeginn},
        {z.texte.dauer, a.dauer, kWertX, werte + kZeileDauer},
        {z.texte.einheiten, a.einheiten, kWertX, werte + kZeileEinheiten},
        {z.texte.betrag, a.betrag, kWertX, werte + kZeileBetrag},
        {tarif, a.name, kEtikettX, oben + kZeileName},
        {takt, a.takt, kEtikettX, oben + kZeileTakt},
    };
    ULONG schluessel = 0;
    for (const auto& t : teile) {
        Lesestueck s;
        s.schluessel = ++schluessel;
        s.name = t.name;
        s.text = t.text;
        s.ort = {t.x, t.y - 4, rechts, t.y + 12};
        PlattformLesestueck(hwnd, s);
        if (t.x != kWertX) continue;
        s.schluessel = ++schluessel; // the figure's label as it stands beside it
        s.name = {};
        s.text = t.name;
        s.ort = {kEtikettX, t.y - 4, kDoppelpunktX, t.y + 12};
        PlattformLesestueck(hwnd, s);
    }
}

// The zone may change only while no call runs.
void Umschalten(Zaehler& z, Zustand neu) {
    if (neu == Zustand::Laeuft) {
        z.beginn = UhrJetzt();
    } else if (z.zustand == Zustand::Laeuft) {
        z.vergangenMs = Vergangen(z);
    }
    if (neu == Zustand::Bereit) z.vergangenMs = 0;
    z.zustand = neu;
    for (HWND knopf : z.zonen) WinEnableWindow(knopf, neu != Zustand::Laeuft);
    WinSetWindowText(z.knopfStart, (neu == Zustand::Laeuft ? z.texte.stopp : z.texte.start).c_str());
    Auffrischen(z);
}

void StartStopp(Zaehler& z) {
    Umschalten(z, z.zustand == Zustand::Laeuft ? Zustand::Angehalten : Zustand::Laeuft);
}

void Anlegen(HWND hwnd, Zaehler& z) {
    ZonenknoepfeAnlegen(hwnd, 24, z.form.zonen, ID_ZONE, z.zone, z.zonen);
    z.knopfStart =
        WinCreateWindow(hwnd, WC_BUTTON, z.texte.start.c_str(), WS_VISIBLE | WS_SYNCPAINT | BS_PUSHBUTTON, 40,
                        z.form.knoepfe, 140, kKnoepfe, hwnd, HWND_TOP, ID_START, nullptr, nullptr);
    z.knopfZurueck = WinCreateWindow(hwnd, WC_BUTTON, z.texte.zuruecksetzen.c_str(),
                                     WS_VISIBLE | WS_SYNCPAINT | BS_PUSHBUTTON, 220, z.form.knoepfe, 140,
                                     kKnoepfe, hwnd, HWND_TOP, ID_ZURUECK, nullptr, nullptr);
}

// The form for the client's height: the buttons moved to their rows.
void Anordnen(HWND hwnd, Zaehler& z) {
    SWP swp{};
    WinQueryWindowPos(hwnd, &swp);
    const Zaehlerform neu = FormFuer(swp.cy);
    const LONG hoch = neu.zonen - z.form.zonen;
    for (HWND knopf : z.zonen) {
        SWP k{};
        WinQueryWindowPos(knopf, &k);
        WinSetWindowPos(knopf, HWND_TOP, k.x, k.y + hoch, 0, 0, SWP_MOVE);
    }
    for (HWND knopf : {z.knopfStart, z.knopfZurueck}) {
        SWP k{};
        WinQueryWindowPos(knopf, &k);
        WinSetWindowPos(knopf, HWND_TOP, k.x, neu.knoepfe, 0, 0, SWP_MOVE);
    }
    z.form = neu;
    WinInvalidateRect(hwnd, nullptr, TRUE);
}

// Enter is the default button's key: it starts and stops the call. The other keys (Tab) go on to
// the frame.
MRESULT Taste(HWND hwnd, Zaehler& z, MPARAM mp1, MPARAM mp2) {
    const USHORT flags = SHORT1FROMMP(mp1), vk = SHORT2FROMMP(mp2);
    if (!(flags & KC_VIRTUALKEY)) return 0;
    if (vk != VK_ESC && vk != VK_NEWLINE && vk != VK_ENTER) return WinDefWindowProc(hwnd, WM_CHAR, mp1, mp2);
    if (flags & KC_KEYUP) return TRUE;
    if (vk == VK_ESC) WinPostMsg(hwnd, WM_CLOSE, 0, 0);
    if (vk == VK_NEWLINE || vk == VK_ENTER) StartStopp(z);
    return TRUE;
}

// Every message but those the list answers for all its windows.
MRESULT Nachricht(HWND hwnd, Zaehler& z, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
    case WM_PAINT: Malen(hwnd, z); return 0;
    case WM_SIZE: Anordnen(hwnd, z); return 0;
    case WM_TIMER:
        if (SHORT1FROMMP(mp1) == ID_TAKT) {
            if (z.zustand == Zustand::Laeuft && Vergangen(z) >= kAnrufHoechstdauer * 1000)
                Umschalten(z, Zustand::Angehalten); // as far as the cost model counts
            else
                Auffrischen(z);
        }
        return 0;
    case WM_COMMAND:
        if (SHORT1FROMMP(mp1) == ID_START) StartStopp(z);
        if (SHORT1FROMMP(mp1) == ID_ZURUECK) Umschalten(z, Zustand::Bereit);
        return 0;
    case WM_CONTROL: {
        const USHORT id = SHORT1FROMMP(mp1);
        if (SHORT2FROMMP(mp1) == BN_CLICKED && id >= ID_ZONE && id < ID_ZONE + kZonenAnzahl &&
            z.zustand != Zustand::Laeuft) {
            z.zone = static_cast<Zone>(id - ID_ZONE);
            Auffrischen(z);
        }
        return 0;
    }
    case WM_CHAR: return Taste(hwnd, z, mp1, mp2);
    case WM_LESBAR: Vorlesen(hwnd, z); return TRUE;
    default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

Zaehler* Oeffnen(Zone zone) {
    WinRegisterClass(hab, kKlasse, Zaehlerfunktion, CS_SIZEREDRAW, 0);
    auto neu = std::make_unique<Zaehler>();
    neu->zone = zone;
    // Of a fixed size: the full height where it fits beside the clock's upper panels, else lower.
    const Nebenfensterart art{kKlasse, neu->texte.titel.c_str(), kBreite, kHoehe, kBreite, kMinHoehe, false};
    Zaehler* z = Programm().zaehler.Oeffnen(std::move(neu), art);
    if (!z) return nullptr;
    Anordnen(z->anwendung, *z); // for the height the frame took
    WinSetFocus(HWND_DESKTOP, z->knopfStart);
    return z;
}

} // namespace

HWND ZaehlerOeffnen(Zone zone) {
    const Zaehler* z = Oeffnen(zone);
    return z ? z->rahmen : 0;
}

HWND ZaehlerOeffnenLaufend(Zone zone, Augenblick beginn) {
    Zaehler* z = Oeffnen(zone);
    if (!z) return 0;
    Umschalten(*z, Zustand::Laeuft);
    z->beginn = beginn;
    Auffrischen(*z);
    return z->rahmen;
}

bool ZaehlerPasst() { return NebenrahmenPasst(kBreite, kHoehe); }

bool ZaehlerLesen(HWND rahmen, Zaehleranzeige& anzeige) {
    const Zaehler* z = Programm().zaehler.MitRahmen(rahmen);
    if (z) anzeige = z->gezeigt;
    return z != nullptr;
}

MRESULT Zaehlerfunktion(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    return Programm().zaehler.Verteilen(hwnd, msg, mp1, mp2, Anlegen, Nachricht);
}
