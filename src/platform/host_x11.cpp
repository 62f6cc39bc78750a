// The X11 host on xcb: each frame is a top-level window showing its client area; X events become
// messages. Built as the module zk_host_x11.so and loaded when the first window opens (kern.h).
//
// What it does:
//  [x] Frames as top-level windows at the place asked for, fixed size or resizable (ICCCM size
//      hints), title (WM_NAME, _NET_WM_NAME), class, icon (_NET_WM_ICON), close (WM_DELETE_WINDOW).
//  [x] Pictures through shared memory (MIT-SHM) for large areas, plain requests for small ones;
//      only pixels that differ from the shadow are sent. Other pixel formats (16-bit screens)
//      converted pixel by pixel (slow).
//  [x] Keys through xkbcommon (layout fetched at the first key), left and right button, wheel.
//  [x] The keyboard as the window manager gives it (FocusIn/Out), requests for it
//      (_NET_ACTIVE_WINDOW with the user's time), DESKTOP_STARTUP_ID in and out.
//  [x] The work area (_NET_WORKAREA) and the decoration (_NET_FRAME_EXTENTS); scale from
//      GDK_SCALE or Xft.dpi.
// What it cannot:
//  [ ] Several screens beyond the default one, RandR changes of the screen's size at run time.
//  [ ] Input methods (compose keys work through xkbcommon, no XIM), the middle button, the
//      clipboard, drag and drop, pointer shapes.
//
// The pictures' way to the server, with each window's shadow, is host_x11_bild.cpp.
#include "basis/cp437.h"
#include "basis/meldung.h"
#include "basis/uebersetzung.h"
#include "platform/host_x11_bild.h"
#include "platform/kern.h"
#include "platform/uhr.h"
#include "platform/x11hinweise.h"
#include "platform/x11ressourcen.h"
#include "platform/xkbtasten.h"

#include <xcb/shm.h>
#include <xcb/xcb.h>
// The XKB header names a field "explicit", which C++ reserves.
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit
#include <xkbcommon/xkbcommon-x11.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <csignal>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <optional>
#include <poll.h>
#include <unistd.h>

namespace {

// The resource database read for Xft.dpi: xrdb's are a few kilobytes.
constexpr std::uint32_t kRessourcenHoechstens = 1024 * 1024;

// A title for WM_NAME, which is Latin-1; _NET_WM_NAME carries it whole in UTF-8.
std::string Latin1(const std::string& cp437) {
    std::string text;
    for (unsigned char c : cp437) {
        const char32_t u = Cp437ZuUnicode(c);
        text += u < 0x100 ? static_cast<char>(u) : '?';
    }
    return text;
}

// A positive whole number of at most four digits from the environment, 0 if it is none.
int UmgebungZahl(const char* name) {
    const char* wert = std::getenv(name);
    if (!wert || !*wert || std::strlen(wert) > 4) return 0;
    for (const char* p = wert; *p; ++p)
        if (*p < '0' || *p > '9') return 0;
    return std::atoi(wert);
}

struct Nativ {
    HWND rahmen = 0;
    xcb_window_t fenster = 0;
    bool abgebildet = false; // mapped (shown) as far as this host asked
    bool freigelegt = false; // the server has shown it at least once: presenting makes sense
    bool ganz = true;        // present the whole buffer at the next chance
    Flaeche aufgedeckt{};    // uncovered since the last present: sent again from the shadow
    std::string titel;
    int x = 0, y = 0, breite = 0, hoehe = 0; // physical pixels
    LONG lx = 0, ly = 0, lcx = 0, lcy = 0;   // the same, logical, as the frame has them
    bool eingebettet = false;                // a window manager put it into a frame of its own
    bool verwaltet = false;                  // a window manager took it in (WM_STATE)
    ULONG iconOffen = 0;                     // the icon still to set (IconsNachreichen)
    bool angezeigt = false;                  // mapped by the server (MapNotify): it can take the focus
    std::uint32_t fokusStempel = 0; // without a window manager: the input focus is set once it is shown
    std::uint16_t gestellt = 0;     // the request that last set its place and size: older news is stale
    bool veraenderbar = false;
    int minBreite = 0, minHoehe = 0; // physical pixels, when veraenderbar
    int schritt = 1;                 // sizes in steps of the scale
    bool ortVomNutzer = false, groesseVomNutzer = false;
    std::uint32_t schwerkraft = XCB_GRAVITY_STATIC;
    // What the server was last sent: the diff against it keeps a refresh that redraws the same
    // texts from sending them again.
    X11Schatten schatten;
};

class X11Host final : public Host {
public:
    ~X11Host() override {
        for (xcb_generic_event_t* e : vorgemerkt_) std::free(e);
        if (!verbindung_) return;
        for (Nativ& n : fenster_) Freigeben(n);
        bild_.Beenden();
        if (xkbZustand_) xkb_state_unref(xkbZustand_);
        if (xkbBelegung_) xkb_keymap_unref(xkbBelegung_);
        if (xkbKontext_) xkb_context_unref(xkbKontext_);
        xcb_disconnect(verbindung_);
    }

