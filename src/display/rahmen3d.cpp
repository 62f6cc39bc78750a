// Three-dimensional frames: a pale grey panel in the window system's bevel, white above and to the
// left when raised, dark grey there when sunken.
#include "display/rahmen3d.h"

#include "platform/zeichnen.h"

void Rahmen3DKonvex(HPS hps, LONG x, LONG y, LONG cx, LONG cy, LONG tiefe) {
    FaseMalen(hps, {x, y}, {x + cx, y + cy}, Tafel(Relief::Erhaben, tiefe));
}

void Rahmen3DKonkav(HPS hps, LONG x, LONG y, LONG cx, LONG cy, LONG tiefe) {
    FaseMalen(hps, {x, y}, {x + cx, y + cy}, Tafel(Relief::Vertieft, tiefe));
}
