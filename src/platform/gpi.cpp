// Presentation spaces and the Gpi drawing operations over the painter; the string loader.
#include "basis/textkatalog.h"
#include "platform/kern.h"
#include "platform/zeichnen.h"

#include <algorithm>

namespace {

// Lends drawing contexts from a fixed pool and runs the drawing calls through one template, which
// resolves the handle, paints into the window's target and collects the touched area. A context is
// borrowed with WinGetPS or WinBeginPaint, keeps colours, mix and position between calls, and goes
// back through WinReleasePS. The touched area goes two ways: at once into the frame's dirty
// region, and summed up in the context until release, when windows lying over it are invalidated.
constexpr HPS kPsBasis = 0x100;

struct GeliehenerPs {
    Fenstersystem* system = nullptr;
    Praesentation* ps = nullptr;
};

// A handle is kPsBasis plus the slot index, so 0x103 means slot 3 and 0 is free to mean failure.
// Slots are reused, so a handle must not be kept past WinReleasePS.
GeliehenerPs PsSuchen(HPS hps) {
    Fenstersystem* system = SystemFallsGestartet();
    if (!system || hps < kPsBasis || hps >= kPsBasis + kPsKapazitaet) return {};
    Praesentation& ps = system->ps[hps - kPsBasis];
    return ps.belegt ? GeliehenerPs{system, &ps} : GeliehenerPs{};
}

HPS PsLeihen(HWND hwnd) {
    Fenstersystem* system = SystemFallsGestartet();
    if (!system || !FensterSuchen(*system, hwnd)) return 0;
    for (std::size_t i = 0; i < system->ps.size(); ++i) {
        if (system->ps[i].belegt) continue;
        // Clears what the last borrower left: colours, position and above all the drawn area,
        // which would otherwise invalidate windows at the next release.
        system->ps[i] = Praesentation{};
        system->ps[i].belegt = true;
        system->ps[i].hwnd = hwnd;
        return kPsBasis + static_cast<HPS>(i);
    }
    VorratErschoepft(*system, Vorrat::Praesentationen);
    return 0;
}

// Draws through the painter and notes the changed area for the host to show.
template <class Malen> LONG Zeichnen(HPS hps, Malen malen) {
    GeliehenerPs g = PsSuchen(hps);
    if (!g.ps) return GPI_ERROR;
    Flaeche geaendert = malen(*g.ps, ZielVon(*g.system, g.ps->hwnd), g.system->schrift);
    if (Fenster* rahmen = RahmenVon(*g.system, g.ps->hwnd)) rahmen->bild->schmutz.Hinzu(geaendert);
    g.ps->gezeichnet = Vereinigung(g.ps->gezeichnet, geaendert);
    return GPI_OK;
}

// In RGB mode a value of 0 or more is used directly, cut to its low 24 bits; a negative one still
// goes through FarbeRgb.
std::uint32_t Farbwert(const Praesentation& ps, LONG farbe) {
    return ps.rgb && farbe >= 0 ? static_cast<std::uint32_t>(farbe) & 0xFFFFFF : FarbeRgb(farbe);
}

// The position of a window among its siblings, 0 at the bottom.
std::size_t Rang(const Fenstersystem& system, const Fenster& fenster) {
    // Relies on system.fenster holding siblings from bottom to top: the rank is the number of
    // siblings stored before this one.
    std::size_t rang = 0;
    for (const auto& f : system.fenster) {
        if (f.get() == &fenster) break;
        if (f->eltern == fenster.eltern) ++rang;
    }
    return rang;
}

// Counts the window itself, so null gives 0 and a window whose parent is not found gives 1.
int Tiefe(Fenstersystem& system, const Fenster* f) {
    int tiefe = 0;
    for (; f; f = FensterSuchen(system, f->eltern)) ++tiefe;
    return tiefe;
}

// Whether oben lies over unten: it is a descendant of unten, or the branch that holds it comes
// later among the siblings than the branch that holds unten.
bool Darueber(Fenstersystem& system, Fenster* oben, Fenster* unten) {
    // With oben at depth 4 and unten at depth 2, oben climbs twice; if the second parent is unten
    // itself, it is a descendant and lies over it. Otherwise both now stand at equal depth and can
    // climb in step.
    int to = Tiefe(system, oben), tu = Tiefe(system, unten);
    Fenster* o = oben;
    Fenster* u = unten;
    for (; to > tu; --to) {
        Fenster* eltern = FensterSuchen(system, o->eltern);
        if (eltern == unten) return true;
        o = eltern;
    }
    for (; tu > to; --tu) u = FensterSuchen(system, u->eltern);
    if (o == u) return false; // oben is unten or one of its ancestors
    // Stops at the two branches under a common parent, since ranks compare only among siblings.
    while (o && u && o->eltern != u->eltern) {
        o = FensterSuchen(system, o->eltern);
        u = FensterSuchen(system, u->eltern);
    }
    return o && u && Rang(system, *o) > Rang(system, *u);
}

// Drawing into a window may reach windows that lie over it (a button, a popup menu over the
// live texts); they paint themselves again before anything is shown, so what is on top stays
// on top.
void UeberdeckteNeuMalen(Fenstersystem& system, HWND hwnd, const Flaeche& gezeichnet) {
    Fenster* fenster = FensterSuchen(system, hwnd);
    Fenster* rahmen = RahmenVon(system, hwnd);
    if (!fenster || !rahmen) return;
    for (std::size_t i = 0; i < system.fenster.size(); ++i) {
        Fenster* f = system.fenster[i].get();
        // Only windows of the same frame share its picture, so only their areas can be compared
        // with the drawn one.
        if (f == fenster || f->bild || !Sichtbar(system, *f) || RahmenVon(system, f->hwnd) != rahmen)
            continue;
        if (!Schnitt(ZielFlaeche(ZielVon(system, f->hwnd)), gezeichnet).Leer() &&
            Darueber(system, f, fenster))
            Ungueltig(system, f->hwnd);
    }
}

// Changes the context's state without drawing, so no area is noted; an unknown handle gives FALSE.
template <class Setzen> BOOL Attribut(HPS hps, Setzen setzen) {
    GeliehenerPs g = PsSuchen(hps);
    if (!g.ps) return FALSE;
    setzen(*g.ps);
    return TRUE;
}

} // namespace