    std::string Starten(LONG& cx, LONG& cy, int& standardSkala) override {
        // libxcb writes with writev: a display gone between two reads would end the program with
        // SIGPIPE, before it could say so. A handler that does nothing turns that into an error of
        // the connection; unlike SIG_IGN it is not passed on to the programs started from here.
        struct sigaction bisher {};
        if (sigaction(SIGPIPE, nullptr, &bisher) == 0 && bisher.sa_handler == SIG_DFL) {
            struct sigaction leer {};
            leer.sa_handler = [](int) {};
            sigemptyset(&leer.sa_mask);
            sigaction(SIGPIPE, &leer, nullptr);
        }
        int bildschirmNummer = 0;
        verbindung_ = xcb_connect(nullptr, &bildschirmNummer);
        if (xcb_connection_has_error(verbindung_)) {
            const char* anzeige = std::getenv("DISPLAY");
            return Einsetzen(Uebersetzt("cannot open display %s"), Gekuerzt(anzeige ? anzeige : "").c_str());
        }
        const xcb_setup_t* setup = xcb_get_setup(verbindung_);
        xcb_screen_iterator_t it = xcb_setup_roots_iterator(setup);
        for (int i = 0; i < bildschirmNummer && it.rem; ++i) xcb_screen_next(&it);
        if (!it.rem) return Einsetzen(Uebersetzt("the display has no screen %d"), bildschirmNummer);
        bildschirm_ = it.data;
        bildschirmNummer_ = bildschirmNummer;
        stempelVomStart_ = StartStempel();

        // Every question goes out before the first answer is awaited: one round trip in all.
        const X11AtomFragen atomFragen = AtomeErfragen(verbindung_);
        const xcb_get_property_cookie_t ressourcenFrage =
            xcb_get_property(verbindung_, 0, bildschirm_->root, XCB_ATOM_RESOURCE_MANAGER, XCB_ATOM_STRING, 0,
                             kRessourcenHoechstens / 4);
        xcb_prefetch_extension_data(verbindung_, &xcb_shm_id);
        standardSkala = DesktopSkala(ressourcenFrage);
        atomeBereit_ = AtomeAbholen(verbindung_, atomFragen, atome_);
        const xcb_query_extension_reply_t* shm = xcb_get_extension_data(verbindung_, &xcb_shm_id);
        bild_.Einrichten(verbindung_, setup, bildschirm_, shm && shm->present);
        if (xcb_connection_has_error(verbindung_)) return Uebersetzt("the display connection was lost");

        cx = bildschirm_->width_in_pixels;
        cy = bildschirm_->height_in_pixels;
        if (standardSkala == 0) standardSkala = std::max(1, cy / 1024);
        return {};
    }

    std::string RahmenAktualisieren(Fenstersystem& system, Rahmenbild& bild) override {
        Nativ* n = Suchen(bild.rahmen);
        if (!bild.sichtbar) {
            if (n && n->abgebildet) {
                xcb_unmap_window(verbindung_, n->fenster);
                n->abgebildet = false;
                n->freigelegt = false;
            }
            return {};
        }
        const int s = system.skala;
        const int x = bild.x * s, y = bildschirm_->height_in_pixels - (bild.y + bild.cy) * s;
        const int b = std::max(1, bild.cx * s), h = std::max(1, bild.cy * s);
        const bool hinweiseAlt = n && (n->veraenderbar != bild.veraenderbar ||
                                       n->minBreite != bild.minCx * s || n->minHoehe != bild.minCy * s);
        // Compared in logical pixels: a place the desktop reported, rounded to the scale, is no
        // reason to move the window again.
        if (!n) {
            n = &NativAnlegen(system, bild);
        } else if (bild.x != n->lx || bild.y != n->ly || bild.cx != n->lcx || bild.cy != n->lcy) {
            n->x = x, n->y = y;
            n->lx = bild.x, n->ly = bild.y, n->lcx = bild.cx, n->lcy = bild.cy;
            HinweiseUebernehmen(*n, bild, s);
            SchattenAnpassen(*n, b, h);
            Groessenhinweise(*n);
            const std::uint32_t werte[] = {static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y),
                                           static_cast<std::uint32_t>(b), static_cast<std::uint32_t>(h)};
            n->gestellt = static_cast<std::uint16_t>(
                xcb_configure_window(verbindung_, n->fenster,
                                     XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH |
                                         XCB_CONFIG_WINDOW_HEIGHT,
                                     werte)
                    .sequence);
            n->ganz = true;
        } else {
            // The size the desktop gave, as the core took it: the shadow follows only now, so a
            // size forced on a window of fixed size is never allocated.
            SchattenAnpassen(*n, b, h);
            if (hinweiseAlt) {
                HinweiseUebernehmen(*n, bild, s);
                Groessenhinweise(*n);
            }
        }
        if (bild.titel != n->titel) Betiteln(*n, bild.titel);
        if (!n->abgebildet) {
            // EWMH: the time of the user's input that made the window appear, before it is mapped,
            // so the window manager can tell whether it may take the keyboard.
            if (!system.eingabeStempel) system.eingabeStempel = stempelVomStart_;
            if (atomeBereit_ && system.eingabeStempel)
                EigenschaftSetzen(verbindung_, n->fenster, atome_.netWmUserTime, XCB_ATOM_CARDINAL,
                                  std::array{system.eingabeStempel});
            xcb_map_window(verbindung_, n->fenster);
            n->abgebildet = true;
            n->ganz = true;
        }
        return {};
    }

