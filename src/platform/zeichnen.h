// Filled boxes, lines and the dotted focus mark in one colour: the steps around GpiSetColor, GpiMove
// and GpiBox or GpiLine that every face and control repeats. Corners and end points are included.
// And the bevelled look of every panel, control and frame, said once.
#pragma once

#include "platform/pm.h"

#include <initializer_list>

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

// The bevelled look, under a light from the upper left: bands from the outside in around a face.
// A band has a colour for its lit sides and one for its shadowed sides; raised, the lit sides are
// the top and the left, sunken the bottom and the right. The shadowed sides take the two corners
// where they meet the lit ones, so the bands meet on a diagonal. kOhneFarbe leaves a side (or the
// face) as it was.
inline constexpr LONG kOhneFarbe = -255;
inline constexpr int kFasenbaender = 3;
enum class Relief { Erhaben, Vertieft };
struct Fasenband {
    LONG licht = kOhneFarbe;
    LONG schatten = kOhneFarbe;
    LONG breite = 1;
};
struct Fase {
    Relief relief = Relief::Erhaben;
    LONG flaeche = kOhneFarbe;
    Fasenband baender[kFasenbaender] = {}; // unused ones draw nothing
};

// The colour of a band's sides at the top and left (obenLinks) or at the bottom and right.
constexpr LONG FasenFarbe(const Fasenband& band, Relief relief, bool obenLinks) {
    return obenLinks == (relief == Relief::Erhaben) ? band.licht : band.schatten;
}

// The bevel over the rectangle from a to b (corners included), in the palette's colours
// whatever the presentation space's colour mode; its colour and position stay as they were.
void FaseMalen(HPS hps, POINTL a, POINTL b, const Fase& fase);

// The looks, one place for all of them.
// A panel of the clock and the windows beside it: white and dark grey, tiefe wide (Rahmen3D...).
constexpr Fase Tafel(Relief relief, LONG tiefe) {
    return {relief, CLR_PALEGRAY, {{CLR_WHITE, CLR_DARKGRAY, tiefe}}};
}
// A push button: a black outline, then a white and dark band, and a second dark one.
inline constexpr Fase kKnopfFase{
    Relief::Erhaben,
    CLR_PALEGRAY,
    {{CLR_BLACK, CLR_BLACK}, {CLR_WHITE, CLR_DARKGRAY}, {kOhneFarbe, CLR_DARKGRAY}}};
// Pressed: the outline, and the face sunk under a dark band.
inline constexpr Fase kKnopfGedruecktFase{
    Relief::Vertieft, CLR_PALEGRAY, {{CLR_BLACK, CLR_BLACK}, {kOhneFarbe, CLR_DARKGRAY}}};
// A popup menu, and the close button of the title bar the Wayland host draws: the outline and one band.
inline constexpr Fase kMenueFase{
    Relief::Erhaben, CLR_PALEGRAY, {{CLR_BLACK, CLR_BLACK}, {CLR_WHITE, CLR_DARKGRAY}}};
// The viewer's scroll bar buttons and thumb, and the edge of the Wayland host's own decoration:
// white and black, then a dark band.
inline constexpr Fase kLeistenFase{
    Relief::Erhaben, CLR_PALEGRAY, {{CLR_WHITE, CLR_BLACK}, {kOhneFarbe, CLR_DARKGRAY}}};
// A scroll bar button pressed: flat, in a dark line.
inline constexpr Fase kLeisteGedruecktFase{Relief::Erhaben, CLR_PALEGRAY, {{CLR_DARKGRAY, CLR_DARKGRAY}}};
// A text field: white, sunk under a dark line.
inline constexpr Fase kFeldFase{Relief::Vertieft, CLR_WHITE, {{kOhneFarbe, CLR_DARKGRAY}}};
// The radio button's round mark: a sunken ring around a white face.
inline constexpr Fase kRadioFase{Relief::Vertieft, CLR_WHITE, {{CLR_WHITE, CLR_DARKGRAY}}};
