// The X11 host's pictures on their way to the server: each window's shadow, a copy of what the
// server was last sent (in shared memory, MIT-SHM, where the server can reach it), and the
// requests that send an area of it: through shared memory for large areas, plain for small ones,
// converted pixel by pixel for a screen whose pixels are not 0xRRGGBB words.
#pragma once

#include "platform/kern.h"

#include <xcb/shm.h>
#include <xcb/xcb.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// One window's shadow: breite x hoehe physical pixels, row by row.
struct X11Schatten {
    std::uint32_t* pixel = nullptr;
    int breite = 0, hoehe = 0;
    bool neu = false;                    // never written: its pages are new
    std::vector<std::uint32_t> speicher; // where it is not in shared memory
    xcb_shm_seg_t segment = 0;
    void* shmAdresse = nullptr;
    int shmId = -1; // until the server's answer to the attachment is read (marked for removal)
    xcb_void_cookie_t shmPruefung{};
};

// The screen's image format for converted pixels.
struct Pixelformat {
    int bytes = 0;                // per pixel
    int auffuellen = 8;           // a row's bits padded to a multiple of this
    bool hoechstesZuerst = false; // the most significant byte first
};

class X11Bildweg {
public:
    // After the connection's setup: the screen's pixel format, the largest request, whether the
    // server offers shared memory (shmDa), and the graphics context every picture goes with.
    void Einrichten(xcb_connection_t* verbindung, const xcb_setup_t* setup, const xcb_screen_t* bildschirm,
                    bool shmDa);
    void Beenden();
    // The largest request the server takes, in bytes.
    std::size_t HoechsteAnfrage() const { return hoechsteAnfrage_; }

    // A new shadow of the size, in shared memory where the server offers it.
    void Anlegen(X11Schatten& s, int breite, int hoehe);
    // The shadow goes, once the server no longer reads it.
    void Freigeben(X11Schatten& s);
    // Shows what changed of the frame's picture in the window: all of it (ganz), else the area
    // uncovered since the last time (aufgedeckt, sent again from the shadow) and, within the dirty
    // areas, only what differs from the shadow, so a refresh that redraws the same texts sends
    // nothing again.
    void Darstellen(xcb_window_t fenster, X11Schatten& s, const Rahmenbild& bild, bool ganz,
                    Flaeche aufgedeckt);

private:
    void Bestaetigen(X11Schatten& s);
    void Beschreiben(const X11Schatten& s);
    void ErstesBild(xcb_window_t fenster, const Bildpuffer& puffer, X11Schatten& s, Flaeche f);
    void Uebertragen(xcb_window_t fenster, const Bildpuffer& puffer, X11Schatten& s, Flaeche f);
    void Kopieren(const Bildpuffer& puffer, const X11Schatten& s, Flaeche f);
    void Senden(xcb_window_t fenster, const X11Schatten& s, Flaeche f);
    void SendenAus(const std::uint32_t* quelle, int quellbreite, xcb_window_t fenster, Flaeche f);
    void SendenUmgewandelt(xcb_window_t fenster, const X11Schatten& s, Flaeche f);
    std::uint32_t* Sendepuffer();
    std::size_t ZeilenBytes(int breite) const;
    void PixelSchreiben(std::uint8_t* ziel, std::uint32_t wert) const;
    bool PixelDirekt(const xcb_setup_t* setup) const;
    Pixelformat Bildformat(const xcb_setup_t* setup) const;
    const xcb_visualtype_t* Sichtart() const;

    xcb_connection_t* verbindung_ = nullptr;
    const xcb_screen_t* bildschirm_ = nullptr;
    xcb_gcontext_t gc_ = 0;
    bool shmDa_ = false;
    bool shmAusstehend_ = false; // a shared-memory request the server may still be reading for
    bool direkt_ = false;        // the buffer's words are the screen's pixels
    Pixelformat format_{};
    std::size_t hoechsteAnfrage_ = 0;
    std::unique_ptr<std::uint32_t[]> sendepuffer_;
};
