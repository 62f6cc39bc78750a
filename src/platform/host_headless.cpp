// The headless host: windows in memory, a virtual clock, input from the caller; and its test API.
//
// What it does:
//  [x] Frames as buffers in memory, read back as pixels or PNG (headless.h).
//  [x] Virtual time: it has no connection, so the wait jumps to the next deadline; tests move it.
//  [x] Keys, pointer, wheel, resizing, the keyboard moving between frames, a work area: injected.
//  [x] A window manager's keyboard rule: asked for, given (or refused); the topmost frame left
//      gets it when the active one goes.
// What it cannot:
//  [ ] Show anything on a screen, or take input other than what a test hands it.
#include "platform/headless.h"
#include "platform/kern.h"
#include "platform/pngdatei.h"
#include "platform/uhr.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

Plattform::Zustand& Zustand() { return AktuellePlattform().zustand(); }

class HeadlessHost final : public Host {
public:
    HeadlessHost(LONG cx, LONG cy, std::int64_t& zeitMs) : jetztMs(zeitMs), cx_(cx), cy_(cy) {}

    ~HeadlessHost() override {
        if (gestartet_) UhrQuelleSetzen(nullptr);
    }

    std::string Starten(LONG& cx, LONG& cy, int&) override {
        cx = cx_;
        cy = cy_;
        jetztMs = 0;
        gestartet_ = true;
        UhrQuelleSetzen(&Zeit); // the platform's program clock runs on the virtual time
        return {};
    }

    std::string RahmenAktualisieren(Fenstersystem&, Rahmenbild&) override { return {}; }
    void RahmenEntfernen(Rahmenbild&) override {}
    void Darstellen(Rahmenbild&) override {}

    // As a window manager would: when the frame that had the keyboard is gone, the topmost frame
    // left gets it.
    void Abholen(Fenstersystem& system) override {
        if (!system.tastaturGemeldet || system.aktiv != 0 || anderswo) return;
        for (auto it = system.fenster.rbegin(); it != system.fenster.rend(); ++it)
            if ((*it)->bild && Sichtbar(system, **it)) return EingabeFokus(system, (*it)->hwnd, true);
    }

    void AktivierungErbitten(Fenstersystem& system, Rahmenbild& bild, std::uint32_t stempel) override {
        HeadlessAktivierung& bitte = Zustand().headlessAktivierung;
        bitte = {bild.rahmen, stempel, bitte.anzahl + 1};
        if (!Zustand().headlessAktivierungVerweigern) EingabeFokus(system, bild.rahmen, true);
    }

    void Arbeitsplatz(Fenstersystem&, Rahmenbild&, PlattformArbeitsplatz& platz) override {
        if (Zustand().headlessArbeitsplatzGesetzt) platz = Zustand().headlessArbeitsplatz;
    }

    // No connection: sleeping is jumping ahead to the deadline; without one nothing can ever
    // happen.
    bool Ueberspringen(std::int64_t bisMs) override {
        if (bisMs < 0) return false;
        jetztMs = std::max(jetztMs, bisMs);
        return true;
    }

    // The program clock's source: the virtual time of the platform bound to the calling thread.
    static std::int64_t Zeit() { return Zustand().headlessMs; }

    std::int64_t& jetztMs; // the platform's, which outlasts the host
    bool anderswo = false; // the keyboard is with another program (HeadlessTastaturGeben(0))

private:
    LONG cx_, cy_;
    bool gestartet_ = false;
};

// The bound platform's headless host, if its system runs on one.
HeadlessHost* Laufend() {
    Fenstersystem* system = SystemFallsGestartet();
    return system ? dynamic_cast<HeadlessHost*>(system->host.get()) : nullptr;
}

HWND ErsterRahmen(Fenstersystem& system) {
    for (auto& f : system.fenster)
        if (f->bild) return f->hwnd;
    return 0;
}

// The frame the headless desktop sends keys to: the one that has the keyboard; before the
// desktop has given it to any, the frame of the program's focus, else the first frame.
HWND TastaturRahmen(Fenstersystem& system) {
    if (system.tastaturGemeldet) return system.aktiv;
    if (const Fenster* rahmen = RahmenVon(system, system.fokus)) return rahmen->hwnd;
    return ErsterRahmen(system);
}

// A press is user input: the stamp a request for the keyboard carries (a count here).
void Gedrueckt(Fenstersystem& system) { ++system.eingabeStempel; }

// What a window shows: for a frame, its client.
Zeichenziel Sicht(Fenstersystem& system, HWND hwnd) {
    Fenster* f = FensterSuchen(system, hwnd);
    if (f && f->bild)
        if (Fenster* anwendung = AnwendungVon(system, hwnd)) hwnd = anwendung->hwnd;
    return ZielVon(system, hwnd);
}