    void RahmenEntfernen(Rahmenbild& bild) override {
        auto it = std::find_if(fenster_.begin(), fenster_.end(),
                               [&](const Nativ& n) { return n.rahmen == bild.rahmen; });
        if (it == fenster_.end()) return;
        Freigeben(*it);
        fenster_.erase(it);
        xcb_flush(verbindung_);
    }

    void Darstellen(Rahmenbild& bild) override {
        Nativ* n = Suchen(bild.rahmen);
        if (!n || !n->freigelegt || !n->schatten.pixel) return;
        bild_.Darstellen(n->fenster, n->schatten, bild, n->ganz, n->aufgedeckt);
        n->ganz = false;
        n->aufgedeckt = {};
    }

    void Abholen(Fenstersystem& system) override {
        // Input waits in the connection while the queue is full: nothing is dropped.
        while (EingabePlatz(system)) {
            xcb_generic_event_t* ereignis = nullptr;
            if (!vorgemerkt_.empty()) {
                ereignis = vorgemerkt_.front();
                vorgemerkt_.pop_front();
            } else {
                ereignis = xcb_poll_for_event(verbindung_);
            }
            if (!ereignis) break;
            Behandeln(system, *ereignis);
            std::free(ereignis);
        }
        VerbindungPruefen();
    }

    int Anschluss() override { return xcb_get_file_descriptor(verbindung_); }

    short VorDemWarten(Fenstersystem&) override {
        IconsNachreichen();
        xcb_flush(verbindung_);
        VerbindungPruefen();
        // Events read along with an answer are in the library's queue, not in the socket.
        if (vorgemerkt_.empty())
            if (xcb_generic_event_t* e = xcb_poll_for_queued_event(verbindung_)) vorgemerkt_.push_back(e);
        return vorgemerkt_.empty() ? short{POLLIN} : kZurHand;
    }

    void NachDemWarten(Fenstersystem& system, short) override { Abholen(system); }

    // EWMH: a window manager decides, asked with _NET_ACTIVE_WINDOW from an application (source
    // 1) with the user's time and the window of ours that has the keyboard now. Without one, the
    // program sets the input focus itself once the window is shown, as the user opened it; the
    // server ignores that if the focus moved after the user's input (the time is compared).
    void AktivierungErbitten(Fenstersystem& system, Rahmenbild& bild, std::uint32_t stempel) override {
        Nativ* n = Suchen(bild.rahmen);
        if (!n || !stempel) return; // not the user's doing: the window manager's own rule applies
        if (atomeBereit_ && FensterverwalterDa()) {
            const Nativ* jetzt = Suchen(system.aktiv);
            constexpr std::uint32_t kVonAnwendung = 1;
            WurzelBitten(verbindung_, bildschirm_->root, n->fenster, atome_.netActiveWindow,
                         {kVonAnwendung, stempel, jetzt ? jetzt->fenster : xcb_window_t{XCB_NONE}, 0, 0});
            return;
        }
        n->fokusStempel = stempel;
        if (n->angezeigt) FokusSetzen(*n);
    }

    // The startup-notification convention: DESKTOP_STARTUP_ID ending in _TIME and the user's time.
    std::string AktivierungWeitergeben(Fenstersystem&, std::uint32_t stempel) override {
        if (!stempel) return {};
        return "DESKTOP_STARTUP_ID=" + std::string(PlattformAnwendungsnameLesen()) + '-' +
               std::to_string(getpid()) + '-' + std::to_string(++weitergegeben_) + "_TIME" +
               std::to_string(stempel);
    }

private:
    // The user's time a program that started this one handed over (AktivierungWeitergeben), 0
    // for none; taken out of the environment so programs started from here do not inherit it.
    static std::uint32_t StartStempel() {
        const char* kennung = std::getenv("DESKTOP_STARTUP_ID");
        std::uint32_t stempel = 0;
        if (const char* zeit = kennung ? std::strstr(kennung, "_TIME") : nullptr) {
            for (const char* p = zeit + 5; *p >= '0' && *p <= '9' && p - zeit < 15; ++p)
                stempel = stempel * 10 + static_cast<std::uint32_t>(*p - '0');
        }
        if (kennung) unsetenv("DESKTOP_STARTUP_ID");
        return stempel;
    }

    // EWMH: a window manager names its own window on the root.
    bool FensterverwalterDa(xcb_get_property_cookie_t frage) {
        const std::vector<std::uint32_t> wm = WerteAbholen(verbindung_, frage);
        return !wm.empty() && wm[0] != 0;
    }
    bool FensterverwalterDa() { return FensterverwalterDa(WmPruefungErfragen()); }
    xcb_get_property_cookie_t WmPruefungErfragen() {
        return WerteErfragen(verbindung_, bildschirm_->root, atome_.netSupportingWmCheck, XCB_ATOM_WINDOW);
    }

    void FokusSetzen(Nativ& n) {
        xcb_set_input_focus(verbindung_, XCB_INPUT_FOCUS_POINTER_ROOT, n.fenster, n.fokusStempel);
        n.fokusStempel = 0;
    }

