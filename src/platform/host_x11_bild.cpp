// The X11 host's pictures on their way to the server: the windows' shadows and the requests that
// send them (host_x11_bild.h).
#include "platform/host_x11_bild.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <sys/ipc.h>
#include <sys/mman.h>
#include <sys/shm.h>

namespace {

// Areas at least this large (pixels) go through shared memory where the server offers it;
// smaller ones, such as a tick's few changed digits, are cheaper as a plain request.
constexpr int kShmAb = 16384;
// The buffer that gathers the rows of a plain image request, allocated once.
constexpr std::size_t kSendepuffer = std::size_t{256} * 1024;

} // namespace

void X11Bildweg::Einrichten(xcb_connection_t* verbindung, const xcb_setup_t* setup,
                            const xcb_screen_t* bildschirm, bool shmDa) {
    verbindung_ = verbindung;
    bildschirm_ = bildschirm;
    shmDa_ = shmDa;
    // Without BIG-REQUESTS, which would cost another round trip: the plain requests carry
    // small areas, the large ones go through shared memory.
    hoechsteAnfrage_ = static_cast<std::size_t>(setup->maximum_request_length) * 4;
    direkt_ = PixelDirekt(setup);
    format_ = Bildformat(setup);

    gc_ = xcb_generate_id(verbindung_);
    const std::uint32_t keineBelichtung = 0;
    xcb_create_gc(verbindung_, gc_, bildschirm_->root, XCB_GC_GRAPHICS_EXPOSURES, &keineBelichtung);
}

void X11Bildweg::Beenden() {
    if (gc_) xcb_free_gc(verbindung_, gc_);
    gc_ = 0;
}

void X11Bildweg::Anlegen(X11Schatten& s, int breite, int hoehe) {
    s.breite = breite;
    s.hoehe = hoehe;
    const std::size_t bytes = static_cast<std::size_t>(breite) * hoehe * 4;
    s.neu = true;
    if (shmDa_ && direkt_) {
        const int id = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
        // shmat says failure with the address -1. NOLINTNEXTLINE(performance-no-int-to-ptr)
        void* const gescheitert = reinterpret_cast<void*>(-1);
        void* adresse = id >= 0 ? shmat(id, nullptr, 0) : gescheitert;
        if (adresse != gescheitert) {
            // Marked for removal at once: it then goes when the last of this process and the
            // server lets go, however this process ends, even before the server attached it.
            // Linux lets the server attach a marked segment while this process holds it.
            shmctl(id, IPC_RMID, nullptr);
            s.segment = xcb_generate_id(verbindung_);
            s.shmId = id;
            s.shmAdresse = adresse;
            s.pixel = static_cast<std::uint32_t*>(adresse);
            // Whether the server can reach the memory (not from another machine) is known by
            // the first present, without waiting for it now.
            s.shmPruefung = xcb_shm_attach_checked(verbindung_, s.segment, static_cast<std::uint32_t>(id), 0);
            return;
        }
        if (id >= 0) shmctl(id, IPC_RMID, nullptr);
    }
    s.speicher.assign(bytes / 4, 0);
    s.pixel = s.speicher.data();
}

// The answer to the shared memory's attachment; without it the window is sent its pixels in
// plain requests.
void X11Bildweg::Bestaetigen(X11Schatten& s) {
    if (s.shmId < 0) return;
    xcb_generic_error_t* fehler = xcb_request_check(verbindung_, s.shmPruefung);
    s.shmId = -1;
    if (!fehler) return;
    std::free(fehler);
    shmDa_ = false;
    s.speicher.assign(s.pixel, s.pixel + static_cast<std::size_t>(s.breite) * s.hoehe);
    s.pixel = s.speicher.data();
    shmdt(s.shmAdresse);
    s.shmAdresse = nullptr;
    s.segment = 0;
}

