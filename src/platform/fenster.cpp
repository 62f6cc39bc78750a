// The window system core: start and end, windows, the message queue, timers and input routing.
#include "platform/kern.h"
#include "platform/uhr.h"
#include "platform/zugangsstelle.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <unistd.h>

namespace {

// The bound platform's state (plattform.h): its choices and its running system.
using Vorgaben = Plattform::Zustand;

Vorgaben& VorgabenHolen() { return AktuellePlattform().zustand(); }

// The owning pointer itself by reference, so that System() can fill it and WinTerminate empty it.
// It is null before the first start, after a failed start and after the end.
std::unique_ptr<Fenstersystem>& Laufend() { return AktuellePlattform().zustand().system; }

// The one anchor handle and the one queue handle there are. The calls hand them out only when the
// system runs and answer 0 otherwise, so the caller learns of a failed start by them.
constexpr HAB kHab = 1;
constexpr HMQ kHmq = 1;
const char* const kRahmenKlasse = "#1";

// A frame has no behaviour of its own: WinDefWindowProc tells it from other windows by its bild
// and offers it the keys.
MRESULT RahmenProzedur(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

// Builds the running system, or returns null with the reason in vorgaben.fehler. The order
// matters: the host comes first because it supplies the screen's size in device pixels and its
// default scale, the scale then gives the logical screen size, and the font is loaded for that
// scale.
std::unique_ptr<Fenstersystem> Starten(Vorgaben& vorgaben) {
    auto system = std::make_unique<Fenstersystem>();
    const int hs = std::max(1, vorgaben.headlessSkala);
    LONG cx = 0, cy = 0;
    int standardSkala = hs;
    if (vorgaben.host == PlattformHost::Desktop) {
        system->host = DesktopHostStarten(cx, cy, standardSkala, vorgaben.fehler);
        if (!system->host) return nullptr;
    } else if (vorgaben.host == PlattformHost::Textausgabe) {
        system->host = TextausgabeHostErzeugen(vorgaben.textausgabe);
        // An error here is not looked at until the common check below: the font step, which would
        // overwrite fehler, is passed over for this host.
        vorgaben.fehler = system->host->Starten(cx, cy, standardSkala);
    } else {
        system->host =
            HeadlessHostErzeugen(vorgaben.headlessCx * hs, vorgaben.headlessCy * hs, vorgaben.headlessMs);
        vorgaben.fehler = system->host->Starten(cx, cy, standardSkala);
        // Checked at once, since loading the font assigns fehler anew and a failed host start
        // would be forgotten.
        if (!vorgaben.fehler.empty()) return nullptr;
    }
    // A wish of 0 leaves the scale to the host. With a device width of 1920 and a scale of 2 the
    // windows see a screen 960 wide; geraetCx keeps the 1920, so that a later change of scale can
    // divide it again.
    system->skala = std::clamp(vorgaben.skala > 0 ? vorgaben.skala : standardSkala, 1, 4);
    system->geraetCx = cx;
    system->geraetCy = cy;
    system->bildschirmCx = cx / system->skala;
    system->bildschirmCy = cy / system->skala;
    // Text alone needs no font.
    if (vorgaben.host != PlattformHost::Textausgabe)
        vorgaben.fehler = SchriftLaden(system->schrift, system->skala);
    if (!vorgaben.fehler.empty()) return nullptr;
    system->klassen.push_back({kRahmenKlasse, RahmenProzedur, 0});
    system->klassen.push_back({WC_BUTTON, KnopfProzedur, 0});
    // Room for the usual number of windows, not a limit. The list holds pointers, so a Fenster
    // stays at its address when the list grows or is reordered; only iterators and indices into it
    // change.
    system->fenster.reserve(64);
    // Whether a screen reader reads the desktop: asked in the wait, so the window comes first.
    if (vorgaben.host == PlattformHost::Desktop) ZugangBeginnen(*system);
    return system;
}

const Klasse* KlasseSuchen(const Fenstersystem& system, const char* name) {
    for (const Klasse& k : system.klassen)
        if (name && k.name == name) return &k;
    return nullptr;
}

// Only active places count: a stopped timer leaves its window and id behind in its place, and
// would otherwise be found again.
Zeitgeber* ZeitgeberSuchen(Fenstersystem& system, HWND hwnd, ULONG id) {
    for (Zeitgeber& z : system.zeitgeber)
        if (z.aktiv && z.hwnd == hwnd && z.id == id) return &z;
    return nullptr;
}

// Looks from the parent upwards, the window itself not included. The walk ends at a top-level
// window, because FensterSuchen finds nothing for HWND_DESKTOP.
bool VorfahrUngueltig(Fenstersystem& system, const Fenster& fenster) {
    for (Fenster* f = FensterSuchen(system, fenster.eltern); f; f = FensterSuchen(system, f->eltern))
        if (f->ungueltig) return true;
    return false;
}

// Marks the window and its whole subtree for painting. The counter goes up only when a flag really
// changes, so system.ungueltige is the number of flagged windows, however often one is marked;
// Malnachricht relies on it to answer without a search.
void Markieren(Fenstersystem& system, Fenster& fenster) {
    if (!fenster.ungueltig) {
        fenster.ungueltig = true;
        ++system.ungueltige;
    }
    for (auto& kind : system.fenster)
        if (kind->eltern == fenster.hwnd) Markieren(system, *kind);
}

// The counterpart for one window alone: its children keep their flags and are painted after it.
void Validieren(Fenstersystem& system, Fenster& fenster) {
    if (!fenster.ungueltig) return;
    fenster.ungueltig = false;
    --system.ungueltige;
}

// Every window of the subtree, the root first and each parent before its children.
void Sammeln(Fenstersystem& system, HWND hwnd, std::vector<HWND>& handles) {
    handles.push_back(hwnd);
    for (std::size_t i = 0; i < system.fenster.size(); ++i)
        if (system.fenster[i]->eltern == hwnd) Sammeln(system, system.fenster[i]->hwnd, handles);
}

// Takes one window out without sending it anything. Whatever names it by its handle (timers,
// focus, active frame, capture) is cleared first. The paint flag is taken back through Validieren,
// or the counter would stay above the number of flagged windows, and the host lets go of the
// picture before it is freed with the window.
void Entfernen(Fenstersystem& system, HWND hwnd) {
    for (Zeitgeber& z : system.zeitgeber)
        if (z.hwnd == hwnd) z.aktiv = false;
    if (system.fokus == hwnd) system.fokus = 0;
    if (system.aktiv == hwnd) system.aktiv = 0; // the desktop hands the keyboard on
    if (system.erfasst == hwnd) system.erfasst = 0;
    auto it = std::find_if(system.fenster.begin(), system.fenster.end(),
                           [hwnd](const auto& f) { return f->hwnd == hwnd; });
    if (it == system.fenster.end()) return;
    Validieren(system, **it);
    if ((*it)->bild) system.host->RahmenEntfernen(*(*it)->bild);
    system.fenster.erase(it);
}

// Enters a window in the list without telling its procedure; 0 for an unknown class. The list's
// order is the stacking order, later entries lying higher: HWND_BOTTOM puts the window before its
// first sibling, any other hinter puts it at the end.
HWND Anlegen(Fenstersystem& system, HWND eltern, const char* klasse, const char* text, ULONG stil,
             HWND besitzer, HWND hinter, ULONG id) {
    const Klasse* k = KlasseSuchen(system, klasse);
    if (!k) return 0;
    auto fenster = std::make_unique<Fenster>();
    // Handles count up and are not given out again, so a handle kept beyond its window's end does
    // not find a newer window.
    fenster->hwnd = system.naechsterHandle++;
    fenster->eltern = eltern;
    fenster->besitzer = besitzer;
    fenster->id = id;
    fenster->stil = stil;
    // The procedure is copied, so registering the class anew changes only windows created
    // afterwards.
    fenster->prozedur = k->prozedur;
    fenster->klasse = k->name;
    fenster->text = text ? text : "";
    const HWND hwnd = fenster->hwnd;
    auto oben = system.fenster.end();
    if (hinter == HWND_BOTTOM)
        oben = std::find_if(system.fenster.begin(), system.fenster.end(),
                            [eltern](const auto& f) { return f->eltern == eltern; });
    system.fenster.insert(oben, std::move(fenster));
    return hwnd;
}

// WM_CREATE; a window whose procedure answers non-zero is not created.
bool Erschaffen(HWND hwnd) {
    // A refused window still gets WM_DESTROY, as do the children it made during WM_CREATE, because
    // WinDestroyWindow clears it away. True does not promise that the window still exists: its
    // procedure may have destroyed it and answered 0.
    if (WinSendMsg(hwnd, WM_CREATE, 0, 0) == 0) return true;
    WinDestroyWindow(hwnd);
    return false;
}

// The client follows the frame; the buffer follows the client; the host follows both.
void RahmenAnpassen(Fenstersystem& system, Fenster& rahmen) {
    // Only for frames: bild must be there. Called after every change of a frame's place, size or
    // visibility, so that client, buffer and host never work with different sizes for long.
    Rahmenbild& bild = *rahmen.bild;
    Fenster* anwendung = AnwendungVon(system, rahmen.hwnd);
    LONG cx = std::max<LONG>(0, AnwendungBreite(rahmen.cx));
    LONG cy = std::max<LONG>(0, AnwendungHoehe(rahmen.cy));
    if (anwendung) {
        anwendung->x = RAHMEN_RAND;
        anwendung->y = RAHMEN_RAND;
        anwendung->cx = cx;
        anwendung->cy = cy;
    }
    bild.x = rahmen.x + RAHMEN_RAND;
    bild.y = rahmen.y + RAHMEN_RAND;
    bild.cx = cx;
    bild.cy = cy;
    bild.sichtbar = (rahmen.stil & WS_VISIBLE) != 0;
    // The buffer is made anew only when its size in device pixels changes: a client of 400 x 300
    // at scale 2 needs 800 x 600. The new one starts white, and the dirty areas are dropped
    // because they described the old one; a visible frame is painted whole again below.
    if (bild.puffer.breite != cx * system.skala || bild.puffer.hoehe != cy * system.skala) {
        bild.puffer.Anlegen(cx * system.skala, cy * system.skala, FarbeRgb(CLR_WHITE));
        bild.schmutz.anzahl = 0;
    }
    const std::string fehler = system.host->RahmenAktualisieren(system, bild);
    if (!fehler.empty()) VorgabenHolen().fehler = fehler; // the caller finds it in PlattformFehler
    if (bild.sichtbar) Ungueltig(system, rahmen.hwnd);
}

// A window on the desktop lies inside the screen where it fits; one larger than the screen keeps
// its top left corner on it, so its title and first rows can be seen. A frame the user placed
// keeps its inside there, where X clients mean the place (its border may lie beyond the edge).
void AufDenBildschirm(const Fenstersystem& system, Fenster& f) {
    // The coordinates run upwards from the lower left, which is why x and y nest min and max the
    // other way round: where both bounds cannot hold, left and top win. A window 700 high on a
    // screen 600 high gets y = min(max(0, y), -100) = -100, so its upper edge lies exactly at 600.
    const bool innen = f.bild && f.bild->ortVomNutzer;
    const LONG links = innen ? RAHMEN_RAND : 0, unten = innen ? RAHMEN_RAND : 0,
               rechts = innen ? RAHMEN_RAND : 0, oben = innen ? RAHMEN_RAND + RAHMEN_TITEL : 0;
    f.x = std::max<LONG>(-links, std::min(f.x, system.bildschirmCx - f.cx + rechts));
    f.y = std::min(std::max<LONG>(-unten, f.y), system.bildschirmCy - f.cy + oben);
}

// A window counts as inside itself; handle 0 and unknown handles are inside nothing.
bool InFenster(Fenstersystem& system, HWND hwnd, HWND vorfahr) {
    for (Fenster* f = FensterSuchen(system, hwnd); f; f = FensterSuchen(system, f->eltern))
        if (f->hwnd == vorfahr) return true;
    return false;
}

// Tells a window that it lost or got the focus, unless it is on its way out.
void FokusMelden(Fenstersystem& system, HWND hwnd, HWND anderes, bool erhalten) {
    Fenster* f = FensterSuchen(system, hwnd);
    if (f && f->prozedur && !f->zerstoert) f->prozedur(hwnd, WM_SETFOCUS, anderes, erhalten ? TRUE : FALSE);
}

// Moves the program's focus; the frame holding the new focus window remembers it. Buttons show
// the focus mark; other windows draw nothing for it.
void FokusSetzen(Fenstersystem& system, HWND neu) {
    // Remembered before the comparison below, so the frame knows its focus window even when the
    // focus does not move. For neu = 0 there is no frame, and what was remembered stays.
    if (Fenster* rahmen = RahmenVon(system, neu)) rahmen->letzterFokus = neu;
    const HWND alt = system.fokus;
    if (alt == neu) return;
    // Set before anyone is told: a procedure that asks for the focus during WM_SETFOCUS already
    // finds the new one.
    system.fokus = neu;
    for (HWND h : {alt, neu})
        if (Fenster* f = FensterSuchen(system, h); f && f->klasse == WC_BUTTON) Ungueltig(system, h);
    FokusMelden(system, alt, neu, false);
    // The window that lost the focus may have moved it elsewhere while it was told. Then neu no
    // longer has it and must not hear that it does.
    if (system.fokus == neu) FokusMelden(system, neu, alt, true);
}

// The window that gets the focus when the frame gets the keyboard: the one that had it last, else
// the client.
HWND FokusZiel(Fenstersystem& system, const Fenster& rahmen) {
    // The remembered handle may be out of date, so it counts only if that window exists, is not
    // being destroyed and still lies in this frame. A frame without a client gets the focus
    // itself.
    const Fenster* f = FensterSuchen(system, rahmen.letzterFokus);
    if (f && !f->zerstoert && InFenster(system, f->hwnd, rahmen.hwnd)) return f->hwnd;
    const Fenster* anwendung = AnwendungVon(system, rahmen.hwnd);
    return anwendung ? anwendung->hwnd : rahmen.hwnd;
}

// The active frame loses the keyboard; its focus window stays remembered in it.
void TastaturNehmen(Fenstersystem& system) {
    system.aktiv = 0;
    FokusSetzen(system, 0);
}

// Only a request to the host: system.aktiv is left alone here and changes when EingabeFokus
// reports the keyboard. A hidden frame or one already active asks for nothing.
void AktivierungErbitten(Fenstersystem& system, const Fenster& rahmen) {
    if (rahmen.bild && rahmen.bild->sichtbar && system.aktiv != rahmen.hwnd)
        system.host->AktivierungErbitten(system, *rahmen.bild, system.eingabeStempel);
}

// The topmost visible window under the point, in the coordinates of hwnd.
HWND Treffer(Fenstersystem& system, HWND hwnd, LONG& x, LONG& y) {
    // Searched from the end of the list, where the highest windows are. Each step down subtracts
    // the child's place, so x and y end up relative to the window returned. The bounds are half
    // open: a child at x = 10 with cx = 20 takes 10 to 29, and its neighbour at 30 does not
    // overlap it.
    for (auto it = system.fenster.rbegin(); it != system.fenster.rend(); ++it) {
        const Fenster& kind = **it;
        if (kind.eltern != hwnd || !(kind.stil & WS_VISIBLE)) continue;
        if (x >= kind.x && x < kind.x + kind.cx && y >= kind.y && y < kind.y + kind.cy) {
            x -= kind.x;
            y -= kind.y;
            return Treffer(system, kind.hwnd, x, y);
        }
    }
    return hwnd;
}

bool AusSchlange(Fenstersystem& system, QMSG& nachricht) {
    // The queue is a ring of fixed size: taking a message moves the start on by one, from the last
    // place back to the first, and nothing is copied along.
    if (system.schlangeAnzahl == 0) return false;
    nachricht = system.schlange[static_cast<std::size_t>(system.schlangeAnfang)];
    system.schlangeAnfang = (system.schlangeAnfang + 1) % kSchlangeKapazitaet;
    --system.schlangeAnzahl;
    return true;
}

// One paint message per call, made on demand and not queued. A window under a flagged ancestor
// waits, so parents paint before the children that lie on them. A hidden window keeps its flag and
// is painted once it shows.
bool Malnachricht(Fenstersystem& system, QMSG& nachricht) {
    if (system.ungueltige == 0) return false;
    for (auto& f : system.fenster) {
        if (!f->ungueltig || !Sichtbar(system, *f) || VorfahrUngueltig(system, *f)) continue;
        // The flag goes when the message is taken, not when the painting is done, so a window
        // invalidated again during its WM_PAINT gets another one.
        Validieren(system, *f);
        nachricht = {f->hwnd, WM_PAINT, 0, 0, static_cast<ULONG>(UhrMonotonMs()), {0, 0}};
        return true;
    }
    return false;
}

// Just after the second, for every timer on the second (the clock's window and --follow alike):
// due at the first moment of the program clock's next second, and the wait wakes a millisecond
// late rather than early (Warten), so whoever reads the clock then reads the new second.
std::int64_t NaechsteSekunde(std::int64_t uhrMs) { return (UhrSekundeVon(uhrMs) + 1) * 1000; }

// Milliseconds until the timer falls due (0 or less: due). A timer on the second due more than
// a second ahead finds the clock set back: it takes the next second from now.
std::int64_t Rest(Zeitgeber& z, std::int64_t monotonMs, std::int64_t uhrMs) {
    // Ordinary timers run on the monotonic clock, which setting the time does not move; those on
    // the second run on the program clock, which it does. Both kinds come out as a remaining time,
    // so they can be compared.
    if (!z.sekunde) return z.faellig - monotonMs;
    // For example, a timer due at 50000 when the clock is set back to 20300 would wait 29700 ms;
    // it is moved to 21000 and waits 700.
    if (z.faellig - uhrMs > 1000) z.faellig = NaechsteSekunde(uhrMs);
    return z.faellig - uhrMs;
}

// Gives the most overdue timer's message, one per call, so that several due at once follow each
// other in the order in which they fell due. Both clocks are read once, so every timer is measured
// against the same moment.
bool Zeitnachricht(Fenstersystem& system, QMSG& nachricht) {
    const std::int64_t jetzt = UhrMonotonMs(), uhr = UhrJetztMs();
    Zeitgeber* naechster = nullptr;
    std::int64_t kuerzester = 0;
    for (Zeitgeber& z : system.zeitgeber) {
        if (!z.aktiv) continue;
        const std::int64_t rest = Rest(z, jetzt, uhr);
        if (rest <= 0 && (!naechster || rest < kuerzester)) naechster = &z, kuerzester = rest;
    }
    if (!naechster) return false;
    // The next tick keeps the rhythm of the first: taken late, a tick does not push the ones
    // after it back (a clock would skip a second); ticks missed entirely are not made up.
    Zeitgeber& z = *naechster;
    if (z.sekunde) {
        // Due at 5000 and taken at 5030, the timer is next due at 6000. Taken only at 7200, the
        // 6000 has passed as well, and it goes on at 8000.
        z.faellig += 1000;
        if (z.faellig <= uhr) z.faellig = NaechsteSekunde(uhr);
    } else {
        // With a period of 100, a timer due at 1000 and taken at 1030 is next due at 1100. Taken
        // at 1250, it has missed 1100 and starts a new rhythm at 1350.
        z.faellig += z.periode;
        if (z.faellig <= jetzt) z.faellig = jetzt + z.periode;
    }
    nachricht = {z.hwnd, WM_TIMER, z.id, 0, static_cast<ULONG>(jetzt), {0, 0}};
    return true;
}

// Starts the timer in the place of the window's one of the same id, else in a free place.
ULONG ZeitgeberStarten(const Zeitgeber& neu) {
    // Returns the timer's id, or 0 when the system does not run or all places are taken.
    // Restarting a running timer replaces its period and due time, so a window never holds two
    // places for one id.
    Fenstersystem* system = SystemFallsGestartet();
    if (!system) return 0;
    Zeitgeber* z = ZeitgeberSuchen(*system, neu.hwnd, neu.id);
    for (std::size_t i = 0; !z && i < system->zeitgeber.size(); ++i)
        if (!system->zeitgeber[i].aktiv) z = &system->zeitgeber[i];
    if (!z) {
        VorratErschoepft(*system, Vorrat::Zeitgeber);
        return 0;
    }
    *z = neu;
    return neu.id;
}

} // namespace

// ---- Settings before the start ----------------------------------------------------------------

void PlattformHostWaehlen(PlattformHost host) { VorgabenHolen().host = host; }
void PlattformTextausgabeWaehlen(int ausgabe) {
    VorgabenHolen().host = PlattformHost::Textausgabe;
    VorgabenHolen().textausgabe = ausgabe;
}
// 0 leaves the scale to the host. The value is read at the start; for a running system
// PlattformSkalaAendern is the way.
void PlattformSkalaSetzen(int skala) { VorgabenHolen().skala = std::clamp(skala, 0, 4); }

int PlattformSkala() {
    if (Fenstersystem* system = SystemFallsGestartet()) return system->skala;
    return VorgabenHolen().skala;
}

// Only while there are no windows, since the frames' buffers are sized for the scale in force.
// True also when the scale is the present one already.
bool PlattformSkalaAendern(int skala) {
    Fenstersystem* system = SystemFallsGestartet();
    if (!system || !system->fenster.empty() || skala < 1 || skala > 4) return false;
    if (skala == system->skala) return true;
    // Loaded into a font of its own first: if that fails, the system still has its old font and
    // scale, which belong together.
    Schrift schrift;
    const std::string fehler = SchriftLaden(schrift, skala);
    if (!fehler.empty()) return false;
    system->schrift = std::move(schrift);
    system->skala = skala;
    system->bildschirmCx = system->geraetCx / skala;
    system->bildschirmCy = system->geraetCy / skala;
    return true;
}

// Without rgba every size of the icon is removed. Otherwise the picture replaces the one of the
// same id and size and leaves other sizes alone. The bytes are copied, 4 per pixel (32 x 32 makes
// 4096), so the caller's array need not outlive the call; sizes outside 1 to 256 are ignored.
void PlattformIconHinterlegen(ULONG id, const std::uint8_t* rgba, int breite, int hoehe) {
    auto& icons = VorgabenHolen().icons;
    if (!rgba) {
        std::erase_if(icons, [id](const Icon& i) { return i.id == id; });
        return;
    }
    if (breite <= 0 || hoehe <= 0 || breite > 256 || hoehe > 256) return;
    std::erase_if(icons, [&](const Icon& i) { return i.id == id && i.breite == breite && i.hoehe == hoehe; });
    icons.push_back(
        {id, breite, hoehe,
         std::vector<std::uint8_t>(rgba, rgba + static_cast<std::ptrdiff_t>(breite) * hoehe * 4)});
}

void PlattformIconsHinterlegen(ULONG id, std::span<const EingebautesIcon> icons) {
    for (const EingebautesIcon& icon : icons) {
        // An entry without bytes is passed over before the assertion, which expects the full
        // square: 1024 bytes for a size of 16.
        if (icon.laenge == 0) continue;
        assert(icon.laenge == static_cast<std::size_t>(icon.groesse) * icon.groesse * 4 &&
               "an icon's bytes are its pixels");
        PlattformIconHinterlegen(id, icon.rgba, icon.groesse, icon.groesse);
    }
}

std::string PlattformAktivierungWeitergeben() {
    Fenstersystem* system = SystemFallsGestartet();
    return system ? system->host->AktivierungWeitergeben(*system, system->eingabeStempel) : std::string{};
}

// The pointer holds until the stored text next changes, which a later start or a change to a frame
// can do; copy it to keep it. Empty means no error.
const char* PlattformFehler() { return VorgabenHolen().fehler.c_str(); }

bool PlattformArbeitsplatzLesen(HWND rahmen, PlattformArbeitsplatz& platz) {
    Fenstersystem* system = SystemFallsGestartet();
    Fenster* f = system ? FensterSuchen(*system, rahmen) : nullptr;
    if (!f || !f->bild) return false;
    // Filled first with the whole screen and the frame's own border widths, then handed to the
    // host, so whatever the host leaves untouched still has a value to reckon with.
    platz = {};
    platz.flaeche = {0, 0, system->bildschirmCx, system->bildschirmCy};
    platz.links = platz.rechts = platz.unten = RAHMEN_RAND;
    platz.oben = RAHMEN_RAND + RAHMEN_TITEL;
    system->host->Arbeitsplatz(*system, *f->bild, platz);
    return true;
}

// Only stored here: EingabeUmgestellt applies it at the next change of size that is not forced. A
// frame that is already smaller stays so until then.
void PlattformMindestgroesse(HWND rahmen, LONG cx, LONG cy) {
    Fenstersystem* system = SystemFallsGestartet();
    Fenster* f = system ? FensterSuchen(*system, rahmen) : nullptr;
    if (!f || !f->bild) return;
    f->bild->minCx = std::max<LONG>(0, cx);
    f->bild->minCy = std::max<LONG>(0, cy);
}

void PlattformNutzerwunsch(HWND rahmen, bool ort, bool groesse, PlattformEcke ecke) {
    Fenstersystem* system = SystemFallsGestartet();
    Fenster* f = system ? FensterSuchen(*system, rahmen) : nullptr;
    if (!f || !f->bild) return;
    // AufDenBildschirm reads this when the frame is placed, so the wish must be set before the
    // WinSetWindowPos it is meant for.
    f->bild->ortVomNutzer = ort;
    f->bild->groesseVomNutzer = groesse;
    f->bild->ecke = ecke;
}

void PlattformAnwendungsname(const char* name) {
    AktuellePlattform().zustand().anwendungsname = name && *name ? name : "zonaklok";
}

const char* PlattformAnwendungsnameLesen() { return AktuellePlattform().zustand().anwendungsname.c_str(); }

// The size is in logical pixels, and Starten multiplies it by the scale: 800 x 600 at 2 gives a
// device screen of 1600 x 1200. It is read at the start only.
void HeadlessBildschirm(LONG cx, LONG cy, int skala) {
    Vorgaben& vorgaben = VorgabenHolen();
    vorgaben.headlessCx = cx;
    vorgaben.headlessCy = cy;
    vorgaben.headlessSkala = std::clamp(skala, 1, 4);
}

// Every size kept for the id, the narrowest first. The pointers lead into the stored list and hold
// only until an icon is next added or removed.
std::vector<const Icon*> IconsSuchen(ULONG id) {
    std::vector<const Icon*> icons;
    for (const Icon& icon : VorgabenHolen().icons)
        if (icon.id == id) icons.push_back(&icon);
    std::sort(icons.begin(), icons.end(), [](const Icon* a, const Icon* b) { return a->breite < b->breite; });
    return icons;
}

// ---- Inner services ---------------------------------------------------------------------------

Fenstersystem* System() {
    // Starts the system at the first call that needs it. A failure is remembered, so the many
    // calls that come through here do not each try again; WinTerminate clears it and allows a new
    // attempt.
    Vorgaben& vorgaben = VorgabenHolen();
    if (!Laufend() && !vorgaben.fehlgeschlagen) {
        Laufend() = Starten(vorgaben);
        vorgaben.fehlgeschlagen = !Laufend();
    }
    return Laufend().get();
}

// For calls that make no sense without windows: null instead of a start.
Fenstersystem* SystemFallsGestartet() { return Laufend().get(); }

// The pointer holds as long as the window exists. Any call into a window procedure may end that,
// so code here keeps the handle across such calls and searches again.
Fenster* FensterSuchen(Fenstersystem& system, HWND hwnd) {
    if (hwnd == 0 || hwnd == HWND_DESKTOP) return nullptr;
    for (auto& f : system.fenster)
        if (f->hwnd == hwnd) return f.get();
    return nullptr;
}

Fenster* AnwendungVon(Fenstersystem& system, HWND rahmen) {
    for (auto& f : system.fenster)
        if (f->eltern == rahmen && f->id == FID_CLIENT) return f.get();
    return nullptr;
}

// A frame is known by its bild, which no other window has; a frame's own handle gives the frame
// itself.
Fenster* RahmenVon(Fenstersystem& system, HWND hwnd) {
    for (Fenster* f = FensterSuchen(system, hwnd); f; f = FensterSuchen(system, f->eltern))
        if (f->bild) return f;
    return nullptr;
}

// An empty target for unknown windows, for windows outside any frame and for a frame itself, which
// has no pixels of its own in the buffer.
Zeichenziel ZielVon(Fenstersystem& system, HWND hwnd) {
    Fenster* fenster = FensterSuchen(system, hwnd);
    Fenster* rahmen = RahmenVon(system, hwnd);
    if (!fenster || !rahmen || fenster == rahmen) return {};
    // The buffer holds the client area.
    const POINTL ort = ImRahmen(system, *fenster);
    return {&rahmen->bild->puffer, system.skala, ort.x, ort.y, fenster->cx, fenster->cy};
}

bool Sichtbar(Fenstersystem& system, const Fenster& fenster) {
    for (const Fenster* f = &fenster; f; f = FensterSuchen(system, f->eltern))
        if (!(f->stil & WS_VISIBLE)) return false;
    return true;
}

void Ungueltig(Fenstersystem& system, HWND hwnd) {
    Fenster* fenster = FensterSuchen(system, hwnd);
    if (!fenster) return;
    Markieren(system, *fenster);
    // A WS_SYNCPAINT window paints at once, unless a parent is about to paint over it anyway.
    if ((fenster->stil & WS_SYNCPAINT) && Sichtbar(system, *fenster) && !VorfahrUngueltig(system, *fenster)) {
        // Cleared before the message, so no second WM_PAINT comes for the same change. The
        // procedure runs inside this call: a Fenster pointer held by a caller may be out of date
        // afterwards.
        Validieren(system, *fenster);
        WinSendMsg(hwnd, WM_PAINT, 0, 0);
    }
}

// The order is the priority: queued messages, then new input from the host, then painting, then
// timers. The host is asked only when the queue is empty, and painting waits until the input is
// worked off, so many changes cost one repaint.
bool NachrichtNehmen(Fenstersystem& system, QMSG& nachricht) {
    if (AusSchlange(system, nachricht)) return true;
    system.host->Abholen(system);
    return AusSchlange(system, nachricht) || Malnachricht(system, nachricht) ||
           Zeitnachricht(system, nachricht);
}

// The next due time of any timer on the monotonic clock, -1 without timers. Timers on the second
// are converted by their remaining time, and an overdue one counts as due now.
std::int64_t NaechsterTermin(Fenstersystem& system) {
    const std::int64_t jetzt = UhrMonotonMs(), uhr = UhrJetztMs();
    std::int64_t termin = -1;
    for (Zeitgeber& z : system.zeitgeber) {
        if (!z.aktiv) continue;
        const std::int64_t t = jetzt + std::max<std::int64_t>(0, Rest(z, jetzt, uhr));
        if (termin < 0 || t < termin) termin = t;
    }
    return termin;
}

// Called just before the wait, when no message is left, so a burst of changes reaches the screen
// as one picture. A hidden frame's dirty areas are dropped too: when it is shown again,
// RahmenAnpassen has it painted whole.
void AllesDarstellen(Fenstersystem& system) {
    for (auto& f : system.fenster) {
        if (!f->bild || f->bild->schmutz.anzahl == 0) continue;
        if (f->bild->sichtbar) system.host->Darstellen(*f->bild);
        f->bild->schmutz.anzahl = 0;
        ++f->bild->fassung;
    }
}

// Sleeps until bisMs, an earlier deadline of a party, or an event; a negative bisMs sets no limit.
// False comes only from a host without a descriptor, and WinGetMsg turns it into WM_QUIT.
bool Warten(Fenstersystem& system, std::int64_t bisMs) {
    // The parties with a descriptor, the host first; the earliest of their deadlines.
    std::array<Wartender*, kWartendeKapazitaet> wartende{};
    std::array<pollfd, kWartendeKapazitaet> wache{};
    nfds_t n = 0;
    // Enters a party in the wait and draws bisMs forward to its own deadline if that is earlier.
    // One without a descriptor is left out, its deadline included.
    const auto dazu = [&](Wartender& w) {
        const int anschluss = w.Anschluss();
        if (anschluss < 0) return false;
        if (const std::int64_t eigener = w.Termin(); eigener >= 0 && (bisMs < 0 || eigener < bisMs))
            bisMs = eigener;
        wartende[n] = &w;
        wache[n++].fd = anschluss;
        return true;
    };
    // A host without a descriptor cannot be waited for. The others are then polled without
    // sleeping, and the host itself passes the time at the end, in Ueberspringen.
    const bool springt = !dazu(*system.host);
    for (Wartender* w : system.wartende) dazu(*w);

    bool zurHand = springt, beobachtet = false;
    for (nfds_t i = 0; i < n; ++i) {
        const short ereignisse = wartende[i]->VorDemWarten(system);
        // A party that already has something at hand must not be slept on, so the timeout becomes
        // 0; the others are still looked at in the same round.
        if (ereignisse == kZurHand) {
            zurHand = true;
            wache[i].fd = -1; // poll() passes it by
        } else {
            wache[i].events = ereignisse;
            beobachtet = true;
        }
    }
    // One millisecond late rather than early: waking before the deadline costs a second wake.
    const int frist =
        zurHand     ? 0
        : bisMs < 0 ? -1
                    : static_cast<int>(std::clamp<std::int64_t>(bisMs - UhrMonotonMs() + 1, 0, INT_MAX));
    // After a timeout, or an error such as a signal arriving, no event counts, so the fields are
    // cleared instead of being read as they stand. With nothing to watch, poll() is not called at
    // all.
    if (beobachtet && poll(wache.data(), n, frist) <= 0)
        for (nfds_t i = 0; i < n; ++i) wache[i].revents = 0;
    for (nfds_t i = 0; i < n; ++i) {
        // A party that an earlier one's step took out of the wait is gone, perhaps destroyed.
        if (wartende[i] != system.host.get() &&
            std::find(system.wartende.begin(), system.wartende.end(), wartende[i]) == system.wartende.end())
            continue;
        // Called for every party still registered, with 0 where nothing happened, so that one
        // whose deadline ended the wait gets its turn too.
        wartende[i]->NachDemWarten(system, wache[i].revents);
    }
    return springt ? system.host->Ueberspringen(bisMs) : true;
}

bool WartenAnmelden(Fenstersystem& system, Wartender& wartender) {
    // The one added is the host's place, which Warten always fills first in its fixed arrays. With
    // a capacity of 4, three parties fit beside the host and a fourth is refused.
    if (system.wartende.size() + 1 >= kWartendeKapazitaet) return false;
    // Only the address is kept: the party must be taken out with WartenAbmelden before it is
    // destroyed.
    system.wartende.push_back(&wartender);
    return true;
}

void WartenAbmelden(Fenstersystem& system, Wartender& wartender) { std::erase(system.wartende, &wartender); }

// Waits for one descriptor outside the message loop. 0 stands for a timeout and for an error
// alike, and a negative fristMs waits without limit.
short AnschlussAbwarten(int anschluss, short ereignisse, int fristMs) {
    pollfd warten{anschluss, ereignisse, 0};
    return poll(&warten, 1, fristMs) > 0 ? warten.revents : short{0};
}

void VerbindungVerloren() {
    std::fprintf(stderr, "%s: the display connection was lost\n", program_invocation_short_name);
    std::fflush(stderr);
    // Ends at once, without destructors or exit handlers, so nothing there tries to use the lost
    // connection. That is why stderr is flushed by hand.
    _exit(1);
}

void VorratErschoepft(Fenstersystem& system, Vorrat vorrat) {
    // One report per kind and running system: a shortage tends to repeat at every message or
    // redraw and would flood stderr. A system started anew reports again.
    bool& gemeldet = system.erschoepft[static_cast<std::size_t>(vorrat)];
    if (gemeldet) return;
    gemeldet = true;
    switch (vorrat) {
    case Vorrat::Praesentationen:
        std::fprintf(stderr,
                     "%s: all %d presentation spaces are in use: nothing more is drawn (a window that "
                     "does not release its presentation space?)\n",
                     program_invocation_short_name, kPsKapazitaet);
        break;
    case Vorrat::Zeitgeber:
        std::fprintf(stderr, "%s: all %d timers are in use: a timer could not be started\n",
                     program_invocation_short_name, kZeitgeberKapazitaet);
        break;
    case Vorrat::Schlange:
        std::fprintf(stderr, "%s: the message queue is full (%d messages): a message was lost\n",
                     program_invocation_short_name, kSchlangeKapazitaet);
        break;
    }
}

bool NachrichtEinreihen(Fenstersystem& system, HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (system.schlangeAnzahl == kSchlangeKapazitaet) {
        VorratErschoepft(system, Vorrat::Schlange);
        return false;
    }
    // The first free place behind the last message. With a capacity of 8, a start at 6 and 3
    // messages it is (6 + 3) % 8 = 1.
    int ende = (system.schlangeAnfang + system.schlangeAnzahl) % kSchlangeKapazitaet;
    system.schlange[static_cast<std::size_t>(ende)] = {
        hwnd, msg, mp1, mp2, static_cast<ULONG>(UhrMonotonMs()), {0, 0}};
    ++system.schlangeAnzahl;
    return true;
}

// Keeps a short list of areas that do not touch. A new one swallows each area it meets, and the
// vacated place is filled by the last entry, as the order does not matter.
void Schmutz::Hinzu(Flaeche f) {
    if (f.Leer()) return;
    for (int i = 0; i < anzahl;) {
        const Flaeche& e = flaechen[static_cast<std::size_t>(i)];
        // Shared edges count as touching: 0 to 10 and 10 to 20 beside each other become one area,
        // 0 to 20.
        bool beruehrt = e.x0 <= f.x1 && f.x0 <= e.x1 && e.y0 <= f.y1 && f.y0 <= e.y1;
        if (!beruehrt) {
            ++i;
            continue;
        }
        f = Vereinigung(f, e);
        flaechen[static_cast<std::size_t>(i)] = flaechen[static_cast<std::size_t>(--anzahl)];
        i = 0; // the grown area may touch one already passed
    }
    // With the list full, the new area is joined with the last one. That may cover more than has
    // changed, but no change is lost and the list stays within its bounds.
    if (anzahl == kSchmutzKapazitaet) f = Vereinigung(f, flaechen[static_cast<std::size_t>(--anzahl)]);
    flaechen[static_cast<std::size_t>(anzahl++)] = f;
}

// ---- Input ------------------------------------------------------------------------------------

void EingabeFokus(Fenstersystem& system, HWND rahmen, bool erhalten) {
    // From the first report on, the host is known to say which frame has the keyboard, and
    // WinSetFocus no longer moves the focus into a frame that lacks it.
    system.tastaturGemeldet = true;
    if (!erhalten) {
        // A loss reported for a frame that is not the active one changes nothing, so a late report
        // cannot take the keyboard from the frame that has it by now.
        if (rahmen == system.aktiv && rahmen) TastaturNehmen(system);
        return;
    }
    const Fenster* f = FensterSuchen(system, rahmen);
    if (!f || !f->bild || f->zerstoert || rahmen == system.aktiv) return;
    if (system.aktiv) TastaturNehmen(system);
    f = FensterSuchen(system, rahmen); // a menu that closed there may have changed the windows
    if (!f) return;
    system.aktiv = rahmen;
    FokusSetzen(system, FokusZiel(system, *f));
}

void EingabeTaste(Fenstersystem& system, HWND rahmen, USHORT vk, USHORT zeichen, bool losgelassen,
                  USHORT umschalter, const Tastenherkunft* herkunft) {
    // A key with a known origin is first offered to the screen readers. When it comes again the
    // caller passes no herkunft if it is not to be offered a second time.
    if (herkunft && system.zugang &&
        system.zugang->TasteVorlegen({rahmen, vk, zeichen, umschalter, losgelassen}, *herkunft))
        return; // it comes again once the readers have answered
    if (vk == 0 && zeichen == 0) return;
    // A key proves that the frame has the keyboard, even if the host has not reported it. The
    // focus messages this sends may destroy the frame, hence the new search below.
    if (rahmen != system.aktiv) EingabeFokus(system, rahmen, true);
    const Fenster* f = FensterSuchen(system, rahmen);
    if (!f || rahmen != system.aktiv) return;
    const HWND ziel = InFenster(system, system.fokus, rahmen) ? system.fokus : FokusZiel(system, *f);
    // The flags tell which half of the second parameter counts: a key with both a character and a
    // virtual key sets KC_CHAR and KC_VIRTUALKEY. Other bits of umschalter are masked out, so they
    // cannot pass for one of these.
    const USHORT flags =
        static_cast<USHORT>((vk ? KC_VIRTUALKEY : 0) | (zeichen ? KC_CHAR : 0) |
                            (losgelassen ? KC_KEYUP : 0) | (umschalter & (KC_SHIFT | KC_CTRL | KC_ALT)));
    NachrichtEinreihen(system, ziel, WM_CHAR, MPFROM2SHORT(flags, 1), MPFROM2SHORT(zeichen, vk));
}

void EingabeMausEntzogen(Fenstersystem& system, HWND rahmen) {
    const Fenster* halter = RahmenVon(system, system.erfasst);
    constexpr USHORT kAussen = static_cast<USHORT>(-0x7FFF);
    // The window holding the mouse gets a release far outside itself, so that it does not wait for
    // one that will never come. The capture is not ended here.
    if (halter && halter->hwnd == rahmen)
        NachrichtEinreihen(system, system.erfasst, WM_BUTTON1UP, MPFROM2SHORT(kAussen, kAussen), 0);
    MenuesSchliessen(system, rahmen);
}

void EingabeMaus(Fenstersystem& system, HWND rahmen, Mausart art, LONG x, LONG y) {
    Fenster* anwendung = AnwendungVon(system, rahmen);
    if (!anwendung) return;
    LONG zx = x, zy = y;
    HWND ziel = Treffer(system, anwendung->hwnd, zx, zy);
    if (system.erfasst) {
        // The window holding the mouse gets it, in its own coordinates even outside it. Input
        // from another frame is outside it wherever the frames lie on the screen.
        ziel = system.erfasst;
        zx = x, zy = y;
        if (RahmenVon(system, ziel) != RahmenVon(system, rahmen)) {
            zx = zy = -0x7FFF;
        } else {
            // Subtracts the place of each window from the holder up to the client. For a button at
            // (50, 20) in the client, the mouse at (40, 25) becomes (-10, 5): negative values are
            // normal while the mouse is held.
            for (Fenster* f = FensterSuchen(system, ziel); f && f != anwendung;
                 f = FensterSuchen(system, f->eltern))
                zx -= f->x, zy -= f->y;
        }
    }
    ULONG msg = WM_MOUSEMOVE;
    switch (art) {
    case Mausart::Bewegen: msg = WM_MOUSEMOVE; break;
    case Mausart::Druecken: msg = WM_BUTTON1DOWN; break;
    case Mausart::Loslassen: msg = WM_BUTTON1UP; break;
    case Mausart::RechtsDruecken: msg = WM_BUTTON2DOWN; break;
    case Mausart::RechtsLoslassen: msg = WM_BUTTON2UP; break;
    }
    const MPARAM punkt = MPFROM2SHORT(static_cast<USHORT>(zx), static_cast<USHORT>(zy));
    // Motion is coalesced: a move right behind another to the same window only updates it, so a
    // burst of motion cannot fill the queue.
    if (msg == WM_MOUSEMOVE && system.schlangeAnzahl > 0) {
        const int letzte = (system.schlangeAnfang + system.schlangeAnzahl - 1) % kSchlangeKapazitaet;
        QMSG& vorige = system.schlange[static_cast<std::size_t>(letzte)];
        // Only the very last message is updated, so a move never overtakes a press or a release
        // queued after an earlier move.
        if (vorige.msg == WM_MOUSEMOVE && vorige.hwnd == ziel) {
            vorige.mp1 = punkt;
            vorige.time = static_cast<ULONG>(UhrMonotonMs());
            return;
        }
    }
    NachrichtEinreihen(system, ziel, msg, punkt, 0);
}

// Whether the largest single input still fits, kEingabeHoechstens messages. A host that asks
// before taking input leaves it with the system rather than losing messages.
bool EingabePlatz(const Fenstersystem& system) {
    return system.schlangeAnzahl + kEingabeHoechstens <= kSchlangeKapazitaet;
}

void EingabeSchliessen(Fenstersystem& system, HWND rahmen) {
    Fenster* anwendung = AnwendungVon(system, rahmen);
    // Queued and not sent: the window answers when its turn comes and may decline to close. A
    // frame without a client gets the message itself.
    NachrichtEinreihen(system, anwendung ? anwendung->hwnd : rahmen, WM_CLOSE, 0, 0);
}

// The host reports the client area's place and size; the frame is reckoned back from it, with the
// border on all sides and the title on top. A forced change passes over the minimum size, but no
// side falls below 1.
void EingabeUmgestellt(Fenstersystem& system, HWND rahmen, LONG x, LONG y, LONG cx, LONG cy, bool erzwungen) {
    Fenster* f = FensterSuchen(system, rahmen);
    if (!f || !f->bild) return;
    Rahmenbild& bild = *f->bild;
    const LONG altCx = bild.cx, altCy = bild.cy;
    // A fixed size stays; a resizable frame grows no larger than the screen, whatever a client
    // asks (its buffer would follow).
    if (!bild.veraenderbar) {
        cx = altCx, cy = altCy;
    } else {
        cx = std::min(cx, system.bildschirmCx);
        cy = std::min(cy, system.bildschirmCy);
    }
    if (!erzwungen) {
        cx = std::max(cx, bild.minCx);
        cy = std::max(cy, bild.minCy);
    }
    cx = std::max<LONG>(1, cx), cy = std::max<LONG>(1, cy);
    f->x = x - RAHMEN_RAND;
    f->y = y - RAHMEN_RAND;
    f->cx = cx + 2 * RAHMEN_RAND;
    f->cy = cy + 2 * RAHMEN_RAND + RAHMEN_TITEL;
    // The buffer has its new size before WM_SIZE is taken from the queue, so the program's drawing
    // for the new size finds room. A mere move ends below without that message.
    RahmenAnpassen(system, *f);
    if (cx == altCx && cy == altCy) return;
    if (Fenster* anwendung = AnwendungVon(system, rahmen))
        NachrichtEinreihen(system, anwendung->hwnd, WM_SIZE,
                           MPFROM2SHORT(static_cast<USHORT>(altCx), static_cast<USHORT>(altCy)),
                           MPFROM2SHORT(static_cast<USHORT>(cx), static_cast<USHORT>(cy)));
}

void EingabeRad(Fenstersystem& system, HWND rahmen, int schritte) {
    Fenster* anwendung = AnwendungVon(system, rahmen);
    if (!anwendung || schritte == 0) return;
    const USHORT befehl = schritte > 0 ? SB_LINEUP : SB_LINEDOWN;
    // A flung wheel may report many notches at once; a few messages show the motion well enough
    // and leave the queue room for everything else.
    const int anzahl = std::min(std::abs(schritte), kEingabeHoechstens);
    for (int i = 0; i < anzahl; ++i)
        NachrichtEinreihen(system, anwendung->hwnd, WM_VSCROLL, 0, MPFROM2SHORT(0, befehl));
}

// ---- Connection -------------------------------------------------------------------------------

HAB WinInitialize(ULONG) { return System() ? kHab : 0; }

BOOL WinTerminate(HAB) {
    if (Fenstersystem* system = SystemFallsGestartet()) {
        while (!system->fenster.empty()) {
            auto oberstes = std::find_if(system->fenster.begin(), system->fenster.end(),
                                         [](const auto& f) { return f->eltern == HWND_DESKTOP; });
            HWND hwnd = oberstes != system->fenster.end() ? (*oberstes)->hwnd : system->fenster.front()->hwnd;
            // Refused for a window already being destroyed, as when a WM_DESTROY handler ends the
            // system. It is then removed directly, so each round shortens the list and the loop
            // ends.
            if (!WinDestroyWindow(hwnd)) Entfernen(*system, hwnd);
        }
    }
    Laufend().reset();
    VorgabenHolen().fehlgeschlagen = false;
    return TRUE;
}

HMQ WinCreateMsgQueue(HAB, LONG) { return System() ? kHmq : 0; }
BOOL WinDestroyMsgQueue(HMQ hmq) { return hmq == kHmq; }

LONG WinQuerySysValue(HWND, LONG iSysValue) {
    Fenstersystem* system = System();
    if (!system) return 0;
    if (iSysValue == SV_CYSCREEN) return system->bildschirmCy;
    if (iSysValue == SV_CXSCREEN) return system->bildschirmCx;
    return 0;
}

BOOL WinRegisterClass(HAB, const char* pszClassName, PFNWP pfnWndProc, ULONG flStyle, ULONG) {
    Fenstersystem* system = System();
    if (!system || !pszClassName || !pfnWndProc) return FALSE;
    // Registering a name again replaces the class, a built-in one included. Windows that already
    // exist keep the procedure they were created with.
    std::erase_if(system->klassen, [&](const Klasse& k) { return k.name == pszClassName; });
    system->klassen.push_back({pszClassName, pfnWndProc, flStyle});
    return TRUE;
}

// ---- Windows ----------------------------------------------------------------------------------

HWND WinCreateStdWindow(HWND, ULONG flStyle, ULONG flCreateFlags, const char* pszClientClass,
                        const char* pszTitle, ULONG styleClient, HMODULE, ULONG idResources,
                        HWND* phwndClient) {
    if (phwndClient) *phwndClient = 0;
    Fenstersystem* system = System();
    if (!system) return 0;
    HWND rahmen = Anlegen(*system, HWND_DESKTOP, kRahmenKlasse, pszTitle, flStyle, 0, HWND_TOP, idResources);
    Fenster* f = FensterSuchen(*system, rahmen);
    // The bild makes this window a frame, so it must exist before WM_CREATE: a procedure called
    // from there may already look for its frame.
    f->bild = std::make_unique<Rahmenbild>();
    f->bild->rahmen = rahmen;
    f->bild->titel = f->text;
    f->bild->iconId = (flCreateFlags & FCF_ICON) ? idResources : 0;
    f->bild->veraenderbar = (flCreateFlags & FCF_SIZEBORDER) != 0;
    if (!Erschaffen(rahmen)) return 0;
    if (pszClientClass && *pszClientClass) {
        // The client carries WS_VISIBLE from the start; whether it is seen depends on its frame
        // alone. The frame is also its owner, so keys the client leaves unhandled go there.
        HWND anwendung = Anlegen(*system, rahmen, pszClientClass, "", styleClient | WS_VISIBLE, rahmen,
                                 HWND_TOP, FID_CLIENT);
        if (!anwendung || !Erschaffen(anwendung)) {
            WinDestroyWindow(rahmen);
            return 0;
        }
        if (phwndClient) *phwndClient = anwendung;
    }
    // Searched again, since the client's WM_CREATE may have destroyed the frame.
    if (Fenster* r = FensterSuchen(*system, rahmen)) RahmenAnpassen(*system, *r);
    return rahmen;
}

HWND WinCreateWindow(HWND hwndParent, const char* pszClass, const char* pszName, ULONG flStyle, LONG x,
                     LONG y, LONG cx, LONG cy, HWND hwndOwner, HWND hwndInsertBehind, ULONG id,
                     void* pCtlData, void*) {
    Fenstersystem* system = System();
    // The desktop is no parent here, because FensterSuchen does not find it: top-level windows
    // come from WinCreateStdWindow.
    if (!system || !FensterSuchen(*system, hwndParent)) return 0;
    HWND hwnd = Anlegen(*system, hwndParent, pszClass, pszName, flStyle, hwndOwner, hwndInsertBehind, id);
    if (!hwnd) return 0;
    Fenster* f = FensterSuchen(*system, hwnd);
    // Place, size and pointer are set before WM_CREATE, so the procedure can read them there.
    f->x = x;
    f->y = y;
    f->cx = std::max<LONG>(0, cx);
    f->cy = std::max<LONG>(0, cy);
    f->zeiger = pCtlData;
    if (!Erschaffen(hwnd)) return 0;
    if (f = FensterSuchen(*system, hwnd); f && Sichtbar(*system, *f)) Ungueltig(*system, hwnd);
    return hwnd;
}

void* WinQueryWindowPtr(HWND hwnd, LONG index) {
    Fenstersystem* system = SystemFallsGestartet();
    const Fenster* f = system && index == QWL_USER ? FensterSuchen(*system, hwnd) : nullptr;
    return f ? f->zeiger : nullptr;
}

BOOL WinSetWindowPtr(HWND hwnd, LONG index, void* p) {
    Fenstersystem* system = SystemFallsGestartet();
    Fenster* f = system && index == QWL_USER ? FensterSuchen(*system, hwnd) : nullptr;
    if (!f) return FALSE;
    f->zeiger = p;
    return TRUE;
}

BOOL WinDestroyWindow(HWND hwnd) {
    Fenstersystem* system = SystemFallsGestartet();
    Fenster* fenster = system ? FensterSuchen(*system, hwnd) : nullptr;
    if (!fenster || fenster->zerstoert) return FALSE;
    std::vector<HWND> handles;
    Sammeln(*system, hwnd, handles);
    // Three passes over the whole subtree: mark, tell, remove. The marks make a second
    // WinDestroyWindow from a WM_DESTROY handler answer FALSE, and since removal comes last, a
    // handler can still query its children and its parent.
    for (HWND h : handles) FensterSuchen(*system, h)->zerstoert = true;
    for (HWND h : handles) WinSendMsg(h, WM_DESTROY, 0, 0);
    for (HWND h : handles) Entfernen(*system, h);
    return TRUE;
}

BOOL WinSetWindowPos(HWND hwnd, HWND, LONG x, LONG y, LONG cx, LONG cy, ULONG fl) {
    Fenstersystem* system = SystemFallsGestartet();
    Fenster* f = system ? FensterSuchen(*system, hwnd) : nullptr;
    if (!f) return FALSE;
    if (fl & SWP_MOVE) f->x = x, f->y = y;
    if (fl & SWP_SIZE) f->cx = std::max<LONG>(0, cx), f->cy = std::max<LONG>(0, cy);
    // Only after both place and size are set, because the bounds depend on the size. Child windows
    // are not moved.
    if (f->eltern == HWND_DESKTOP) AufDenBildschirm(*system, *f);
    if (fl & SWP_SHOW) f->stil |= WS_VISIBLE;
    if (fl & SWP_HIDE) f->stil &= ~WS_VISIBLE;
    if (f->bild) {
        RahmenAnpassen(*system, *f);
        if (fl & SWP_ACTIVATE) AktivierungErbitten(*system, *f);
    } else {
        // A child may have uncovered part of its parent, so the parent is painted again, and its
        // children with it.
        Ungueltig(*system, f->eltern); // the old and the new place
    }
    return TRUE;
}

BOOL WinQueryWindowPos(HWND hwnd, SWP* pswp) {
    Fenstersystem* system = SystemFallsGestartet();
    if (!pswp || !system) return FALSE;
    if (hwnd == HWND_DESKTOP) {
        *pswp = {SWP_SHOW, system->bildschirmCy, system->bildschirmCx, 0, 0, 0, hwnd};
        return TRUE;
    }
    Fenster* f = FensterSuchen(*system, hwnd);
    if (!f) return FALSE;
    *pswp = {Sichtbar(*system, *f) ? SWP_SHOW : 0, f->cy, f->cx, f->y, f->x, 0, hwnd};
    return TRUE;
}

BOOL WinSetFocus(HWND, HWND hwndNewFocus) {
    Fenstersystem* system = SystemFallsGestartet();
    if (!system) return FALSE;
    if (hwndNewFocus && !FensterSuchen(*system, hwndNewFocus)) return FALSE;
    Fenster* rahmen = RahmenVon(*system, hwndNewFocus);
    // As long as the host has reported no keyboard, the focus is set directly, so a program can
    // choose its first focus window before its frame is active.
    if (rahmen && system->tastaturGemeldet && rahmen->hwnd != system->aktiv)
        rahmen->letzterFokus = hwndNewFocus; // for when the desktop gives that frame the keyboard
    else
        FokusSetzen(*system, hwndNewFocus);
    return TRUE;
}

BOOL WinSetActiveWindow(HWND, HWND hwnd) {
    Fenstersystem* system = SystemFallsGestartet();
    Fenster* f = system ? FensterSuchen(*system, hwnd) : nullptr;
    if (!f || !f->bild) return FALSE;
    AktivierungErbitten(*system, *f);
    // TRUE means that the request was made, not that the frame is active already.
    return TRUE;
}

HWND WinQueryActiveWindow(HWND) {
    Fenstersystem* system = SystemFallsGestartet();
    return system ? system->aktiv : 0;
}

BOOL WinSetCapture(HWND, HWND hwnd) {
    Fenstersystem* system = SystemFallsGestartet();
    if (!system || (hwnd && !FensterSuchen(*system, hwnd))) return FALSE;
    // 0 ends the capture; a destroyed window loses it in Entfernen.
    system->erfasst = hwnd;
    return TRUE;
}

HWND WinQueryFocus(HWND) {
    Fenstersystem* system = SystemFallsGestartet();
    return system ? system->fokus : 0;
}

BOOL WinInvalidateRect(HWND hwnd, const RECTL*, BOOL) {
    Fenstersystem* system = SystemFallsGestartet();
    if (!system || !FensterSuchen(*system, hwnd)) return FALSE;
    // The rectangle is not looked at: the whole window and its children are painted again.
    Ungueltig(*system, hwnd);
    return TRUE;
}

// ---- Messages ---------------------------------------------------------------------------------

BOOL WinGetMsg(HAB, QMSG* pqmsg, HWND, ULONG, ULONG) {
    Fenstersystem* system = System();
    if (!system) {
        *pqmsg = {0, WM_QUIT, 0, 0, 0, {0, 0}};
        return FALSE;
    }
    for (;;) {
        // Each round either returns a message or shows the pictures and sleeps. When the wait
        // reports the end, WM_QUIT goes into the queue and the next round returns it, with FALSE
        // as the answer that ends the program's loop.
        if (NachrichtNehmen(*system, *pqmsg)) return pqmsg->msg != WM_QUIT;
        AllesDarstellen(*system);
        if (!Warten(*system, NaechsterTermin(*system))) NachrichtEinreihen(*system, 0, WM_QUIT, 0, 0);
    }
}

MRESULT WinDispatchMsg(HAB, const QMSG* pqmsg) {
    return pqmsg ? WinSendMsg(pqmsg->hwnd, pqmsg->msg, pqmsg->mp1, pqmsg->mp2) : 0;
}

BOOL WinPostMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    Fenstersystem* system = SystemFallsGestartet();
    if (!system || (hwnd && !FensterSuchen(*system, hwnd))) return FALSE;
    return NachrichtEinreihen(*system, hwnd, msg, mp1, mp2);
}