    // The scale the desktop asks for: GDK_SCALE, else the Xft.dpi resource (96 dpi a scale of 1);
    // 0 when it says nothing.
    int DesktopSkala(xcb_get_property_cookie_t ressourcenFrage) {
        xcb_get_property_reply_t* antwort = xcb_get_property_reply(verbindung_, ressourcenFrage, nullptr);
        std::optional<std::string> wert;
        if (antwort && antwort->format == 8)
            wert = RessourceSuchen({static_cast<const char*>(xcb_get_property_value(antwort)),
                                    static_cast<std::size_t>(xcb_get_property_value_length(antwort))},
                                   "Xft.dpi");
        std::free(antwort);
        if (int gdk = UmgebungZahl("GDK_SCALE"); gdk > 0) return std::min(gdk, 4);
        if (!wert) return 0;
        char* ende = nullptr;
        const double dpi = std::strtod(wert->c_str(), &ende);
        if (ende == wert->c_str() || !(dpi >= 48 && dpi < 1000)) return 0;
        return std::clamp(static_cast<int>(std::lround(dpi / 96)), 1, 4);
    }

    Nativ* Suchen(HWND rahmen) {
        for (Nativ& n : fenster_)
            if (n.rahmen == rahmen) return &n;
        return nullptr;
    }

    Nativ* SuchenNachFenster(xcb_window_t fenster) {
        for (Nativ& n : fenster_)
            if (n.fenster == fenster) return &n;
        return nullptr;
    }

    // The native window of a frame, created unmapped at the frame's place.
    Nativ& NativAnlegen(const Fenstersystem& system, const Rahmenbild& bild) {
        const int s = system.skala;
        fenster_.push_back({});
        Nativ& n = fenster_.back();
        n.rahmen = bild.rahmen;
        n.x = bild.x * s, n.y = bildschirm_->height_in_pixels - (bild.y + bild.cy) * s;
        n.breite = std::max(1, bild.cx * s), n.hoehe = std::max(1, bild.cy * s);
        n.lx = bild.x, n.ly = bild.y, n.lcx = bild.cx, n.lcy = bild.cy;
        HinweiseUebernehmen(n, bild, s);
        Anlegen(n, bild);
        return n;
    }

    // The window manager moved or resized the window. A real event of a window inside the
    // manager's frame counts from that frame: only its size is taken; a synthetic one (ICCCM)
    // and one of a window on the root count from the root.
    void Umgestellt(Fenstersystem& system, const xcb_configure_notify_event_t& c, bool synthetisch) {
        Nativ* n = SuchenNachFenster(c.window);
        if (!n || !n->abgebildet || c.width == 0 || c.height == 0) return;
        // An event the server made before it took the place this host asked for last tells of a
        // place that is no more (sequence numbers count in 16 bits and wrap).
        if (static_cast<std::int16_t>(c.sequence - n->gestellt) < 0) return;
        const int x = synthetisch || !n->eingebettet ? c.x : n->x;
        const int y = synthetisch || !n->eingebettet ? c.y : n->y;
        const int s = system.skala;
        const auto abwaerts = [s](int v) { return static_cast<LONG>(v >= 0 ? v / s : -((-v + s - 1) / s)); };
        const LONG lx = abwaerts(x), ly = abwaerts(bildschirm_->height_in_pixels - (y + c.height));
        const LONG lcx = c.width / s, lcy = c.height / s;
        if (lx == n->lx && ly == n->ly && lcx == n->lcx && lcy == n->lcy) return;
        // What the desktop did: the core decides what it keeps, and RahmenAktualisieren puts the
        // window back where it keeps less. A manager that honours the size hints makes a window
        // no smaller than they say; one that makes it smaller tiles: the tile is taken.
        n->x = x, n->y = y;
        n->lx = lx, n->ly = ly, n->lcx = lcx, n->lcy = lcy;
        EingabeUmgestellt(system, n->rahmen, lx, ly, lcx, lcy, true);
    }