void X11Bildweg::Freigeben(X11Schatten& s) {
    Bestaetigen(s);
    if (s.shmAdresse) {
        // The server may still be reading from it.
        Beschreiben(s);
        xcb_shm_detach(verbindung_, s.segment);
        shmdt(s.shmAdresse);
    }
    s.shmAdresse = nullptr;
    s.segment = 0;
    s.speicher = {};
    s.pixel = nullptr;
}

void X11Bildweg::Darstellen(xcb_window_t fenster, X11Schatten& s, const Rahmenbild& bild, bool ganz,
                            Flaeche aufgedeckt) {
    Bestaetigen(s);
    const Flaeche alles = Schnitt({0, 0, bild.puffer.breite, bild.puffer.hoehe}, {0, 0, s.breite, s.hoehe});
    if (ganz) {
        if (s.neu && direkt_)
            ErstesBild(fenster, bild.puffer, s, alles);
        else
            Uebertragen(fenster, bild.puffer, s, alles);
        s.neu = false;
        return;
    }
    if (!aufgedeckt.Leer()) Senden(fenster, s, Schnitt(aufgedeckt, alles));
    for (int i = 0; i < bild.schmutz.anzahl; ++i) {
        const Flaeche schmutz = Schnitt(bild.schmutz.flaechen[static_cast<std::size_t>(i)], alles);
        const Flaeche geaendert = Geaendert(bild.puffer, s.pixel, s.breite, schmutz);
        if (!geaendert.Leer()) Uebertragen(fenster, bild.puffer, s, geaendert);
    }
}

// Before the shadow is written while the server may still read it from shared memory: one
// round trip, after which the server has done every request sent before.
void X11Bildweg::Beschreiben(const X11Schatten& s) {
    if (!s.shmAdresse || !shmAusstehend_) return;
    std::free(xcb_get_input_focus_reply(verbindung_, xcb_get_input_focus(verbindung_), nullptr));
    shmAusstehend_ = false;
}

// A new shadow's pages are new memory, whose first writing costs more than the picture's way
// through the socket: the picture goes first, straight from the frame, then fills the shadow.
void X11Bildweg::ErstesBild(xcb_window_t fenster, const Bildpuffer& puffer, X11Schatten& s, Flaeche f) {
    SendenAus(puffer.pixel.data(), puffer.breite, fenster, f);
    xcb_flush(verbindung_);
    // All its pages at once: faulting them in one by one as they are copied costs several
    // times more, on virtual machines most.
    if (s.shmAdresse)
        madvise(s.shmAdresse, static_cast<std::size_t>(s.breite) * s.hoehe * 4, MADV_POPULATE_WRITE);
    Kopieren(puffer, s, f);
}

// Copies the area of the frame's buffer into the shadow and sends it.
void X11Bildweg::Uebertragen(xcb_window_t fenster, const Bildpuffer& puffer, X11Schatten& s, Flaeche f) {
    Kopieren(puffer, s, f);
    Senden(fenster, s, f);
}

// Copies the area of the frame's buffer into the shadow, once the server no longer reads it.
void X11Bildweg::Kopieren(const Bildpuffer& puffer, const X11Schatten& s, Flaeche f) {
    Beschreiben(s);
    for (int zeile = f.y0; zeile < f.y1; ++zeile)
        std::memcpy(s.pixel + static_cast<std::size_t>(zeile) * s.breite + f.x0,
                    &puffer.pixel[static_cast<std::size_t>(zeile) * puffer.breite + f.x0],
                    static_cast<std::size_t>(f.x1 - f.x0) * 4);
}

