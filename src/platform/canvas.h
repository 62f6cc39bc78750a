// The canvas host: the headless host's windows shown on a web page. JavaScript drives it once a
// tick (HeadlessZeitVorruecken) and copies each shown frame's picture onto a canvas of its own.
#pragma once

#include "platform/pm.h"

#include <cstdint>

// A shown frame's picture: its client area at physical resolution, RGBA bytes (opaque), rows from
// the top, and where it lies on the screen (physical pixels, from the screen's upper left corner).
// fassung changes whenever the picture does (Rahmenbild::fassung). The part of the picture that
// changed since the page's last copy of it is aenderung (x, y, width, height; empty when nothing
// did): a canvas that holds that copy takes only this part.
struct CanvasBild {
    HWND rahmen = 0;
    int x = 0, y = 0, breite = 0, hoehe = 0;
    std::uint32_t fassung = 0;
    const std::uint8_t* rgba = nullptr;
    int aenderungX = 0, aenderungY = 0, aenderungBreite = 0, aenderungHoehe = 0;
};

// What the page takes of a picture: nothing (a canvas that holds this fassung already), what
// changed since its last copy, or all of it (a new canvas, or one of another size).
enum class CanvasKopie { Keine, Aenderung, Ganz };

// The shown frames, bottom to top. A frame no longer shown leaves no copy behind: shown again, it
// is copied whole.
int CanvasRahmenZaehlen();
// The i-th shown frame's place and fassung, and unless kopie is Keine its picture, valid until the
// next call (rgba stays nullptr for Keine). False when there is no i-th shown frame.
bool CanvasRahmenBild(int i, CanvasKopie kopie, CanvasBild& bild);

// The mouse over a frame's canvas, at logical client coordinates (origin at the lower left): a
// press gives that frame the keyboard first, as a desktop does on a click. Druecken and Loslassen
// are the left button, the Rechts ones the right button (context menus).
enum class CanvasMausart { Bewegen, Druecken, Loslassen, RechtsDruecken, RechtsLoslassen };
void CanvasMaus(HWND rahmen, CanvasMausart art, LONG x, LONG y);