    // The desktop's work area (of the current desktop) and the decoration the window manager
    // gives the frame, asked for before the window is shown where the manager can tell it.
    void Arbeitsplatz(Fenstersystem& system, Rahmenbild& bild, PlattformArbeitsplatz& platz) override {
        if (!atomeBereit_) return;
        const int s = system.skala, hoehe = bildschirm_->height_in_pixels,
                  breite = bildschirm_->width_in_pixels;
        const xcb_window_t wurzel = bildschirm_->root;
        const auto desktopFrage =
            WerteErfragen(verbindung_, wurzel, atome_.netCurrentDesktop, XCB_ATOM_CARDINAL);
        const auto flaecheFrage = WerteErfragen(verbindung_, wurzel, atome_.netWorkarea, XCB_ATOM_CARDINAL);
        const auto pruefFrage = WmPruefungErfragen();
        const auto unterstuetztFrage = WerteErfragen(verbindung_, wurzel, atome_.netSupported, XCB_ATOM_ATOM);
        const std::vector<std::uint32_t> desktop = WerteAbholen(verbindung_, desktopFrage);
        const std::vector<std::uint32_t> flaechen = WerteAbholen(verbindung_, flaecheFrage);
        // _NET_WORKAREA: x, y, width and height for each desktop.
        const std::size_t d = desktop.empty() ? 0 : desktop[0];
        if (d < flaechen.size() / 4) {
            const long x0 = flaechen[4 * d], y0 = flaechen[4 * d + 1], w = flaechen[4 * d + 2],
                       h = flaechen[4 * d + 3], x1 = x0 + w, y1 = y0 + h;
            // Whole logical pixels inside it; a work area off the screen is no work area.
            if (w > 0 && h > 0 && x1 <= breite && y1 <= hoehe)
                platz.flaeche = {static_cast<LONG>((x0 + s - 1) / s),
                                 static_cast<LONG>((hoehe - y1 + s - 1) / s), static_cast<LONG>(x1 / s),
                                 static_cast<LONG>((hoehe - y0) / s)};
        }
        const bool wmDa = FensterverwalterDa(pruefFrage);
        const std::vector<std::uint32_t> unterstuetzt = WerteAbholen(verbindung_, unterstuetztFrage);
        const bool anfragbar = std::find(unterstuetzt.begin(), unterstuetzt.end(),
                                         atome_.netRequestFrameExtents) != unterstuetzt.end();
        // Without a window manager nothing is drawn around the window: the frame's own border
        // stands for it.
        if (!wmDa) return;
        Nativ* n = Suchen(bild.rahmen);
        if (!n) n = &NativAnlegen(system, bild);
        if (!n->abgebildet && anfragbar) RaenderErfragen(*n);
        // _NET_FRAME_EXTENTS: left, right, top, bottom.
        const std::vector<std::uint32_t> raender = WerteAbholen(
            verbindung_, WerteErfragen(verbindung_, n->fenster, atome_.netFrameExtents, XCB_ATOM_CARDINAL));
        if (raender.size() < 4) return;
        const auto logisch = [s](std::uint32_t v) {
            return static_cast<LONG>((std::min<std::uint32_t>(v, 4096) + s - 1) / s);
        };
        platz.links = logisch(raender[0]);
        platz.rechts = logisch(raender[1]);
        platz.oben = logisch(raender[2]);
        platz.unten = logisch(raender[3]);
    }

    // Asks the window manager for the decoration of a window not shown yet and waits, at most a
    // second, until it has set it. Other events read meanwhile are kept for Abholen.
    void RaenderErfragen(const Nativ& n) {
        WurzelBitten(verbindung_, bildschirm_->root, n.fenster, atome_.netRequestFrameExtents, {});
        xcb_flush(verbindung_);
        const std::int64_t frist = UhrMonotonMs() + 1000;
        for (;;) {
            while (xcb_generic_event_t* e = xcb_poll_for_event(verbindung_)) {
                const auto& p = reinterpret_cast<const xcb_property_notify_event_t&>(*e);
                if ((e->response_type & 0x7F) == XCB_PROPERTY_NOTIFY && p.window == n.fenster &&
                    p.atom == atome_.netFrameExtents) {
                    std::free(e);
                    return;
                }
                vorgemerkt_.push_back(e);
            }
            const std::int64_t rest = frist - UhrMonotonMs();
            if (rest <= 0 || xcb_connection_has_error(verbindung_)) return;
            AnschlussAbwarten(xcb_get_file_descriptor(verbindung_), POLLIN, static_cast<int>(rest));
        }
    }

    void Anlegen(Nativ& n, const Rahmenbild& bild) {
        n.fenster = xcb_generate_id(verbindung_);
        // No background: the server leaves uncovered parts alone until this host sends them.
        const std::uint32_t werte[] = {XCB_BACK_PIXMAP_NONE, XCB_GRAVITY_NORTH_WEST,
                                       XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_KEY_PRESS |
                                           XCB_EVENT_MASK_KEY_RELEASE | XCB_EVENT_MASK_BUTTON_PRESS |
                                           XCB_EVENT_MASK_BUTTON_RELEASE | XCB_EVENT_MASK_POINTER_MOTION |
                                           XCB_EVENT_MASK_FOCUS_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY |
                                           XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_LEAVE_WINDOW};
        n.gestellt = static_cast<std::uint16_t>(
            xcb_create_window(verbindung_, XCB_COPY_FROM_PARENT, n.fenster, bildschirm_->root,
                              static_cast<std::int16_t>(n.x), static_cast<std::int16_t>(n.y),
                              static_cast<std::uint16_t>(n.breite), static_cast<std::uint16_t>(n.hoehe), 0,
                              XCB_WINDOW_CLASS_INPUT_OUTPUT, bildschirm_->root_visual,
                              XCB_CW_BACK_PIXMAP | XCB_CW_BIT_GRAVITY | XCB_CW_EVENT_MASK, werte)
                .sequence);
        Groessenhinweise(n);
        Betiteln(n, bild.titel);

        const char* name = PlattformAnwendungsnameLesen();
        const std::string klasse = std::string(name) + '\0' + name + '\0';
        TextSetzen(verbindung_, n.fenster, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, klasse);
        EigenschaftSetzen(verbindung_, n.fenster, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, FensterHinweise());
        if (atomeBereit_) {
            EigenschaftSetzen(verbindung_, n.fenster, atome_.wmProtocols, XCB_ATOM_ATOM,
                              std::array{atome_.wmDeleteWindow});
            char rechner[256] = {};
            if (gethostname(rechner, sizeof rechner - 1) == 0)
                TextSetzen(verbindung_, n.fenster, XCB_ATOM_WM_CLIENT_MACHINE, XCB_ATOM_STRING, rechner);
            EigenschaftSetzen(verbindung_, n.fenster, atome_.netWmPid, XCB_ATOM_CARDINAL,
                              std::array{static_cast<std::uint32_t>(getpid())});
            EigenschaftSetzen(verbindung_, n.fenster, atome_.netWmWindowType, XCB_ATOM_ATOM,
                              std::array{atome_.netWmWindowTypeNormal});
            n.iconOffen = bild.iconId;
        }
        bild_.Anlegen(n.schatten, n.breite, n.hoehe);
    }

