// The call meter: zone buttons, start and stop, and the figures of the running call, refreshed on
// each second and at the very moment each new unit begins. A call begins at the second of the
// program clock when Start is pressed, as the cost model counts calls: its seconds are the
// clock's seconds.
#include "shell/zaehler.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "calendar/wechsel.h"
#include "calendar/zeitwotag.h"
#include "display/rahmen3d.h"
#include "display/zaehlerstand.h"
#include "platform/uebersetzung.h"
#include "platform/uhr.h"
#include "platform/zeichnen.h"
#include "shell/layout.h"
#include "shell/nebenfenster.h"
#include "shell/programmzustand.h"

namespace {

constexpr const char* kKlasse = "Gebuehrenzaehler";
constexpr LONG kBreite = 400, kHoehe = 246;

constexpr ULONG ID_ZONE = 100; // to 103, in the order of Zone
constexpr ULONG ID_START = 110;
constexpr ULONG ID_ZURUECK = 111;
constexpr ULONG ID_TAKT = 1; // the timer

// The panels and where the figures stand in them.
constexpr Rechteck kRahmen3DWerte{9, 118, 382, 86};
constexpr Rechteck kRahmen3DTarif{9, 54, 382, 54};
constexpr LONG kEtikettX = 24, kDoppelpunktX = 118, kWertX = 130;
constexpr LONG kZeileBeginn = 182, kZeileDauer = 164, kZeileEinheiten = 146, kZeileBetrag = 128;
constexpr LONG kZeileName = 84, kZeileTakt = 64;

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
    HWND knopfStart = 0;
    Zone zone = Zone::City;
    Zustand zustand = Zustand::Bereit;
    Augenblick beginn = 0;        // the call's first second, on the program clock
    std::int64_t vergangenMs = 0; // while stopped: how long the call ran
    Zaehleranzeige gezeigt{};     // what was last drawn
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
    const LONG rechts = kRahmen3DWerte.x + kRahmen3DWerte.cx - 4;
    Wert(hps, kWertX, kZeileBeginn, rechts, a.beginn);
    Wert(hps, kWertX, kZeileDauer, rechts, a.dauer);
    Wert(hps, kWertX, kZeileEinheiten, rechts, a.einheiten);
    Wert(hps, kWertX, kZeileBetrag, rechts, a.betrag);
    Wert(hps, kEtikettX, kZeileName, rechts, a.name);
    Wert(hps, kEtikettX, kZeileTakt, rechts, a.takt);
    Wecken(z, stand);
}

void Malen(HWND hwnd, Zaehler& z) {
    HPS hps = WinBeginPaint(hwnd, 0, nullptr);
    GpiSetColor(hps, CLR_PALEGRAY);
    POINTL ecke{kBreite, kHoehe};
    GpiBox(hps, DRO_FILL, &ecke, 0, 0);
    Rahmen3DKonvex(hps, kRahmen3DWerte.x, kRahmen3DWerte.y, kRahmen3DWerte.cx, kRahmen3DWerte.cy, 3);
    Rahmen3DKonkav(hps, kRahmen3DTarif.x, kRahmen3DTarif.y, kRahmen3DTarif.cx, kRahmen3DTarif.cy, 3);
    GpiSetBackMix(hps, BM_LEAVEALONE);
    const struct {
        LONG y;
        const char* text;
    } etiketten[] = {{kZeileBeginn, z.texte.beginn.c_str()},
                     {kZeileDauer, z.texte.dauer.c_str()},
                     {kZeileEinheiten, z.texte.einheiten.c_str()},
                     {kZeileBetrag, z.texte.betrag.c_str()}};
    for (const auto& e : etiketten) {
        Schreiben(hps, kEtikettX, e.y, e.text, CLR_BLACK);
        Schreiben(hps, kDoppelpunktX, e.y, ":", CLR_BLACK);
    }
    WerteMalen(hps, z);
    WinEndPaint(hps);
}

void Auffrischen(Zaehler& z) {
    HPS hps = WinGetPS(z.anwendung);
    WerteMalen(hps, z);
    WinReleasePS(hps);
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
    ZonenknoepfeAnlegen(hwnd, 24, 214, ID_ZONE, z.zone, z.zonen);
    z.knopfStart =
        WinCreateWindow(hwnd, WC_BUTTON, z.texte.start.c_str(), WS_VISIBLE | WS_SYNCPAINT | BS_PUSHBUTTON, 40,
                        12, 140, 30, hwnd, HWND_TOP, ID_START, nullptr, nullptr);
    WinCreateWindow(hwnd, WC_BUTTON, z.texte.zuruecksetzen.c_str(), WS_VISIBLE | WS_SYNCPAINT | BS_PUSHBUTTON,
                    220, 12, 140, 30, hwnd, HWND_TOP, ID_ZURUECK, nullptr, nullptr);
}

MRESULT Taste(HWND hwnd, Zaehler& z, MPARAM mp1, MPARAM mp2) {
    const USHORT flags = SHORT1FROMMP(mp1), vk = SHORT2FROMMP(mp2);
    if (!(flags & KC_VIRTUALKEY) || (flags & KC_KEYUP)) return 0;
    if (vk == VK_ESC) WinPostMsg(hwnd, WM_CLOSE, 0, 0);
    // Enter is the default button's key: it starts and stops the call.
    if (vk == VK_NEWLINE || vk == VK_ENTER) StartStopp(z);
    return 0;
}

// Every message but those the list answers for all its windows.
MRESULT Nachricht(HWND hwnd, Zaehler& z, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
    case WM_PAINT: Malen(hwnd, z); return 0;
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
    default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

Zaehler* Oeffnen(Zone zone) {
    WinRegisterClass(hab, kKlasse, Zaehlerfunktion, CS_SIZEREDRAW, 0);
    auto neu = std::make_unique<Zaehler>();
    neu->zone = zone;
    const Nebenfensterart art{kKlasse, neu->texte.titel.c_str(), kBreite, kHoehe, kBreite, kHoehe};
    Zaehler* z = Programm().zaehler.Oeffnen(std::move(neu), art);
    if (z) WinSetFocus(HWND_DESKTOP, z->knopfStart);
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