// Without time passing, each timer falls due once at most: more ticks than there are timers at
// one moment of both clocks are a timer due again as soon as it is taken, which would keep a real
// program busy. It ends the program with a message instead of letting it hang.
struct Tickwache {
    std::int64_t moment = -1, uhr = 0;
    int ticks = 0;

    void Zaehlen(const QMSG& tick) {
        if (const std::int64_t jetzt = UhrJetztMs(); Zustand().headlessMs != moment || jetzt != uhr)
            moment = Zustand().headlessMs, uhr = jetzt, ticks = 0;
        if (++ticks <= kZeitgeberKapazitaet) return;
        std::fprintf(stderr, "headless host: the timer %lu of window %lu falls due again at once (%lld ms)\n",
                     static_cast<unsigned long>(SHORT1FROMMP(tick.mp1)),
                     static_cast<unsigned long>(tick.hwnd), static_cast<long long>(moment));
        std::abort();
    }
};

} // namespace

std::unique_ptr<Host> HeadlessHostErzeugen(LONG cx, LONG cy, std::int64_t& zeitMs) {
    return std::make_unique<HeadlessHost>(cx, cy, zeitMs);
}

bool HeadlessPumpen() {
    QMSG nachricht;
    Tickwache wache;
    for (Fenstersystem* system; (system = SystemFallsGestartet()) && NachrichtNehmen(*system, nachricht);) {
        if (nachricht.msg == WM_QUIT) return false;
        if (nachricht.msg == WM_TIMER) wache.Zaehlen(nachricht);
        WinDispatchMsg(0, &nachricht);
    }
    if (Fenstersystem* system = SystemFallsGestartet()) AllesDarstellen(*system);
    return true;
}

bool HeadlessZeitVorruecken(std::int64_t ms) {
    if (!Laufend()) return true;
    std::int64_t& jetztMs = Zustand().headlessMs;
    const std::int64_t ziel = jetztMs + ms;
    for (;;) {
        if (!HeadlessPumpen()) return false;
        Fenstersystem* system = SystemFallsGestartet();
        if (!system || !Laufend()) return true;
        const std::int64_t termin = NaechsterTermin(*system);
        if (termin < 0 || termin > ziel) break;
        jetztMs = std::max(jetztMs, termin);
    }
    jetztMs = ziel;
    return HeadlessPumpen();
}

std::int64_t HeadlessZeitMs() {
    const HeadlessHost* host = Laufend();
    return host ? host->jetztMs : 0;
}

void HeadlessZeitVergeht(std::int64_t ms) {
    if (HeadlessHost* host = Laufend()) host->jetztMs += std::max<std::int64_t>(0, ms);
}

void HeadlessTaste(USHORT vk, USHORT zeichen, bool losgelassen) {
    HeadlessTasteAn(0, vk, zeichen, losgelassen);
}

void HeadlessTasteAn(HWND rahmen, USHORT vk, USHORT zeichen, bool losgelassen, USHORT umschalter) {
    Fenstersystem* system = SystemFallsGestartet();
    if (!system) return;
    if (!losgelassen) Gedrueckt(*system);
    EingabeTaste(*system, rahmen ? rahmen : TastaturRahmen(*system), vk, zeichen, losgelassen, umschalter);
}

void HeadlessTasteMit(USHORT umschalter, USHORT vk, USHORT zeichen) {
    HeadlessTasteAn(0, vk, zeichen, false, umschalter);
    HeadlessTasteAn(0, vk, zeichen, true, umschalter);
}

void HeadlessTasteTippen(USHORT vk, USHORT zeichen) {
    HeadlessTaste(vk, zeichen, false);
    HeadlessTaste(vk, zeichen, true);
}

void HeadlessMausEreignis(HeadlessMaus art, LONG x, LONG y) {
    Fenstersystem* system = SystemFallsGestartet();
    if (!system) return;
    Mausart m = art == HeadlessMaus::Bewegen    ? Mausart::Bewegen
                : art == HeadlessMaus::Druecken ? Mausart::Druecken
                                                : Mausart::Loslassen;
    if (m == Mausart::Druecken) Gedrueckt(*system);
    EingabeMaus(*system, ErsterRahmen(*system), m, x, y);
}

void HeadlessKlicken(HWND hwnd) {
    Fenstersystem* system = SystemFallsGestartet();
    if (!system) return;
    Zeichenziel ziel = ZielVon(*system, hwnd);
    Fenster* rahmen = RahmenVon(*system, hwnd);
    if (!rahmen || !ziel.puffer) return;
    const LONG x = ziel.x + ziel.cx / 2, y = ziel.y + ziel.cy / 2;
    Gedrueckt(*system);
    EingabeMaus(*system, rahmen->hwnd, Mausart::Druecken, x, y);
    EingabeMaus(*system, rahmen->hwnd, Mausart::Loslassen, x, y);
}