MRESULT WinSendMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    Fenstersystem* system = SystemFallsGestartet();
    Fenster* f = system ? FensterSuchen(*system, hwnd) : nullptr;
    // A queued message whose window has gone since ends here with 0, so the queue need not be
    // searched when a window is destroyed.
    if (!f || !f->prozedur) return 0;
    return f->prozedur(hwnd, msg, mp1, mp2);
}

MRESULT WinDefWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    Fenstersystem* system = SystemFallsGestartet();
    if (!system) return 0;
    switch (msg) {
    case WM_CLOSE: NachrichtEinreihen(*system, 0, WM_QUIT, 0, 0); return 0;
    case WM_LESEHANDLUNG:
        if (mp1 == 0 && mp2 == LH_FOKUS) WinSetFocus(HWND_DESKTOP, hwnd);
        return 0;
    case WM_CHAR: {
        Fenster* f = FensterSuchen(*system, hwnd);
        // A key nobody handled climbs from owner to owner, through each one's procedure, until a
        // window without an owner is reached; if that is a frame, RahmenTaste gets it.
        if (f && f->besitzer) return WinSendMsg(f->besitzer, msg, mp1, mp2);
        return f && f->bild && RahmenTaste(*system, *f, mp1, mp2) ? TRUE : 0;
    }
    default: return 0;
    }
}

