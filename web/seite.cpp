// The clock as a web page: the window system's headless host drawn onto canvases (canvas.h), one
// tick just after each second driven by the page's script (seite.js). The URL's parameters are
// the command line's options (--at, --layout, --scale) and the zone of the call meter and week
// overview; German time and German words whatever the visitor's zone and language.
#include <emscripten.h>

#include <algorithm>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "basis/uebersetzung.h"
#include "platform/canvas.h"
#include "platform/headless.h"
#include "platform/host.h"
#include "platform/plattform.h"
#include "platform/uhr.h"
#include "schriftatlas.h"
#include "shell/befehlszeile.h"
#include "shell/layout.h"
#include "shell/programm.h"
#include "shell/programmzustand.h"
#include "shell/woche.h"
#include "shell/zaehler.h"
#include "tarif/gebuehren.h"

#include "deutsche_zeit.h"

namespace {

// The page's screen: room for the clock at its largest layout and the windows beside it, so none
// is made smaller to fit, as none is on the desktop the layouts were made for.
constexpr LONG kBildschirmCx = 2560, kBildschirmCy = 2048;

struct Seite {
    Plattform plattform;
    std::optional<PlattformBindung> bindung;
    Programmzustand programm;
    std::optional<ProgrammBindung> programmBindung;
    Zone zone = Zone::City; // of the meter and the week overview
    bool steht = false;     // stand=1: the moment stays
    bool offen = false;
    std::string fehler;
    CanvasBild bild;
};

Seite& DieSeite() {
    static Seite seite;
    return seite;
}

// The page's parameters as the command line takes them, one a line; false with the reason in
// fehler.
bool ParameterLesen(const char* zeilen, Optionen& o, std::string& fehler) {
    std::vector<std::string> woerter{"zonaklok"};
    for (const char* p = zeilen; *p;) {
        const char* ende = p;
        while (*ende && *ende != '\n') ++ende;
        woerter.emplace_back(p, ende);
        p = *ende ? ende + 1 : ende;
    }
    std::vector<char*> argv;
    for (std::string& w : woerter) argv.push_back(w.data());
    argv.push_back(nullptr);
    return BefehlszeileLesen(static_cast<int>(woerter.size()), argv.data(), o, fehler);
}

void Oeffnen(const Optionen& o, int standardSkala) {
    Seite& s = DieSeite();
    PlattformHostWaehlen(PlattformHost::Headless);
    HeadlessBildschirm(kBildschirmCx, kBildschirmCy, o.skala != 0 ? o.skala : standardSkala);
    LayoutFestlegen(o.layout != 0 ? o.layout : 1024);
    UhrStellen(o.zeitGegeben ? o.zeit : UhrJetzt());
    s.offen = FensterOeffnen();
    if (!s.offen) s.fehler = PlattformFehler();
    HeadlessPumpen(); // the first paint
}

} // namespace

