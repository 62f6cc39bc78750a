// Presentation spaces and the Gpi drawing operations over the painter; the string loader.
#include "kern.h"
#include "textkatalog.h"

#include <algorithm>

namespace {

constexpr HPS kPsBasis = 0x100;

struct Gelieh {
    Fenstersystem* system = nullptr;
    Praesentation* ps = nullptr;
};

Gelieh PsSuchen(HPS hps) {
    Fenstersystem* system = SystemFallsGestartet();
    if (!system || hps < kPsBasis || hps >= kPsBasis + kPsKapazitaet) return {};
    Praesentation& ps = system->ps[hps - kPsBasis];
    return ps.belegt ? Gelieh{system, &ps} : Gelieh{};
}

HPS PsLeihen(HWND hwnd) {
    Fenstersystem* system = SystemFallsGestartet();
    if (!system || !FensterSuchen(*system, hwnd)) return 0;
    for (std::size_t i = 0; i < system->ps.size(); ++i) {
        if (system->ps[i].belegt) continue;
        system->ps[i] = Praesentation{};
        system->ps[i].belegt = true;
        system->ps[i].hwnd = hwnd;
        return kPsBasis + static_cast<HPS>(i);
    }
    return 0;
}

// Draws through the painter and notes the changed area for the host to show.
template <class Malen> LONG Zeichnen(HPS hps, Malen malen) {
    Gelieh g = PsSuchen(hps);
    if (!g.ps) return GPI_ERROR;
    Flaeche geaendert = malen(*g.ps, ZielVon(*g.system, g.ps->hwnd), g.system->schrift);
    if (Fenster* rahmen = RahmenVon(*g.system, g.ps->hwnd)) rahmen->bild->schmutz.Hinzu(geaendert);
    return GPI_OK;
}

template <class Setzen> BOOL Attribut(HPS hps, Setzen setzen) {
    Gelieh g = PsSuchen(hps);
    if (!g.ps) return FALSE;
    setzen(*g.ps);
    return TRUE;
}

} // namespace

HPS WinBeginPaint(HWND hwnd, HPS, RECTL* prclPaint) {
    HPS hps = PsLeihen(hwnd);
    SWP swp{};
    if (prclPaint && hps && WinQueryWindowPos(hwnd, &swp)) *prclPaint = {0, 0, swp.cx, swp.cy};
    return hps;
}

BOOL WinEndPaint(HPS hps) { return WinReleasePS(hps); }
HPS WinGetPS(HWND hwnd) { return PsLeihen(hwnd); }

BOOL WinReleasePS(HPS hps) {
    return Attribut(hps, [](Praesentation& ps) { ps.belegt = false; });
}

LONG WinLoadString(HAB, HMODULE, ULONG id, LONG cchMax, char* pchBuffer) {
    return KatalogText(id, cchMax, pchBuffer);
}

BOOL GpiErase(HPS hps) {
    return Zeichnen(hps, [](Praesentation&, const Zeichenziel& ziel, const Schrift&) {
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
        Flaeche f = LinieZiehen(ziel, ps.position, *pptlEndPoint, FarbeRgb(ps.farbe));
        ps.position = *pptlEndPoint;
        return f;
    });
}

LONG GpiBox(HPS hps, LONG lControl, const POINTL* pptlPoint, LONG, LONG) {
    if (!pptlPoint) return GPI_ERROR;
    return Zeichnen(hps, [=](Praesentation& ps, const Zeichenziel& ziel, const Schrift&) {
        const std::uint32_t farbe = FarbeRgb(ps.farbe);
        const POINTL a = ps.position, b = *pptlPoint;
        if (lControl & DRO_FILL) return BoxFuellen(ziel, a, b, farbe);
        Flaeche f = LinieZiehen(ziel, a, {b.x, a.y}, farbe);
        f = Vereinigung(f, LinieZiehen(ziel, {b.x, a.y}, b, farbe));
        f = Vereinigung(f, LinieZiehen(ziel, b, {a.x, b.y}, farbe));
        return Vereinigung(f, LinieZiehen(ziel, {a.x, b.y}, a, farbe));
    });
}

LONG GpiCharStringAt(HPS hps, const POINTL* pptlPoint, LONG lCount, const char* pchString) {
    if (!pptlPoint || !pchString || lCount < 0) return GPI_ERROR;
    const std::string_view text(pchString, static_cast<std::size_t>(lCount));
    return Zeichnen(hps, [=](Praesentation& ps, const Zeichenziel& ziel, const Schrift& schrift) {
        const std::uint32_t hinten = FarbeRgb(ps.hinterFarbe);
        Flaeche f = TextZeichnen(ziel, schrift, *pptlPoint, text, FarbeRgb(ps.farbe),
                                 ps.mix == BM_OVERPAINT ? &hinten : nullptr);
        ps.position = {pptlPoint->x + TextBreite(schrift, ziel.skala, text), pptlPoint->y};
        return f;
    });
}