void HeadlessRad(int schritte) {
    if (Fenstersystem* system = SystemFallsGestartet()) EingabeRad(*system, ErsterRahmen(*system), schritte);
}

void HeadlessArbeitsplatz(RECTL flaeche, LONG links, LONG rechts, LONG oben, LONG unten) {
    Zustand().headlessArbeitsplatz = {flaeche, links, rechts, oben, unten, false};
    Zustand().headlessArbeitsplatzGesetzt = true;
}

void HeadlessArbeitsplatzVergessen() { Zustand().headlessArbeitsplatzGesetzt = false; }

void HeadlessGroesseAendern(HWND rahmen, LONG cx, LONG cy) {
    Fenstersystem* system = SystemFallsGestartet();
    Fenster* f = system ? FensterSuchen(*system, rahmen) : nullptr;
    if (f && f->bild) EingabeUmgestellt(*system, rahmen, f->bild->x, f->bild->y, cx, cy);
}

void HeadlessKachelGeben(HWND rahmen, LONG cx, LONG cy) {
    Fenstersystem* system = SystemFallsGestartet();
    Fenster* f = system ? FensterSuchen(*system, rahmen) : nullptr;
    if (f && f->bild) EingabeUmgestellt(*system, rahmen, f->bild->x, f->bild->y, cx, cy, true);
}

HeadlessFenster HeadlessInfo(HWND hwnd) {
    HeadlessFenster info;
    Fenstersystem* system = SystemFallsGestartet();
    Fenster* f = system ? FensterSuchen(*system, hwnd) : nullptr;
    if (!f) return info;
    info.existiert = true;
    info.eltern = f->eltern;
    info.besitzer = f->besitzer;
    info.id = f->id;
    info.stil = f->stil;
    info.klasse = f->klasse;
    info.text = f->text;
    info.x = f->x, info.y = f->y, info.cx = f->cx, info.cy = f->cy;
    info.sichtbar = Sichtbar(*system, *f);
    info.gedrueckt = f->gedrueckt;
    info.iconId = f->bild ? f->bild->iconId : 0;
    return info;
}

std::vector<HWND> HeadlessKinder(HWND hwnd) {
    std::vector<HWND> kinder;
    if (Fenstersystem* system = SystemFallsGestartet())
        for (auto& f : system->fenster)
            if (f->eltern == hwnd) kinder.push_back(f->hwnd);
    return kinder;
}

HWND HeadlessFokus() { return WinQueryFocus(HWND_DESKTOP); }

void HeadlessAktivierungVerweigern(bool verweigern) { Zustand().headlessAktivierungVerweigern = verweigern; }

HeadlessAktivierung HeadlessLetzteAktivierung() { return Zustand().headlessAktivierung; }

void HeadlessTastaturGeben(HWND rahmen) {
    Fenstersystem* system = SystemFallsGestartet();
    HeadlessHost* host = Laufend();
    if (!system || !host) return;
    host->anderswo = rahmen == 0;
    if (rahmen)
        EingabeFokus(*system, rahmen, true);
    else
        EingabeFokus(*system, system->aktiv, false);
}

void HeadlessZeigerGreifen(HWND rahmen) {
    if (Fenstersystem* system = SystemFallsGestartet()) EingabeMausEntzogen(*system, rahmen);
}

std::uint32_t HeadlessPixel(HWND hwnd, LONG x, LONG y) {
    Fenstersystem* system = SystemFallsGestartet();
    if (!system) return 0xFF000000;
    Zeichenziel ziel = Sicht(*system, hwnd);
    if (!ziel.puffer || x < 0 || y < 0 || x >= ziel.cx || y >= ziel.cy) return 0xFF000000;
    const int spalte = (ziel.x + x) * ziel.skala;
    const int zeile = ziel.puffer->hoehe - (ziel.y + y) * ziel.skala - 1;
    if (spalte >= ziel.puffer->breite || zeile < 0) return 0xFF000000;
    return ziel.puffer->At(spalte, zeile);
}

std::uint32_t HeadlessFarbe(LONG clr) { return FarbeRgb(clr); }

bool HeadlessPngSchreiben(HWND hwnd, const char* pfad, std::string* grund) {
    std::string eigener;
    std::string& warum = grund ? *grund : eigener;
    warum = "the window shows nothing";
    Fenstersystem* system = SystemFallsGestartet();
    if (!system) return false;
    Zeichenziel ziel = Sicht(*system, hwnd);
    if (!ziel.puffer) return false;
    const Flaeche f = ZielFlaeche(ziel);
    if (f.Leer()) return false;
    return PngSchreiben(pfad, &ziel.puffer->At(f.x0, f.y0), f.x1 - f.x0, f.y1 - f.y0, ziel.puffer->breite,
                        warum);
}