extern "C" {

// Opens the clock. parameter: the options, one a line ("--at\n1996-07-01 12:00"); zone the
// meter's and week's ("" for city); skala the device's scale, used unless --scale is given. An
// invalid parameter is said in one line (read it with zk_fehler) and the live clock opens
// instead. Returns whether the clock's window is open.
EMSCRIPTEN_KEEPALIVE int zk_starten(const char* parameter, const char* zone, int skala, int steht) {
    DeutscheZeitEinstellen();
    Seite& s = DieSeite();
    s.bindung.emplace(s.plattform);
    s.programmBindung.emplace(s.programm);
    Optionen o;
    bool gueltig = ParameterLesen(parameter, o, s.fehler);
    if (gueltig && *zone && !ZoneLesen(zone, s.zone)) {
        s.fehler =
            Einsetzen(Uebersetzt("--zone: %s is not a zone: choose city, region50, region200 or fern"), zone);
        gueltig = false;
    }
    if (!gueltig) {
        o = Optionen{};
        s.zone = Zone::City;
        steht = 0;
    }
    s.steht = steht != 0;
    Oeffnen(o, skala < 1 ? 1 : skala > 4 ? 4 : skala);
    return s.offen;
}

EMSCRIPTEN_KEEPALIVE const char* zk_fehler() { return DieSeite().fehler.c_str(); }

// The glyph atlas of one scale, as the page fetched it (schriftatlas.h): before zk_starten.
EMSCRIPTEN_KEEPALIVE void zk_schrift(int skala, const std::uint8_t* daten, int laenge) {
    SchriftatlasNehmen(skala, daten, static_cast<std::size_t>(laenge < 0 ? 0 : laenge));
}

// One tick: the clock's time moves on to msSeitStart after it opened (a standing clock's does
// not). Returns whether the clock still runs (0 once its window was closed).
EMSCRIPTEN_KEEPALIVE int zk_schritt(double msSeitStart) {
    Seite& s = DieSeite();
    if (!s.offen) return 0;
    const auto bis = static_cast<std::int64_t>(msSeitStart);
    const bool weiter = s.steht ? HeadlessPumpen() : HeadlessZeitVorruecken(bis - HeadlessZeitMs());
    if (!weiter) {
        FensterSchliessen();
        s.offen = false;
    }
    return s.offen;
}

// The call meter (0) or the week overview (1) beside the clock, in the page's zone: F2 and F3.
EMSCRIPTEN_KEEPALIVE void zk_nebenfenster(int art) {
    const Seite& s = DieSeite();
    if (!s.offen) return;
    if (art == 0)
        ZaehlerOeffnen(s.zone);
    else
        WocheOeffnen(s.zone);
}

// A key (virtual key with KC_VIRTUALKEY, or a character) to the frame that has the keyboard, and
// the mouse over a frame (art as CanvasMausart; logical client coordinates).
// umschalter: KC_SHIFT, KC_CTRL, KC_ALT held.
EMSCRIPTEN_KEEPALIVE void zk_taste(int vk, int zeichen, int umschalter) {
    HeadlessTasteMit(static_cast<USHORT>(umschalter), static_cast<USHORT>(vk), static_cast<USHORT>(zeichen));
}
EMSCRIPTEN_KEEPALIVE void zk_maus(int rahmen, int art, int x, int y) {
    CanvasMaus(static_cast<HWND>(rahmen), static_cast<CanvasMausart>(art), x, y);
}

EMSCRIPTEN_KEEPALIVE int zk_skala() { return PlattformSkala(); }
EMSCRIPTEN_KEEPALIVE int zk_uhr_rahmen() { return static_cast<int>(hwndRahmen); }

// The shown frames and their pictures, as canvas.h gives them: x, y, width, height, frame,
// fassung and the changed part (x, y, width, height) into mass; kopie as CanvasKopie (0 none,
// 1 what changed, 2 all). Returns 0 when there is no i-th frame, else 1 with the picture's bytes
// in *rgba (nullptr for none).
EMSCRIPTEN_KEEPALIVE int zk_rahmen_anzahl() { return CanvasRahmenZaehlen(); }
EMSCRIPTEN_KEEPALIVE int zk_rahmen_bild(int i, int kopie, int* mass, const std::uint8_t** rgba) {
    CanvasBild& b = DieSeite().bild;
    if (kopie < 0 || kopie > 2 || !CanvasRahmenBild(i, static_cast<CanvasKopie>(kopie), b)) return 0;
    const int werte[] = {b.x,
                         b.y,
                         b.breite,
                         b.hoehe,
                         static_cast<int>(b.rahmen),
                         static_cast<int>(b.fassung),
                         b.aenderungX,
                         b.aenderungY,
                         b.aenderungBreite,
                         b.aenderungHoehe};
    std::copy(std::begin(werte), std::end(werte), mass);
    *rgba = b.rgba;
    return 1;
}
}