// Sends an area of the shadow to the window; no answer is awaited.
void X11Bildweg::Senden(xcb_window_t fenster, const X11Schatten& s, Flaeche f) {
    if (f.Leer()) return;
    const int breite = f.x1 - f.x0;
    if (!direkt_) return SendenUmgewandelt(fenster, s, f);
    if (s.shmAdresse && breite * (f.y1 - f.y0) >= kShmAb) {
        xcb_shm_put_image(verbindung_, fenster, gc_, static_cast<std::uint16_t>(s.breite),
                          static_cast<std::uint16_t>(s.hoehe), static_cast<std::uint16_t>(f.x0),
                          static_cast<std::uint16_t>(f.y0), static_cast<std::uint16_t>(breite),
                          static_cast<std::uint16_t>(f.y1 - f.y0), static_cast<std::int16_t>(f.x0),
                          static_cast<std::int16_t>(f.y0), bildschirm_->root_depth, XCB_IMAGE_FORMAT_Z_PIXMAP,
                          0, s.segment, 0);
        shmAusstehend_ = true;
        return;
    }
    SendenAus(s.pixel, s.breite, fenster, f);
}

// Sends an area of 0xRRGGBB rows of the given width in plain requests, in bands that fit a
// request: whole rows straight from where they are, parts of rows gathered first.
void X11Bildweg::SendenAus(const std::uint32_t* quelle, int quellbreite, xcb_window_t fenster, Flaeche f) {
    const int breite = f.x1 - f.x0;
    const bool ganzeZeilen = breite == quellbreite;
    const std::size_t platz =
        std::min(ganzeZeilen ? SIZE_MAX : kSendepuffer / 4, (hoechsteAnfrage_ - 64) / 4);
    const int zeilenJeBand = std::max<int>(1, static_cast<int>(platz / static_cast<std::size_t>(breite)));
    for (int y = f.y0; y < f.y1; y += zeilenJeBand) {
        const int zeilen = std::min(zeilenJeBand, f.y1 - y);
        const std::uint32_t* band = quelle + static_cast<std::size_t>(y) * quellbreite + f.x0;
        if (!ganzeZeilen) {
            for (int z = 0; z < zeilen; ++z)
                std::memcpy(&Sendepuffer()[static_cast<std::size_t>(z) * breite],
                            band + static_cast<std::size_t>(z) * quellbreite,
                            static_cast<std::size_t>(breite) * 4);
            band = Sendepuffer();
        }
        xcb_put_image(verbindung_, XCB_IMAGE_FORMAT_Z_PIXMAP, fenster, gc_,
                      static_cast<std::uint16_t>(breite), static_cast<std::uint16_t>(zeilen),
                      static_cast<std::int16_t>(f.x0), static_cast<std::int16_t>(y), 0,
                      bildschirm_->root_depth, static_cast<std::uint32_t>(breite * zeilen * 4),
                      reinterpret_cast<const std::uint8_t*>(band));
    }
}

// The buffer that gathers the rows of a plain image request: allocated once, at its first use,
// and never filled beforehand, so that a start-up that needs none pays for no pages of it.
std::uint32_t* X11Bildweg::Sendepuffer() {
    if (!sendepuffer_) sendepuffer_ = std::make_unique_for_overwrite<std::uint32_t[]>(kSendepuffer / 4);
    return sendepuffer_.get();
}

