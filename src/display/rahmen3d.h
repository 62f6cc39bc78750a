// Three-dimensional frames: a pale grey panel with a bevel, raised or sunken under a light from
// the upper left.
#pragma once

#include "platform/pm.h"

// White along the top and left, dark grey along the bottom and right, tiefe pixels wide.
void Rahmen3DKonvex(HPS hps, LONG x, LONG y, LONG cx, LONG cy, LONG tiefe);

// Dark grey along the top and left, white along the bottom and right.
void Rahmen3DKonkav(HPS hps, LONG x, LONG y, LONG cx, LONG cy, LONG tiefe);