HPS WinBeginPaint(HWND hwnd, HPS, RECTL* prclPaint) {
    HPS hps = PsLeihen(hwnd);
    SWP swp{};
    // Reports the whole window as the area to paint, and leaves the rectangle untouched if no
    // context could be lent.
    if (prclPaint && hps && WinQueryWindowPos(hwnd, &swp)) *prclPaint = {0, 0, swp.cx, swp.cy};
    return hps;
}

BOOL WinEndPaint(HPS hps) { return WinReleasePS(hps); }
HPS WinGetPS(HWND hwnd) { return PsLeihen(hwnd); }

BOOL WinReleasePS(HPS hps) {
    GeliehenerPs g = PsSuchen(hps);
    if (!g.ps) return FALSE;
    // Read while the slot is still lent: once belegt is false, the next PsLeihen may overwrite it.
    const HWND hwnd = g.ps->hwnd;
    const Flaeche gezeichnet = g.ps->gezeichnet;
    g.ps->belegt = false;
    if (!gezeichnet.Leer()) UeberdeckteNeuMalen(*g.system, hwnd, gezeichnet);
    return TRUE;
}

BOOL GpiCreateLogColorTable(HPS hps, ULONG, LONG lFormat, LONG, LONG, const LONG*) {
    // Any format other than LCOLF_RGB switches the context back to colours looked up by FarbeRgb.
    return Attribut(hps, [=](Praesentation& ps) { ps.rgb = lFormat == LCOLF_RGB; });
}

LONG WinLoadString(HAB, HMODULE, ULONG id, LONG cchMax, char* pchBuffer) {
    return KatalogText(id, cchMax, pchBuffer);
}

BOOL GpiErase(HPS hps) {
    return Zeichnen(hps, [](Praesentation&, const Zeichenziel& ziel, const Schrift&) {
               // Corners are inclusive, hence the minus 1: a width of 100 fills columns 0 to 99.
               // The context's own background colour plays no part.
               return BoxFuellen(ziel, {0, 0}, {ziel.cx - 1, ziel.cy - 1}, FarbeRgb(CLR_BACKGROUND));
           }) == GPI_OK;
}

