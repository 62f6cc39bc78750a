// The push button: a raised face with its text centred, a pressed look, a focus mark, and a click
// (press and release inside, or the space bar) reported to the owner.
#include "platform/kern.h"
#include "platform/zeichnen.h"

#include <string_view>

namespace {

// Coordinates grow upwards from the lower left corner and both corners of the face are inclusive,
// hence cx - 1 and cy - 1.
void Malen(Fenstersystem& system, const Fenster& knopf) {
    HPS hps = WinBeginPaint(knopf.hwnd, 0, nullptr);
    const LONG r = knopf.cx - 1, o = knopf.cy - 1;
    const bool unten = knopf.gedrueckt;
    FaseMalen(hps, {0, 0}, {r, o}, unten ? kKnopfGedruecktFase : kKnopfFase);
    const Schrift& schrift = system.schrift;
    const int s = system.skala;
    // Font metrics are physical pixels; dividing by the scale rounds up so that no part of a glyph
    // is cut off: 13 at scale 2 gives 7.
    const LONG aufstieg = (schrift.aufstieg + s - 1) / s, abstieg = (schrift.abstieg + s - 1) / s;
    const LONG breite = TextBreite(schrift, s, knopf.text);
    const LONG versatz = unten ? 1 : 0;
    // p is the baseline, so the descent is added back. With cy 24, ascent 10 and descent 3, y is 5
    // + 3 = 8; pressed, it is 7, and x moves one to the right.
    POINTL p{(knopf.cx - breite) / 2 + versatz, (knopf.cy - aufstieg - abstieg) / 2 + abstieg - versatz};
    GpiSetColor(hps, CLR_BLACK);
    GpiSetBackMix(hps, BM_LEAVEALONE);
    GpiCharStringAt(hps, &p, static_cast<LONG>(knopf.text.size()), knopf.text.c_str());
    if (system.fokus == knopf.hwnd)
        Punktiert(hps, {p.x - 3, p.y - abstieg - 1}, {p.x + breite + 2, p.y + aufstieg});
    WinEndPaint(hps);
}

// WM_HELP for BS_HELP, else WM_COMMAND, with the button's id; posted, as input would be.
void Ausloesen(const Fenster& knopf, bool maus) {
    ULONG msg = (knopf.stil & BS_HELP) ? WM_HELP : WM_COMMAND;
    // A button without an owner drops the click.
    if (knopf.besitzer)
        WinPostMsg(knopf.besitzer, msg, MPFROMSHORT(static_cast<USHORT>(knopf.id)),
                   MPFROM2SHORT(CMDSRC_PUSHBUTTON, maus ? 1 : 0));
}

// A repeated key-down merely sets the pressed look again. The click comes on release, and only if
// the button is still pressed, so a space bar pressed elsewhere and let go here does nothing.
MRESULT Leertaste(Fenstersystem& system, Fenster& knopf, USHORT flags) {
    if (!(flags & KC_KEYUP)) {
        KnopfDruck(system, knopf, true);
    } else if (knopf.gedrueckt) {
        KnopfDruck(system, knopf, false);
        Ausloesen(knopf, false);
    }
    return TRUE;
}

} // namespace

MRESULT KnopfProzedur(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    Fenstersystem* system = SystemFallsGestartet();
    Fenster* knopf = system ? FensterSuchen(*system, hwnd) : nullptr;
    if (!knopf) return 0;
    // Must precede the switch: radio buttons paint and answer every message in their own
    // procedure.
    if ((knopf->stil & BS_TYP) == BS_AUTORADIOBUTTON) return RadioknopfProzedur(hwnd, msg, mp1, mp2);
    switch (msg) {
    case WM_PAINT: Malen(*system, *knopf); return 0;
    case WM_BUTTON1DOWN:
    case WM_MOUSEMOVE:
    case WM_BUTTON1UP:
        // Press and move change only the look; a release on the button is the click.
        if (KnopfMaus(*system, *knopf, msg, mp1)) Ausloesen(*knopf, true);
        return TRUE;
    case BM_CLICK:
        // Reported as not from the mouse, without a pressed look.
        if (!(knopf->stil & WS_DISABLED)) Ausloesen(*knopf, false);
        return TRUE;
    case WM_CHAR: {
        const USHORT flags = SHORT1FROMMP(mp1);
        if ((flags & KC_VIRTUALKEY) && SHORT2FROMMP(mp2) == VK_SPACE)
            return Leertaste(*system, *knopf, flags);
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
    default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}
