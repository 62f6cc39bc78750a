// Three-dimensional frames: a white box, the face inset by the bevel width, then dark grey lines
// shortened by one pixel at each end per pass, so the bands meet on a diagonal.
#include "display/rahmen3d.h"

namespace {

void Bewegen(HPS hps, LONG x, LONG y) {
    POINTL p{x, y};
    GpiMove(hps, &p);
}

void LinieNach(HPS hps, LONG x, LONG y) {
    POINTL p{x, y};
    GpiLine(hps, &p);
}

void FuellenBis(HPS hps, LONG x, LONG y) {
    POINTL p{x, y};
    GpiBox(hps, DRO_FILL, &p, 0, 0);
}

// The white box and the pale grey face that both kinds of frame start from.
void Flaeche(HPS hps, LONG x, LONG y, LONG cx, LONG cy, LONG tiefe) {
    Bewegen(hps, x, y);
    GpiSetColor(hps, CLR_WHITE);
    FuellenBis(hps, x + cx, y + cy);
    Bewegen(hps, x + tiefe, y + tiefe);
    GpiSetColor(hps, CLR_PALEGRAY);
    FuellenBis(hps, x + cx - tiefe, y + cy - tiefe);
    GpiSetColor(hps, CLR_DARKGRAY);
}

} // namespace

void Rahmen3DKonvex(HPS hps, LONG x, LONG y, LONG cx, LONG cy, LONG tiefe) {
    Flaeche(hps, x, y, cx, cy, tiefe);
    for (LONG i = 0; i < tiefe; ++i) {
        Bewegen(hps, x + i, y + i); // bottom edge
        LinieNach(hps, x + cx - i, y + i);
        Bewegen(hps, x + cx - i, y + i); // right edge
        LinieNach(hps, x + cx - i, y + cy - i);
    }
}

void Rahmen3DKonkav(HPS hps, LONG x, LONG y, LONG cx, LONG cy, LONG tiefe) {
    Flaeche(hps, x, y, cx, cy, tiefe);
    for (LONG i = 0; i < tiefe; ++i) {
        Bewegen(hps, x + i, y + cy - i); // top edge
        LinieNach(hps, x + cx - i, y + cy - i);
        Bewegen(hps, x + i, y + i); // left edge
        LinieNach(hps, x + i, y + cy - i);
    }
}
