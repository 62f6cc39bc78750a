// Filled boxes, lines and the dotted focus mark in one colour: the steps around GpiSetColor, GpiMove
// and GpiBox or GpiLine that every face and control repeats. Corners and end points are included.
#pragma once

#include "platform/pm.h"

inline void FarbBox(HPS hps, LONG farbe, POINTL a, POINTL b) {
    GpiSetColor(hps, farbe);
    GpiMove(hps, &a);
    GpiBox(hps, DRO_FILL, &b, 0, 0);
}

inline void FarbLinie(HPS hps, LONG farbe, POINTL a, POINTL b) {
    GpiSetColor(hps, farbe);
    GpiMove(hps, &a);
    GpiLine(hps, &b);
}

// Every other pixel of a rectangle's edge, in black: the mark of the control that has the focus.
inline void Punktiert(HPS hps, POINTL a, POINTL b) {
    for (LONG x = a.x; x <= b.x; x += 2)
        for (LONG y : {a.y, b.y}) FarbBox(hps, CLR_BLACK, {x, y}, {x, y});
    for (LONG y = a.y; y <= b.y; y += 2)
        for (LONG x : {a.x, b.x}) FarbBox(hps, CLR_BLACK, {x, y}, {x, y});
}