    void HinweiseUebernehmen(Nativ& n, const Rahmenbild& bild, int skala) {
        n.veraenderbar = bild.veraenderbar;
        n.minBreite = std::max(1, bild.minCx * skala);
        n.minHoehe = std::max(1, bild.minCy * skala);
        n.schritt = skala;
        n.ortVomNutzer = bild.ortVomNutzer;
        n.groesseVomNutzer = bild.groesseVomNutzer;
        n.schwerkraft = XCB_GRAVITY_STATIC;
        if (bild.ortVomNutzer) {
            switch (bild.ecke) {
            case PlattformEcke::ObenLinks: n.schwerkraft = XCB_GRAVITY_NORTH_WEST; break;
            case PlattformEcke::ObenRechts: n.schwerkraft = XCB_GRAVITY_NORTH_EAST; break;
            case PlattformEcke::UntenLinks: n.schwerkraft = XCB_GRAVITY_SOUTH_WEST; break;
            case PlattformEcke::UntenRechts: n.schwerkraft = XCB_GRAVITY_SOUTH_EAST; break;
            }
        }
    }

    // A fixed size (or, for a frame the user may resize, its smallest), and the place asked for:
    // the window manager keeps the client area there and puts its decoration around it.
    void Groessenhinweise(const Nativ& n) {
        EigenschaftSetzen(
            verbindung_, n.fenster, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS,
            NormaleHinweise({n.x, n.y, n.breite, n.hoehe, n.veraenderbar, n.minBreite, n.minHoehe, n.schritt,
                             n.ortVomNutzer, n.groesseVomNutzer, n.schwerkraft}));
    }

    void Betiteln(Nativ& n, const std::string& titel) {
        n.titel = titel;
        const std::string latin1 = Latin1(titel);
        TextSetzen(verbindung_, n.fenster, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, latin1);
        if (atomeBereit_)
            TextSetzen(verbindung_, n.fenster, atome_.netWmName, atome_.utf8String, Cp437ZuUtf8(titel));
    }

    // The icon, a hundred kilobytes, follows the window's first picture, so that it does not
    // hold the picture up; a window the window manager keeps hidden (iconic, on another
    // desktop) has it as soon as the manager took it in.
    void IconsNachreichen() {
        for (Nativ& n : fenster_)
            if (n.iconOffen && (n.freigelegt || n.verwaltet)) {
                IconSetzen(n, n.iconOffen);
                n.iconOffen = 0;
            }
    }

    // _NET_WM_ICON: every size, each as width, height, then one ARGB word per pixel; as many as
    // fit one request.
    void IconSetzen(const Nativ& n, ULONG iconId) {
        const std::vector<const Icon*> icons = IconsSuchen(iconId);
        std::size_t alle = 0;
        for (const Icon* icon : icons) alle += 2 + icon->rgba.size() / 4;
        std::vector<std::uint32_t> daten;
        daten.reserve(alle);
        for (const Icon* icon : icons) {
            const std::size_t worte = 2 + icon->rgba.size() / 4;
            if ((daten.size() + worte) * 4 + 64 > bild_.HoechsteAnfrage()) break;
            daten.push_back(static_cast<std::uint32_t>(icon->breite));
            daten.push_back(static_cast<std::uint32_t>(icon->hoehe));
            for (std::size_t i = 0; i + 3 < icon->rgba.size(); i += 4)
                daten.push_back(static_cast<std::uint32_t>(icon->rgba[i + 3]) << 24 |
                                static_cast<std::uint32_t>(icon->rgba[i]) << 16 |
                                static_cast<std::uint32_t>(icon->rgba[i + 1]) << 8 | icon->rgba[i + 2]);
        }
        if (daten.empty()) return;
        EigenschaftSetzen(verbindung_, n.fenster, atome_.netWmIcon, XCB_ATOM_CARDINAL, daten);
    }

    // The shadow follows the window's size; a new one sends the whole picture.
    void SchattenAnpassen(Nativ& n, int breite, int hoehe) {
        if (breite == n.breite && hoehe == n.hoehe) return;
        bild_.Freigeben(n.schatten);
        n.breite = breite, n.hoehe = hoehe;
        bild_.Anlegen(n.schatten, breite, hoehe);
        n.ganz = true;
    }

    void Freigeben(Nativ& n) {
        bild_.Freigeben(n.schatten);
        xcb_destroy_window(verbindung_, n.fenster);
    }