BOOL GpiSetBackMix(HPS hps, LONG lMixMode) {
    return Attribut(hps, [=](Praesentation& ps) { ps.mix = lMixMode; });
}

BOOL GpiSetColor(HPS hps, LONG lColor) {
    return Attribut(hps, [=](Praesentation& ps) { ps.farbe = lColor; });
}

BOOL GpiSetBackColor(HPS hps, LONG lColor) {
    return Attribut(hps, [=](Praesentation& ps) { ps.hinterFarbe = lColor; });
}

BOOL GpiSetTextAttribut(HPS hps, LONG lWert) {
    return Attribut(hps, [=](Praesentation& ps) { ps.attribut = lWert; });
}

BOOL GpiMove(HPS hps, const POINTL* pptlPoint) {
    if (!pptlPoint) return FALSE;
    return Attribut(hps, [=](Praesentation& ps) { ps.position = *pptlPoint; });
}

LONG GpiLine(HPS hps, const POINTL* pptlEndPoint) {
    if (!pptlEndPoint) return GPI_ERROR;
    return Zeichnen(hps, [=](Praesentation& ps, const Zeichenziel& ziel, const Schrift&) {
        Flaeche f = LinieZiehen(ziel, ps.position, *pptlEndPoint, Farbwert(ps, ps.farbe));
        // The end becomes the next start, so successive calls draw a connected line.
        ps.position = *pptlEndPoint;
        return f;
    });
}

LONG GpiBox(HPS hps, LONG lControl, const POINTL* pptlPoint, LONG, LONG) {
    if (!pptlPoint) return GPI_ERROR;
    return Zeichnen(hps, [=](Praesentation& ps, const Zeichenziel& ziel, const Schrift&) {
        const std::uint32_t farbe = Farbwert(ps, ps.farbe);
        const POINTL a = ps.position, b = *pptlPoint;
        // The current position is one corner and stays where it is. Filling draws no separate
        // outline; otherwise four lines run round, for (2,3) and (10,8) by way of (10,3), (10,8)
        // and (2,8) back to the start.
        if (lControl & DRO_FILL) return BoxFuellen(ziel, a, b, farbe);
        Flaeche f = LinieZiehen(ziel, a, {b.x, a.y}, farbe);
        f = Vereinigung(f, LinieZiehen(ziel, {b.x, a.y}, b, farbe));
        f = Vereinigung(f, LinieZiehen(ziel, b, {a.x, b.y}, farbe));
        return Vereinigung(f, LinieZiehen(ziel, {a.x, b.y}, a, farbe));
    });
}

// Takes both corners as arguments, so the context's position and colours are neither read nor
// changed.
void FaseMalen(HPS hps, POINTL a, POINTL b, const Fase& fase) {
    Zeichnen(hps, [&](Praesentation&, const Zeichenziel& ziel, const Schrift&) {
        return FaseZeichnen(ziel, a, b, fase);
    });
}

LONG GpiCharStringAt(HPS hps, const POINTL* pptlPoint, LONG lCount, const char* pchString) {
    if (!pptlPoint || !pchString || lCount < 0) return GPI_ERROR;
    // The length comes from lCount alone, so the string needs no terminating zero.
    const std::string_view text(pchString, static_cast<std::size_t>(lCount));
    return Zeichnen(hps, [=](Praesentation& ps, const Zeichenziel& ziel, const Schrift& schrift) {
        const std::uint32_t hinten = Farbwert(ps, ps.hinterFarbe);
        Flaeche f = TextZeichnen(ziel, schrift, *pptlPoint, text, Farbwert(ps, ps.farbe),
                                 ps.mix == BM_OVERPAINT ? &hinten : nullptr);
        // Moves the position to the end of the text so that more can follow: starting at x 20 with
        // a width of 40 it becomes 60, with y unchanged.
        ps.position = {pptlPoint->x + TextBreite(schrift, ziel.skala, text), pptlPoint->y};
        return f;
    });
}