// A screen whose pixels are not 0xRRGGBB words (a 16-bit display): each pixel converted to
// the screen's format, in bands as Senden sends them. Slow, and only for such screens.
void X11Bildweg::SendenUmgewandelt(xcb_window_t fenster, const X11Schatten& s, Flaeche f) {
    const xcb_visualtype_t* v = Sichtart();
    if (!v || !format_.bytes) return;
    auto kanal = [](std::uint32_t wert8, std::uint32_t maske) {
        if (!maske) return 0u;
        int schieben = 0, bits = 0;
        while (!((maske >> schieben) & 1)) ++schieben;
        while ((maske >> (schieben + bits)) & 1) ++bits;
        return ((wert8 >> (8 - std::min(bits, 8))) << schieben) & maske;
    };
    const int breite = f.x1 - f.x0;
    const std::size_t zeilenBytes = ZeilenBytes(breite);
    const std::size_t platz = std::min(kSendepuffer, hoechsteAnfrage_ - 64);
    const int zeilenJeBand = std::max<int>(1, static_cast<int>(platz / zeilenBytes));
    auto* ziel = reinterpret_cast<std::uint8_t*>(Sendepuffer());
    for (int y = f.y0; y < f.y1; y += zeilenJeBand) {
        const int zeilen = std::min(zeilenJeBand, f.y1 - y);
        for (int z = 0; z < zeilen; ++z)
            for (int x = 0; x < breite; ++x) {
                const std::uint32_t p = s.pixel[static_cast<std::size_t>(y + z) * s.breite + f.x0 + x];
                const std::uint32_t wert = kanal(p >> 16 & 0xFF, v->red_mask) |
                                           kanal(p >> 8 & 0xFF, v->green_mask) |
                                           kanal(p & 0xFF, v->blue_mask);
                PixelSchreiben(ziel + static_cast<std::size_t>(z) * zeilenBytes +
                                   static_cast<std::size_t>(x) * format_.bytes,
                               wert);
            }
        xcb_put_image(verbindung_, XCB_IMAGE_FORMAT_Z_PIXMAP, fenster, gc_,
                      static_cast<std::uint16_t>(breite), static_cast<std::uint16_t>(zeilen),
                      static_cast<std::int16_t>(f.x0), static_cast<std::int16_t>(y), 0,
                      bildschirm_->root_depth,
                      static_cast<std::uint32_t>(zeilenBytes * static_cast<std::size_t>(zeilen)), ziel);
    }
}

// A row of the screen's pixels in bytes, padded as the server wants its rows.
std::size_t X11Bildweg::ZeilenBytes(int breite) const {
    const std::size_t bits = static_cast<std::size_t>(breite) * format_.bytes * 8;
    const std::size_t auffuellen = std::max<std::size_t>(8, format_.auffuellen);
    return (bits + auffuellen - 1) / auffuellen * auffuellen / 8;
}

// One pixel value in the screen's byte order.
void X11Bildweg::PixelSchreiben(std::uint8_t* ziel, std::uint32_t wert) const {
    for (int i = 0; i < format_.bytes; ++i) {
        const int stelle = format_.hoechstesZuerst ? format_.bytes - 1 - i : i;
        ziel[i] = static_cast<std::uint8_t>(wert >> (8 * stelle));
    }
}

// True when the buffer's 0xRRGGBB words are the screen's pixels as they are.
bool X11Bildweg::PixelDirekt(const xcb_setup_t* setup) const {
    const std::uint16_t probe = 1;
    const bool kleinesEnde = *reinterpret_cast<const std::uint8_t*>(&probe) == 1;
    if (!kleinesEnde || setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST) return false;
    bool bpp32 = false;
    for (auto f = xcb_setup_pixmap_formats_iterator(setup); f.rem; xcb_format_next(&f))
        if (f.data->depth == bildschirm_->root_depth) bpp32 = f.data->bits_per_pixel == 32;
    const xcb_visualtype_t* v = Sichtart();
    return bpp32 && v && v->red_mask == 0xFF0000 && v->green_mask == 0xFF00 && v->blue_mask == 0xFF;
}

// How the screen's pixels are laid out in an image; no bytes for formats of less than a byte.
Pixelformat X11Bildweg::Bildformat(const xcb_setup_t* setup) const {
    Pixelformat format;
    format.hoechstesZuerst = setup->image_byte_order == XCB_IMAGE_ORDER_MSB_FIRST;
    for (auto f = xcb_setup_pixmap_formats_iterator(setup); f.rem; xcb_format_next(&f))
        if (f.data->depth == bildschirm_->root_depth && f.data->bits_per_pixel % 8 == 0 &&
            f.data->bits_per_pixel <= 32) {
            format.bytes = f.data->bits_per_pixel / 8;
            format.auffuellen = f.data->scanline_pad;
        }
    return format;
}

const xcb_visualtype_t* X11Bildweg::Sichtart() const {
    for (auto d = xcb_screen_allowed_depths_iterator(bildschirm_); d.rem; xcb_depth_next(&d))
        for (auto v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v))
            if (v.data->visual_id == bildschirm_->root_visual) return v.data;
    return nullptr;
}