    // The keyboard's layout, fetched at the first key: a clock that is never typed at does not
    // pay for it at start-up.
    bool TastaturBereit() {
        if (xkbZustand_) return true;
        if (!xkbVersucht_) {
            xkbVersucht_ = true;
            xkbDa_ = xkb_x11_setup_xkb_extension(
                         verbindung_, XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
                         XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, &xkbEreignis_, nullptr) == 1;
            if (xkbDa_) {
                xkbKontext_ = xkb_context_new(XKB_CONTEXT_NO_ENVIRONMENT_NAMES);
                // The library's own complaints stay off the program's standard error.
                if (xkbKontext_)
                    xkb_context_set_log_fn(xkbKontext_,
                                           [](xkb_context*, xkb_log_level, const char*, va_list) {});
                // A new keyboard or layout is announced; the layout is then fetched again.
                const std::uint16_t auswahl =
                    XCB_XKB_EVENT_TYPE_NEW_KEYBOARD_NOTIFY | XCB_XKB_EVENT_TYPE_MAP_NOTIFY;
                xcb_xkb_select_events(verbindung_, XCB_XKB_ID_USE_CORE_KBD, auswahl, 0, auswahl, 0xFF, 0xFF,
                                      nullptr);
            }
        }
        if (!xkbDa_ || !xkbKontext_) return false;
        const std::int32_t geraet = xkb_x11_get_core_keyboard_device_id(verbindung_);
        if (geraet < 0) return false;
        xkbBelegung_ =
            xkb_x11_keymap_new_from_device(xkbKontext_, verbindung_, geraet, XKB_KEYMAP_COMPILE_NO_FLAGS);
        if (!xkbBelegung_) return false;
        xkbZustand_ = xkb_x11_state_new_from_device(xkbBelegung_, verbindung_, geraet);
        return xkbZustand_ != nullptr;
    }

    void TastaturVergessen() {
        if (xkbZustand_) xkb_state_unref(xkbZustand_);
        if (xkbBelegung_) xkb_keymap_unref(xkbBelegung_);
        xkbZustand_ = nullptr;
        xkbBelegung_ = nullptr;
    }

    // A key goes to the frame of the window the event names: the one the server sends keys to.
    void Taste(Fenstersystem& system, const xcb_key_press_event_t& e, bool losgelassen) {
        const Nativ* n = SuchenNachFenster(e.event);
        if (!n || !TastaturBereit()) return;
        if (!losgelassen) system.eingabeStempel = e.time;
        // The event's own modifiers and group: the state at the moment of this key.
        xkb_state_update_mask(xkbZustand_, e.state & 0xFF, 0, 0, 0, 0, (e.state >> 13) & 3);
        const xkb_keysym_t sym = xkb_state_key_get_one_sym(xkbZustand_, e.detail);
        const USHORT umschalter = static_cast<USHORT>(((e.state & XCB_MOD_MASK_SHIFT) ? KC_SHIFT : 0) |
                                                      ((e.state & XCB_MOD_MASK_CONTROL) ? KC_CTRL : 0) |
                                                      ((e.state & XCB_MOD_MASK_1) ? KC_ALT : 0));
        // The character of the key itself also with Ctrl held (Ctrl+F gives 'f').
        const XkbTaste t = XkbTasteUebersetzen(sym, xkb_keysym_to_utf32(sym));
        const Tastenherkunft herkunft = XkbHerkunft(sym, e.detail, e.state & 0xFF, e.time);
        EingabeTaste(system, n->rahmen, t.vk, t.zeichen, losgelassen, umschalter, &herkunft);
    }

    void Maus(Fenstersystem& system, xcb_window_t fenster, Mausart art, int x, int y) {
        Nativ* n = SuchenNachFenster(fenster);
        Fenster* rahmen = n ? FensterSuchen(system, n->rahmen) : nullptr;
        if (!rahmen || !rahmen->bild) return;
        const int s = system.skala;
        EingabeMaus(system, rahmen->hwnd, art, x / s, rahmen->bild->cy - 1 - y / s);
    }

    void Knopf(Fenstersystem& system, const xcb_button_press_event_t& e, bool gedrueckt) {
        if (gedrueckt) system.eingabeStempel = e.time;
        switch (e.detail) {
        case 1:
            Maus(system, e.event, gedrueckt ? Mausart::Druecken : Mausart::Loslassen, e.event_x, e.event_y);
            break;
        case 3:
            Maus(system, e.event, gedrueckt ? Mausart::RechtsDruecken : Mausart::RechtsLoslassen, e.event_x,
                 e.event_y);
            break;
        case 4:
        case 5:
            // The wheel: one press per notch, 4 away from the user.
            if (Nativ* n = SuchenNachFenster(e.event); n && gedrueckt)
                EingabeRad(system, n->rahmen, e.detail == 4 ? 1 : -1);
            break;
        default: break;
        }
    }

    // The program's focus follows the window the server gives the keyboard to. Focus that only
    // follows the pointer (no one set it) is left to the keys themselves, which name their window.
    void Fokus(Fenstersystem& system, const xcb_focus_in_event_t& f, bool erhalten) {
        if (f.detail == XCB_NOTIFY_DETAIL_POINTER) return;
        if (const Nativ* n = SuchenNachFenster(f.event)) EingabeFokus(system, n->rahmen, erhalten);
    }

    void Aufdecken(Fenstersystem& system, const xcb_expose_event_t& e) {
        Nativ* n = SuchenNachFenster(e.window);
        Fenster* rahmen = n ? FensterSuchen(system, n->rahmen) : nullptr;
        if (!rahmen || !rahmen->bild) return;
        const Flaeche f{e.x, e.y, e.x + e.width, e.y + e.height};
        n->aufgedeckt = n->aufgedeckt.Leer() ? f : Vereinigung(n->aufgedeckt, f);
        if (!n->freigelegt) n->ganz = true;
        n->freigelegt = true;
        // So that the frame is presented although nothing was painted.
        rahmen->bild->schmutz.Hinzu(f);
    }