// ---- Timers -----------------------------------------------------------------------------------

ULONG WinStartTimer(HAB, HWND hwnd, ULONG idTimer, ULONG dtTimeout) {
    // A period of 0 counts as 1 ms, or the timer would be due again at once and the loop would
    // never sleep. The first tick comes after one whole period.
    const std::int64_t periode = std::max<ULONG>(1, dtTimeout);
    return ZeitgeberStarten({true, hwnd, idTimer, periode, UhrMonotonMs() + periode, false});
}

ULONG PlattformSekundentakt(HWND hwnd, ULONG idTimer) {
    // The first tick comes at the next full second, not 1000 ms from now: started at 20300, it is
    // due at 21000.
    return ZeitgeberStarten({true, hwnd, idTimer, 1000, NaechsteSekunde(UhrJetztMs()), true});
}

BOOL WinStopTimer(HAB, HWND hwnd, ULONG idTimer) {
    Fenstersystem* system = SystemFallsGestartet();
    Zeitgeber* z = system ? ZeitgeberSuchen(*system, hwnd, idTimer) : nullptr;
    if (!z) return FALSE;
    // Frees the place for another timer. WM_TIMER messages are made only when asked for and do not
    // wait in the queue, so none turns up afterwards.
    z->aktiv = false;
    return TRUE;
}
