// What the push and the radio button share: the pressed look, and the mouse's press, move and
// release.
#include "platform/kern.h"

void KnopfDruck(Fenstersystem& system, Fenster& knopf, bool gedrueckt) {
    if (knopf.gedrueckt == gedrueckt) return;
    knopf.gedrueckt = gedrueckt;
    Ungueltig(system, knopf.hwnd);
}

bool KnopfMaus(Fenstersystem& system, Fenster& knopf, ULONG msg, MPARAM mp1) {
    // Signed, since a held mouse can leave the button to the left or below: 0xFFFF reads as -1.
    const LONG x = static_cast<SHORT>(SHORT1FROMMP(mp1)), y = static_cast<SHORT>(SHORT2FROMMP(mp1));
    const bool innen = x >= 0 && y >= 0 && x < knopf.cx && y < knopf.cy;
    switch (msg) {
    case WM_BUTTON1DOWN:
        // Holding the mouse ties the later moves and the release to this button.
        system.erfasst = knopf.hwnd;
        WinSetFocus(HWND_DESKTOP, knopf.hwnd);
        KnopfDruck(system, knopf, true);
        return false;
    case WM_MOUSEMOVE:
        if (system.erfasst == knopf.hwnd) KnopfDruck(system, knopf, innen);
        return false;
    case WM_BUTTON1UP:
        // A release whose press began elsewhere is no click.
        if (system.erfasst != knopf.hwnd) return false;
        system.erfasst = 0;
        KnopfDruck(system, knopf, false);
        // The release point decides: let go outside, the button comes up without a click.
        return innen;
    default: return false;
    }
}