    void Behandeln(Fenstersystem& system, const xcb_generic_event_t& e) {
        const std::uint8_t art = e.response_type & 0x7F;
        switch (art) {
        case 0: break; // an error of a request nobody waits for
        case XCB_EXPOSE: Aufdecken(system, reinterpret_cast<const xcb_expose_event_t&>(e)); break;
        case XCB_KEY_PRESS:
        case XCB_KEY_RELEASE:
            Taste(system, reinterpret_cast<const xcb_key_press_event_t&>(e), art == XCB_KEY_RELEASE);
            break;
        case XCB_BUTTON_PRESS:
        case XCB_BUTTON_RELEASE:
            Knopf(system, reinterpret_cast<const xcb_button_press_event_t&>(e), art == XCB_BUTTON_PRESS);
            break;
        case XCB_MOTION_NOTIFY: {
            const auto& m = reinterpret_cast<const xcb_motion_notify_event_t&>(e);
            Maus(system, m.event, Mausart::Bewegen, m.event_x, m.event_y);
            break;
        }
        case XCB_FOCUS_IN:
        case XCB_FOCUS_OUT:
            Fokus(system, reinterpret_cast<const xcb_focus_in_event_t&>(e), art == XCB_FOCUS_IN);
            break;
        case XCB_CLIENT_MESSAGE: {
            const auto& c = reinterpret_cast<const xcb_client_message_event_t&>(e);
            if (c.format == 32 && atomeBereit_ && c.type == atome_.wmProtocols &&
                c.data.data32[0] == atome_.wmDeleteWindow)
                if (Nativ* n = SuchenNachFenster(c.window)) EingabeSchliessen(system, n->rahmen);
            break;
        }
        case XCB_CONFIGURE_NOTIFY:
            Umgestellt(system, reinterpret_cast<const xcb_configure_notify_event_t&>(e),
                       (e.response_type & 0x80) != 0);
            break;
        case XCB_MAP_NOTIFY:
            if (Nativ* n = SuchenNachFenster(reinterpret_cast<const xcb_map_notify_event_t&>(e).window)) {
                n->angezeigt = true;
                if (n->fokusStempel) FokusSetzen(*n);
            }
            break;
        case XCB_UNMAP_NOTIFY:
            if (Nativ* n = SuchenNachFenster(reinterpret_cast<const xcb_unmap_notify_event_t&>(e).window))
                n->angezeigt = false;
            break;
        case XCB_LEAVE_NOTIFY: {
            // Another client grabbed the pointer (not the window manager on its frame around ours,
            // which grabs and replays every click).
            const auto& l = reinterpret_cast<const xcb_leave_notify_event_t&>(e);
            if (l.mode == XCB_NOTIFY_MODE_GRAB &&
                (l.detail == XCB_NOTIFY_DETAIL_NONLINEAR || l.detail == XCB_NOTIFY_DETAIL_NONLINEAR_VIRTUAL))
                if (const Nativ* n = SuchenNachFenster(l.event)) EingabeMausEntzogen(system, n->rahmen);
            break;
        }
        case XCB_PROPERTY_NOTIFY: {
            // ICCCM: a window manager that took the window in sets its WM_STATE.
            const auto& p = reinterpret_cast<const xcb_property_notify_event_t&>(e);
            if (Nativ* n = SuchenNachFenster(p.window); n && atomeBereit_ && p.atom == atome_.wmState)
                n->verwaltet = true;
            break;
        }
        case XCB_REPARENT_NOTIFY: {
            const auto& r = reinterpret_cast<const xcb_reparent_notify_event_t&>(e);
            if (Nativ* n = SuchenNachFenster(r.window)) n->eingebettet = r.parent != bildschirm_->root;
            break;
        }
        case XCB_MAPPING_NOTIFY: TastaturVergessen(); break;
        default:
            if (xkbDa_ && art == xkbEreignis_) TastaturVergessen();
            break;
        }
    }

    // A lost connection cannot be mended: the program ends.
    void VerbindungPruefen() {
        if (xcb_connection_has_error(verbindung_)) VerbindungVerloren();
    }

    xcb_connection_t* verbindung_ = nullptr;
    xcb_screen_t* bildschirm_ = nullptr;
    int bildschirmNummer_ = 0;
    std::uint32_t stempelVomStart_ = 0; // DESKTOP_STARTUP_ID's time
    unsigned weitergegeben_ = 0;        // startup ids handed on so far
    X11Atome atome_{};
    bool atomeBereit_ = false;
    X11Bildweg bild_;
    std::deque<xcb_generic_event_t*> vorgemerkt_; // taken from the library, not handled yet
    bool xkbVersucht_ = false, xkbDa_ = false;
    std::uint8_t xkbEreignis_ = 0;
    xkb_context* xkbKontext_ = nullptr;
    xkb_keymap* xkbBelegung_ = nullptr;
    xkb_state* xkbZustand_ = nullptr;
    std::vector<Nativ> fenster_;
};

} // namespace

extern "C" Host* ZkHostErzeugen() { return new X11Host(); }
