// The scroll bar's arithmetic: how long the thumb is and where it stands on its track, and how far
// the text moves when the thumb is dragged. Offsets reach millions of rows in a long book, so
// products are taken in 64 bits.
#pragma once

// A thumb is never shorter than this (unless the track is), so it can still be caught.
inline constexpr int kGriffMindestens = 16;

// The thumb on a track spur rows long, counted from the track's top downward.
struct Griff {
    int anfang = 0;
    int laenge = 0;
    bool operator==(const Griff&) const = default;
};

// sicht: the rows of the book in view; hoechstens: the largest offset (0: the whole book is in
// view); versatz: the offset now, 0 to hoechstens. The thumb's length is the visible share of the
// track, its free way (spur - laenge) stands for 0 to hoechstens.
Griff GriffBerechnen(int spur, int sicht, int hoechstens, int versatz);

// The offset after the thumb was dragged zug rows down (negative: up) from where it stood at
// versatz: the free way is the whole book, rounded to the nearest row, kept within 0 to hoechstens.
int VersatzNachZug(int versatz, int zug, int spur, int laenge, int hoechstens);
