// The Wayland host: each frame is an xdg toplevel shown from two wl_shm buffers, decorated by the
// compositor where it offers to (xdg-decoration), else by the host's own title bar and border
// (four subsurfaces around it). Built as the module zk_host_wayland.so (kern.h).
//
// What it does:
//  [x] Frames as xdg toplevels, fixed size or resizable (min/max size), title, app id, close;
//      the own decoration moves, resizes and closes the window and opens the window menu.
//  [x] Two buffers in shared memory, only the changed pixels damaged; buffer scale where it
//      matches the output's, else the compositor scales.
//  [x] Keys through xkbcommon with the client's own key repetition; left and right button, the
//      wheel (notches or continuous motion), the pointer picture from the cursor theme.
//  [x] The keyboard as the compositor gives it (wl_keyboard.enter/leave), requests for it and
//      tokens for started programs (xdg_activation_v1, XDG_ACTIVATION_TOKEN).
//  [x] Input waits in a backlog while the queue is full; nothing is read meanwhile.
// What it cannot:
//  [ ] Place a window: the compositor does (the frame's position is not used); no work area.
//  [ ] Fractional scale, several outputs' scales (the first output's counts), output changes at
//      run time; input methods, the clipboard, the middle button.
#include "platform/host_wayland.h"

#include "platform/cp437.h"
#include "platform/host.h"
#include "platform/kern.h"
#include "platform/meldung.h"
#include "platform/uebersetzung.h"
#include "platform/uhr.h"

#include "xdg-activation-v1-client-protocol.h"
#include "xdg-decoration-unstable-v1-client-protocol.h"
#include "xdg-output-unstable-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

#include <linux/input-event-codes.h>
#include <wayland-client.h>
#include <wayland-cursor.h>
#include <xkbcommon/xkbcommon.h>

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <climits>
#include <cmath>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <poll.h>
#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

// ---- Translations -------------------------------------------------------------------------------

namespace {

constexpr std::uint32_t kDeckend = 0xFF000000;

// One wheel notch in the continuous units of wl_pointer.axis.
constexpr double kEinheitenJeRaste = 10.0;

} // namespace

POINTL WaylandMausPunkt(double x, double y, int pufferSkala, int skala, LONG cy) {
    const double faktor = static_cast<double>(pufferSkala) / skala;
    return {static_cast<LONG>(std::floor(x * faktor)), cy - 1 - static_cast<LONG>(std::floor(y * faktor))};
}

int WaylandRadSchritte(WaylandRad& rad) {
    int schritte = 0;
    if (rad.gezaehlt) {
        schritte = rad.notches;
        rad.bewegung = 0;
    } else {
        schritte = static_cast<int>(std::trunc(rad.bewegung / kEinheitenJeRaste));
        rad.bewegung -= schritte * kEinheitenJeRaste;
    }
    rad.notches = 0;
    rad.gezaehlt = false;
    return -schritte; // the compositor counts toward the user
}

USHORT WaylandUmschalter(bool shift, bool ctrl, bool alt) {
    return static_cast<USHORT>((shift ? KC_SHIFT : 0) | (ctrl ? KC_CTRL : 0) | (alt ? KC_ALT : 0));
}

int WaylandPufferSkala(int skala, int ausgabeSkala) { return skala == ausgabeSkala ? skala : 1; }

namespace {

void Zustellen(Fenstersystem& system, const WaylandEingabe& e) {
    switch (e.art) {
    case WaylandEingabe::Art::Taste:
        if (!e.losgelassen && e.stempel) system.eingabeStempel = e.stempel;
        EingabeTaste(system, e.rahmen, e.vk, e.zeichen, e.losgelassen, e.umschalter);
        break;
    case WaylandEingabe::Art::Fokus: EingabeFokus(system, e.rahmen, e.erhalten); break;
    case WaylandEingabe::Art::Maus:
        if ((e.maus == Mausart::Druecken || e.maus == Mausart::RechtsDruecken) && e.stempel)
            system.eingabeStempel = e.stempel;
        EingabeMaus(system, e.rahmen, e.maus, e.x, e.y);
        break;
    case WaylandEingabe::Art::Rad: EingabeRad(system, e.rahmen, e.schritte); break;
    case WaylandEingabe::Art::Schliessen: EingabeSchliessen(system, e.rahmen); break;
    }
}

} // namespace

void WaylandRueckstau::Liefern(Fenstersystem& system, const WaylandEingabe& eingabe) {
    Nachliefern(system);
    if (anzahl_ == 0 && EingabePlatz(system)) return Zustellen(system, eingabe);
    if (anzahl_ == kKapazitaet) return; // more than a read can bring: not reached
    eingaben_[static_cast<std::size_t>((anfang_ + anzahl_) % kKapazitaet)] = eingabe;
    ++anzahl_;
}

void WaylandRueckstau::Nachliefern(Fenstersystem& system) {
    while (anzahl_ > 0 && EingabePlatz(system)) {
        Zustellen(system, eingaben_[static_cast<std::size_t>(anfang_)]);
        anfang_ = (anfang_ + 1) % kKapazitaet;
        --anzahl_;
    }
}

// ---- The host -----------------------------------------------------------------------------------

namespace {

class WaylandHost;
struct Nativ;

struct Puffer {
    wl_buffer* buffer = nullptr;
    std::uint32_t* pixel = nullptr;
    bool belegt = false; // the compositor holds it
    Schmutz fehlt;       // areas where it lags behind the frame's picture
    Nativ* nativ = nullptr;
};

// One side of the own decoration: a subsurface beside the frame's surface. x, y, breite, hoehe:
// logical pixels from the client area's upper left corner.
struct Dekostueck {
    wl_surface* flaeche = nullptr;
    wl_subsurface* unter = nullptr;
    wl_buffer* buffer = nullptr;
    LONG x = 0, y = 0, breite = 0, hoehe = 0;
};
enum { kDekoOben, kDekoUnten, kDekoLinks, kDekoRechts, kDekoStuecke };

// The own decoration's pictures: the four sides' buffers in one shared memory block.
struct Deko {
    std::array<Dekostueck, kDekoStuecke> stuecke{};
    void* speicher = nullptr;
    std::size_t groesse = 0;
    bool da = false;
};

struct Nativ {
    WaylandHost* host = nullptr;
    HWND rahmen = 0;
    Rahmenbild* bild = nullptr;
    wl_surface* flaeche = nullptr;
    xdg_surface* xdg = nullptr;
    xdg_toplevel* toplevel = nullptr;
    zxdg_toplevel_decoration_v1* serverDeko = nullptr;
    bool eigeneDeko = true; // the compositor draws none: the host does
    Deko deko;
    bool aktiv = false; // the compositor shows it as the active window
    // The last configure, applied when the compositor ends it: the window's size asked for (0: the
    // client's choice) and whether it is active.
    int konfBreite = 0, konfHoehe = 0;
    bool konfAktiv = false;
    std::string titel;         // UTF-8, as given to the compositor
    int breite = 0, hoehe = 0; // buffer pixels
    int pufferSkala = 1;
    void* speicher = nullptr;
    std::size_t speicherGroesse = 0;
    Puffer puffer[2];
    int gezeigt = -1; // the buffer the compositor shows
    bool konfiguriert = false;
    Schmutz ausstehend; // changed areas not yet shown
};

// A request for the keyboard on behalf of a frame: its token comes with the done event.
struct Anfrage {
    WaylandHost* host = nullptr;
    HWND rahmen = 0;
    xdg_activation_token_v1* token = nullptr;
};

// A token for a program to be started, as it came.
struct Token {
    std::string text;
    bool fertig = false;
};

struct Ausgabe {
    wl_output* output = nullptr;
    zxdg_output_v1* xdg = nullptr;
    int skala = 1;
    int modusBreite = 0, modusHoehe = 0;
    int logischBreite = 0, logischHoehe = 0;
    bool gedreht = false;
};

struct Wiederholung {
    bool aktiv = false;
    std::uint32_t taste = 0;
    XkbTaste was;
    std::int64_t faellig = 0;
};

// libwayland and xkbcommon would print their own complaints; the host says in one line what
// went wrong.
void Stumm(const char*, va_list) {}
void XkbStumm(xkb_context*, xkb_log_level, const char*, va_list) {}

class WaylandHost final : public Host {
public:
    ~WaylandHost() override {
        while (!fenster_.empty()) Entfernen(*fenster_.back());
        for (auto& a : anfragen_) xdg_activation_token_v1_destroy(a->token);
        if (aktivierung_) xdg_activation_v1_destroy(aktivierung_);
        if (dekoManager_) zxdg_decoration_manager_v1_destroy(dekoManager_);
        if (wmBasis_) xdg_wm_base_destroy(wmBasis_);
        if (subCompositor_) wl_subcompositor_destroy(subCompositor_);
        if (tastatur_) wl_keyboard_destroy(tastatur_);
        if (zeiger_) wl_pointer_destroy(zeiger_);
        if (zeigerFlaeche_) wl_surface_destroy(zeigerFlaeche_);
        if (zeigerThema_) wl_cursor_theme_destroy(zeigerThema_);
        if (sitz_) wl_seat_destroy(sitz_);
        for (auto& a : ausgaben_) {
            if (a->xdg) zxdg_output_v1_destroy(a->xdg);
            wl_output_destroy(a->output);
        }
        if (xdgAusgaben_) zxdg_output_manager_v1_destroy(xdgAusgaben_);
        if (shm_) wl_shm_destroy(shm_);
        if (compositor_) wl_compositor_destroy(compositor_);
        if (registry_) wl_registry_destroy(registry_);
        if (xkbZustand_) xkb_state_unref(xkbZustand_);
        if (xkbBelegung_) xkb_keymap_unref(xkbBelegung_);
        if (xkb_) xkb_context_unref(xkb_);
        if (anzeige_) {
            wl_display_flush(anzeige_);
            wl_display_disconnect(anzeige_);
        }
    }

    std::string Starten(LONG& cx, LONG& cy, int& standardSkala) override {
        wl_log_set_handler_client(Stumm);
        anzeige_ = wl_display_connect(nullptr);
        if (!anzeige_) return VerbindungsFehler(errno);
        registry_ = wl_display_get_registry(anzeige_);
        wl_registry_add_listener(registry_, &kRegistry, this);
        if (wl_display_roundtrip(anzeige_) < 0)
            return Uebersetzt("the Wayland display closed the connection");
        if (!compositor_ || !shm_)
            return Uebersetzt("the Wayland display offers no windows in shared memory");
        if (xdgAusgaben_)
            for (auto& a : ausgaben_) {
                a->xdg = zxdg_output_manager_v1_get_xdg_output(xdgAusgaben_, a->output);
                zxdg_output_v1_add_listener(a->xdg, &kXdgAusgabe, a.get());
            }
        xkb_ = xkb_context_new(static_cast<xkb_context_flags>(XKB_CONTEXT_NO_DEFAULT_INCLUDES |
                                                              XKB_CONTEXT_NO_ENVIRONMENT_NAMES));
        if (xkb_) xkb_context_set_log_fn(xkb_, XkbStumm);
        if (!wmBasis_) return "the Wayland display cannot show windows: it offers no xdg_wm_base";
        // The token a launcher handed over (xdg-activation's convention): taken for the first
        // window, and not handed on to programs started later.
        if (const char* token = std::getenv("XDG_ACTIVATION_TOKEN")) {
            startToken_ = token;
            unsetenv("XDG_ACTIVATION_TOKEN");
        }
        // The outputs' sizes and scales.
        if (wl_display_roundtrip(anzeige_) < 0)
            return Uebersetzt("the Wayland display closed the connection");

        // The first output tells the screen; a client does not learn where its window will go.
        int logischBreite = 1024, logischHoehe = 768;
        ausgabeSkala_ = 1;
        if (!ausgaben_.empty()) {
            const Ausgabe& a = *ausgaben_.front();
            ausgabeSkala_ = std::max(1, a.skala);
            logischBreite = a.logischBreite > 0 ? a.logischBreite
                                                : (a.gedreht ? a.modusHoehe : a.modusBreite) / ausgabeSkala_;
            logischHoehe = a.logischHoehe > 0 ? a.logischHoehe
                                              : (a.gedreht ? a.modusBreite : a.modusHoehe) / ausgabeSkala_;
        }
        cx = logischBreite * ausgabeSkala_;
        cy = logischHoehe * ausgabeSkala_;
        standardSkala = ausgabeSkala_;
        return {};
    }

    std::string RahmenAktualisieren(Fenstersystem& system, Rahmenbild& bild) override {
        system_ = &system;
        Nativ* n = Suchen(bild.rahmen);
        if (!bild.sichtbar || bild.puffer.breite <= 0 || bild.puffer.hoehe <= 0) {
            // A hidden toplevel is gone; showing it again makes a new one.
            if (n) Entfernen(*n);
            return {};
        }
        const bool neu = !n;
        if (neu) {
            n = Anlegen(bild.rahmen, WaylandPufferSkala(system.skala, ausgabeSkala_));
            if (!n) return Uebersetzt("cannot create the window");
        }
        n->bild = &bild;
        bool dekoNeu = false;
        const std::string titel = Cp437ZuUtf8(bild.titel);
        if (titel != n->titel) {
            xdg_toplevel_set_title(n->toplevel, titel.c_str());
            n->titel = titel;
            dekoNeu = true;
        }
        if (bild.puffer.breite != n->breite || bild.puffer.hoehe != n->hoehe) {
            if (!PufferAnlegen(*n, bild.puffer.breite, bild.puffer.hoehe)) {
                std::string fehler =
                    Einsetzen(Uebersetzt("cannot make the window's buffers: %s"), std::strerror(errno));
                Entfernen(*n);
                return fehler;
            }
            GroesseSetzen(*n);
            dekoNeu = true;
        }
        n->ausstehend.Hinzu({0, 0, n->breite, n->hoehe});
        if (neu) {
            wl_surface_commit(n->flaeche); // the first configure follows
            return {};
        }
        if (dekoNeu && n->konfiguriert) DekoAnpassen(*n);
        if (!Zeigen(*n) && dekoNeu && n->konfiguriert) wl_surface_commit(n->flaeche);
        return {};
    }

    void RahmenEntfernen(Rahmenbild& bild) override {
        if (Nativ* n = Suchen(bild.rahmen)) Entfernen(*n);
    }

    void Darstellen(Rahmenbild& bild) override {
        Nativ* n = Suchen(bild.rahmen);
        if (!n) return;
        n->bild = &bild;
        for (int i = 0; i < bild.schmutz.anzahl; ++i) n->ausstehend.Hinzu(bild.schmutz.flaechen[i]);
        Zeigen(*n);
    }

    void Abholen(Fenstersystem& system) override {
        system_ = &system;
        rueckstau_.Nachliefern(system);
        Wiederholen();
        if (!rueckstau_.Leer()) return;
        const short ereignisse = LesenVorbereiten();
        LesenBeenden(ereignisse == kZurHand ? short{0}
                                            : AnschlussAbwarten(wl_display_get_fd(anzeige_), ereignisse, 0));
    }

    int Anschluss() override { return wl_display_get_fd(anzeige_); }

    // Nothing is read while input waits in the backlog: the compositor holds back the rest.
    short VorDemWarten(Fenstersystem& system) override {
        system_ = &system;
        rueckstau_.Nachliefern(system);
        if (!rueckstau_.Leer() || system.schlangeAnzahl > 0) return kZurHand;
        return LesenVorbereiten();
    }

    void NachDemWarten(Fenstersystem&, short angekommen) override {
        if (lesen_ == Lesen::Nicht) return;
        LesenBeenden(angekommen);
        Wiederholen();
    }

    std::int64_t Termin() override { return wiederholung_.aktiv ? wiederholung_.faellig : -1; }

    // Asks the compositor to give the new frame the keyboard, with a token for the user's input
    // that opened it; the compositor may refuse, and keys then stay where it sends them.
    void AktivierungErbitten(Fenstersystem& system, Rahmenbild& bild, std::uint32_t stempel) override {
        system_ = &system;
        if (!aktivierung_ || !Suchen(bild.rahmen)) return;
        auto a = std::make_unique<Anfrage>();
        a->host = this;
        a->rahmen = bild.rahmen;
        a->token = TokenAnfordern(aktivierung_, stempel);
        xdg_activation_token_v1_add_listener(a->token, &kAnfrage, a.get());
        xdg_activation_token_v1_commit(a->token);
        anfragen_.push_back(std::move(a));
    }

    // A token for a program started now for the user's input (XDG_ACTIVATION_TOKEN), "" where
    // the compositor offers none. Waits for it on a queue of its own: no other event is handled
    // meanwhile.
    std::string AktivierungWeitergeben(Fenstersystem& system, std::uint32_t stempel) override {
        system_ = &system;
        if (!aktivierung_) return {};
        wl_event_queue* schlange = wl_display_create_queue(anzeige_);
        auto* aktivierung = static_cast<xdg_activation_v1*>(wl_proxy_create_wrapper(aktivierung_));
        wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(aktivierung), schlange);
        xdg_activation_token_v1* token = TokenAnfordern(aktivierung, stempel);
        Token antwort;
        xdg_activation_token_v1_add_listener(token, &kToken, &antwort);
        xdg_activation_token_v1_commit(token);
        while (!antwort.fertig)
            if (wl_display_roundtrip_queue(anzeige_, schlange) < 0) VerbindungVerloren();
        xdg_activation_token_v1_destroy(token);
        wl_proxy_wrapper_destroy(aktivierung);
        wl_event_queue_destroy(schlange);
        return antwort.text.empty() ? std::string() : "XDG_ACTIVATION_TOKEN=" + antwort.text;
    }

private:
    // ---- Connection ----

    // The display's name as the user gave it, shortened and with control characters escaped
    // (Gekuerzt): a long or hostile WAYLAND_DISPLAY keeps the message one readable line.
    static std::string VerbindungsFehler(int fehler) {
        const char* name = std::getenv("WAYLAND_DISPLAY");
        if (!name || !*name) name = "wayland-0";
        const char* laufzeit = std::getenv("XDG_RUNTIME_DIR");
        const char* vorlage = Uebersetzt("cannot reach the Wayland display %s: %s");
        if (name[0] != '/' && (!laufzeit || !*laufzeit))
            return Einsetzen(vorlage, Gekuerzt(name).c_str(), Uebersetzt("XDG_RUNTIME_DIR is not set"));
        return Einsetzen(vorlage, Gekuerzt(name).c_str(), std::strerror(fehler));
    }

    // Readies the display to be read and sends what is buffered: the poll() events to wait for,
    // or kZurHand when events read earlier wait in the queue (they come first, without a wait).
    short LesenVorbereiten() {
        if (wl_display_prepare_read(anzeige_) != 0) {
            lesen_ = Lesen::Verteilen;
            return kZurHand;
        }
        lesen_ = Lesen::Vorbereitet;
        if (wl_display_flush(anzeige_) >= 0) return POLLIN;
        if (errno != EAGAIN) {
            wl_display_cancel_read(anzeige_);
            VerbindungVerloren();
        }
        return POLLIN | POLLOUT; // the socket is full: wait until it takes the rest
    }

    // Reads what came (angekommen: the poll() events) and handles it.
    void LesenBeenden(short angekommen) {
        if (lesen_ == Lesen::Vorbereitet) {
            if (angekommen & (POLLIN | POLLERR | POLLHUP)) {
                if (wl_display_read_events(anzeige_) < 0) VerbindungVerloren();
            } else {
                wl_display_cancel_read(anzeige_);
            }
        }
        lesen_ = Lesen::Nicht;
        Verteilen();
    }

    void Verteilen() {
        if (wl_display_dispatch_pending(anzeige_) < 0) VerbindungVerloren();
    }

    // ---- Frames ----

    Nativ* Suchen(HWND rahmen) {
        for (auto& n : fenster_)
            if (n->rahmen == rahmen) return n.get();
        return nullptr;
    }

    Nativ* SuchenFlaeche(wl_surface* flaeche) {
        if (!flaeche) return nullptr;
        for (auto& n : fenster_)
            if (n->flaeche == flaeche) return n.get();
        return nullptr;
    }

    Nativ* Anlegen(HWND rahmen, int pufferSkala) {
        auto n = std::make_unique<Nativ>();
        n->host = this;
        n->rahmen = rahmen;
        n->pufferSkala = pufferSkala;
        n->flaeche = wl_compositor_create_surface(compositor_);
        if (!n->flaeche) return nullptr;
        if (compositorVersion_ >= 3) wl_surface_set_buffer_scale(n->flaeche, pufferSkala);
        n->xdg = xdg_wm_base_get_xdg_surface(wmBasis_, n->flaeche);
        xdg_surface_add_listener(n->xdg, &kXdgFlaeche, n.get());
        n->toplevel = xdg_surface_get_toplevel(n->xdg);
        xdg_toplevel_add_listener(n->toplevel, &kToplevel, n.get());
        xdg_toplevel_set_app_id(n->toplevel, PlatformAnwendungsnameLesen()); // ties it to the desktop entry
        // The compositor's own title bar where it offers one; its answer comes with the first
        // configure, and until then the window counts on its own.
        n->eigeneDeko = true;
        if (dekoManager_) {
            n->serverDeko = zxdg_decoration_manager_v1_get_toplevel_decoration(dekoManager_, n->toplevel);
            zxdg_toplevel_decoration_v1_add_listener(n->serverDeko, &kServerDeko, n.get());
            zxdg_toplevel_decoration_v1_set_mode(n->serverDeko, ZXDG_TOPLEVEL_DECORATION_V1_MODE_SERVER_SIDE);
        }
        fenster_.push_back(std::move(n));
        return fenster_.back().get();
    }

    void Entfernen(Nativ& n) {
        PufferFreigeben(n);
        DekoEntfernen(n);
        if (n.serverDeko) zxdg_toplevel_decoration_v1_destroy(n.serverDeko);
        xdg_toplevel_destroy(n.toplevel); // the roles go before their surface
        xdg_surface_destroy(n.xdg);
        wl_surface_destroy(n.flaeche);
        if (zeigerUeber_ == &n) zeigerUeber_ = nullptr;
        if (zeigerDeko_ == &n) zeigerDeko_ = nullptr;
        if (tastaturBei_ == &n) tastaturBei_ = nullptr;
        std::erase_if(fenster_, [&](const auto& f) { return f.get() == &n; });
    }

    // Logical pixels of the program in the compositor's units for the frame.
    int Einheiten(const Nativ& n, LONG logisch) const {
        return static_cast<int>(logisch) * (system_ ? system_->skala : 1) / n.pufferSkala;
    }
    // The decoration's width and height around the client area, in the compositor's units.
    int DekoBreite(const Nativ& n) const { return n.eigeneDeko ? Einheiten(n, 2 * RAHMEN_RAND) : 0; }
    int DekoHoehe(const Nativ& n) const {
        return n.eigeneDeko ? Einheiten(n, 2 * RAHMEN_RAND + RAHMEN_TITEL) : 0;
    }

    // The frame's size in the compositor's units, decoration included: fixed (the least and the
    // most it may take are its size), or for a frame the user may resize, its smallest and no
    // largest. Applied with the next commit.
    void GroesseSetzen(Nativ& n) {
        const int breite = n.breite / n.pufferSkala + DekoBreite(n),
                  hoehe = n.hoehe / n.pufferSkala + DekoHoehe(n);
        if (n.bild && n.bild->veraenderbar && system_) {
            xdg_toplevel_set_min_size(n.toplevel, Einheiten(n, n.bild->minCx) + DekoBreite(n),
                                      Einheiten(n, n.bild->minCy) + DekoHoehe(n));
            xdg_toplevel_set_max_size(n.toplevel, 0, 0);
        } else {
            xdg_toplevel_set_min_size(n.toplevel, breite, hoehe);
            xdg_toplevel_set_max_size(n.toplevel, breite, hoehe);
        }
    }

    // ---- The own decoration ----

    // Sets the window's geometry and, where the host decorates, paints the four sides for the
    // frame's size, title and state. Applied with the frame surface's next commit.
    void DekoAnpassen(Nativ& n) {
        if (!n.eigeneDeko || !system_ || n.breite < system_->skala || n.hoehe < system_->skala) {
            DekoEntfernen(n);
            if (n.breite > 0)
                xdg_surface_set_window_geometry(n.xdg, 0, 0, n.breite / n.pufferSkala,
                                                n.hoehe / n.pufferSkala);
            return;
        }
        const int s = system_->skala;
        const LONG cx = n.breite / s, cy = n.hoehe / s, r = RAHMEN_RAND, t = RAHMEN_TITEL, w = cx + 2 * r;
        Bildpuffer bild;
        WaylandDekoMalen(bild, system_->schrift, s, w, n.bild ? n.bild->titel : std::string(), n.aktiv);
        // The sides keep their surfaces; their pictures are made anew.
        Deko alt = n.deko;
        auto& st = n.deko.stuecke;
        st[kDekoOben] = {nullptr, nullptr, nullptr, -r, -r - t, w, r + t};
        st[kDekoUnten] = {nullptr, nullptr, nullptr, -r, cy, w, r};
        st[kDekoLinks] = {nullptr, nullptr, nullptr, -r, 0, r, cy};
        st[kDekoRechts] = {nullptr, nullptr, nullptr, cx, 0, r, cy};
        n.deko.speicher = nullptr;
        n.deko.da = false;
        for (int i = 0; i < kDekoStuecke; ++i) {
            st[i].flaeche = alt.stuecke[i].flaeche;
            st[i].unter = alt.stuecke[i].unter;
        }
        std::size_t groesse = 0;
        for (const Dekostueck& d : st)
            groesse += static_cast<std::size_t>(d.breite) * s * static_cast<std::size_t>(d.hoehe) * s * 4;
        const int fd = groesse > 0 && groesse <= INT32_MAX ? memfd_create("zonaklok-deko", MFD_CLOEXEC) : -1;
        void* speicher = MAP_FAILED;
        if (fd >= 0 && ftruncate(fd, static_cast<off_t>(groesse)) == 0)
            speicher = mmap(nullptr, groesse, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        if (speicher == MAP_FAILED) {
            if (fd >= 0) close(fd);
            DekoAltFreigeben(alt);
            return; // the window goes on undecorated
        }
        wl_shm_pool* pool = wl_shm_create_pool(shm_, fd, static_cast<int32_t>(groesse));
        close(fd);
        std::size_t versatz = 0;
        const int zeileMitte = static_cast<int>((r + t) * s) - 1; // the last title row: the sides
        for (int i = 0; i < kDekoStuecke; ++i) {
            Dekostueck& d = st[i];
            const int pb = static_cast<int>(d.breite * s), ph = static_cast<int>(d.hoehe * s);
            auto* pixel = reinterpret_cast<std::uint32_t*>(static_cast<char*>(speicher) + versatz);
            const int spalte = i == kDekoRechts ? bild.breite - pb : 0;
            for (int y = 0; y < ph; ++y) {
                const int quelle = i == kDekoOben ? y : i == kDekoUnten ? zeileMitte + 1 + y : zeileMitte;
                for (int x = 0; x < pb; ++x) pixel[y * pb + x] = bild.At(spalte + x, quelle) | kDeckend;
            }
            d.buffer = wl_shm_pool_create_buffer(pool, static_cast<int32_t>(versatz), pb, ph, pb * 4,
                                                 WL_SHM_FORMAT_XRGB8888);
            versatz += static_cast<std::size_t>(pb) * ph * 4;
            if (!d.flaeche) {
                d.flaeche = wl_compositor_create_surface(compositor_);
                d.unter = wl_subcompositor_get_subsurface(subCompositor_, d.flaeche, n.flaeche);
            }
            if (compositorVersion_ >= 3) wl_surface_set_buffer_scale(d.flaeche, n.pufferSkala);
            wl_subsurface_set_position(d.unter, Einheiten(n, d.x), Einheiten(n, d.y));
            wl_surface_attach(d.flaeche, d.buffer, 0, 0);
            wl_surface_damage(d.flaeche, 0, 0, INT32_MAX, INT32_MAX);
            wl_surface_commit(d.flaeche); // shown with the frame surface's next commit
        }
        wl_shm_pool_destroy(pool);
        n.deko.speicher = speicher;
        n.deko.groesse = groesse;
        n.deko.da = true;
        xdg_surface_set_window_geometry(n.xdg, -Einheiten(n, r), -Einheiten(n, r + t), Einheiten(n, w),
                                        Einheiten(n, cy + 2 * r + t));
        // The pictures shown so far are replaced at that commit: the compositor keeps what it
        // shows until then.
        DekoAltFreigeben(alt);
    }

    static void DekoAltFreigeben(Deko& alt) {
        for (Dekostueck& d : alt.stuecke)
            if (d.buffer) wl_buffer_destroy(d.buffer);
        if (alt.speicher) munmap(alt.speicher, alt.groesse);
    }

    void DekoEntfernen(Nativ& n) {
        for (Dekostueck& d : n.deko.stuecke) {
            if (d.unter) wl_subsurface_destroy(d.unter);
            if (d.flaeche) wl_surface_destroy(d.flaeche);
        }
        DekoAltFreigeben(n.deko);
        n.deko = {};
        if (zeigerDeko_ == &n) zeigerDeko_ = nullptr;
    }

    // The decoration side and the frame a surface belongs to.
    Nativ* SuchenDeko(wl_surface* flaeche, int& stueck) {
        for (auto& n : fenster_)
            for (int i = 0; i < kDekoStuecke; ++i)
                if (flaeche && n->deko.stuecke[i].flaeche == flaeche) {
                    stueck = i;
                    return n.get();
                }
        return nullptr;
    }

    bool PufferAnlegen(Nativ& n, int breite, int hoehe) {
        PufferFreigeben(n);
        const std::size_t groesse = static_cast<std::size_t>(breite) * hoehe * 4;
        if (2 * groesse > INT32_MAX) {
            errno = EFBIG;
            return false;
        }
        const int fd = memfd_create("zonaklok-fenster", MFD_CLOEXEC);
        if (fd < 0) return false;
        void* speicher = MAP_FAILED;
        if (ftruncate(fd, static_cast<off_t>(2 * groesse)) == 0)
            speicher = mmap(nullptr, 2 * groesse, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        if (speicher == MAP_FAILED) {
            const int fehler = errno;
            close(fd);
            errno = fehler;
            return false;
        }
        wl_shm_pool* pool = wl_shm_create_pool(shm_, fd, static_cast<int32_t>(2 * groesse));
        for (int i = 0; i < 2; ++i) {
            Puffer& p = n.puffer[i];
            p = {};
            p.buffer = wl_shm_pool_create_buffer(pool, static_cast<int32_t>(i * groesse), breite, hoehe,
                                                 breite * 4, WL_SHM_FORMAT_XRGB8888);
            wl_buffer_add_listener(p.buffer, &kPuffer, &p);
            p.pixel = reinterpret_cast<std::uint32_t*>(static_cast<char*>(speicher) + i * groesse);
            p.nativ = &n;
            p.fehlt.Hinzu({0, 0, breite, hoehe});
        }
        wl_shm_pool_destroy(pool);
        close(fd);
        n.speicher = speicher;
        n.speicherGroesse = 2 * groesse;
        n.breite = breite;
        n.hoehe = hoehe;
        n.gezeigt = -1;
        return true;
    }

    static void PufferFreigeben(Nativ& n) {
        for (Puffer& p : n.puffer) {
            if (p.buffer) wl_buffer_destroy(p.buffer);
            p = {};
        }
        if (n.speicher) munmap(n.speicher, n.speicherGroesse);
        n.speicher = nullptr;
        n.breite = n.hoehe = 0;
        n.gezeigt = -1;
    }

    // The unused byte is set: a compositor may copy it into a picture that has alpha there
    // (screenshots would be transparent).
    static void Kopieren(const Bildpuffer& quelle, Puffer& p, Flaeche f) {
        for (int zeile = f.y0; zeile < f.y1; ++zeile) {
            const std::size_t anfang = static_cast<std::size_t>(zeile) * quelle.breite;
            for (int x = f.x0; x < f.x1; ++x) p.pixel[anfang + x] = quelle.pixel[anfang + x] | kDeckend;
        }
    }

    // Shows what changed through a buffer the compositor does not hold: no round trip, only the
    // changed pixels damaged. With both buffers held, the release of one shows it. True if the
    // surface was committed.
    bool Zeigen(Nativ& n) {
        if (!n.konfiguriert || n.ausstehend.anzahl == 0 || !n.bild || n.breite == 0) return false;
        const Bildpuffer& quelle = n.bild->puffer;
        if (quelle.breite != n.breite || quelle.hoehe != n.hoehe) return false;
        int frei = -1;
        for (int i : {n.gezeigt == 0 ? 1 : 0, n.gezeigt == 0 ? 0 : 1})
            if (frei < 0 && !n.puffer[i].belegt) frei = i;
        if (frei < 0) return false;
        Puffer& p = n.puffer[frei];
        const Flaeche alles{0, 0, n.breite, n.hoehe};
        // What differs from the picture on the screen, measured before the buffer is written.
        Flaeche schaden[kSchmutzKapazitaet];
        int anzahl = 0;
        const std::uint32_t* gezeigt = n.gezeigt >= 0 ? n.puffer[n.gezeigt].pixel : nullptr;
        for (int i = 0; i < n.ausstehend.anzahl; ++i) {
            const Flaeche f = Schnitt(n.ausstehend.flaechen[i], alles);
            const Flaeche g = gezeigt ? Geaendert(quelle, gezeigt, n.breite, f) : f;
            if (!g.Leer()) schaden[anzahl++] = g;
        }
        if (anzahl == 0) {
            // Painted over with the same pixels: nothing to show.
            for (int i = 0; i < 2; ++i)
                if (i != n.gezeigt)
                    for (int k = 0; k < n.ausstehend.anzahl; ++k)
                        n.puffer[i].fehlt.Hinzu(n.ausstehend.flaechen[k]);
            n.ausstehend.anzahl = 0;
            return false;
        }
        for (int i = 0; i < p.fehlt.anzahl; ++i) Kopieren(quelle, p, Schnitt(p.fehlt.flaechen[i], alles));
        for (int i = 0; i < n.ausstehend.anzahl; ++i)
            Kopieren(quelle, p, Schnitt(n.ausstehend.flaechen[i], alles));
        p.fehlt.anzahl = 0;
        Puffer& andere = n.puffer[1 - frei];
        for (int i = 0; i < n.ausstehend.anzahl; ++i) andere.fehlt.Hinzu(n.ausstehend.flaechen[i]);
        n.ausstehend.anzahl = 0;

        wl_surface_attach(n.flaeche, p.buffer, 0, 0);
        for (int i = 0; i < anzahl; ++i) {
            const Flaeche& f = schaden[i];
            if (compositorVersion_ >= 4) {
                wl_surface_damage_buffer(n.flaeche, f.x0, f.y0, f.x1 - f.x0, f.y1 - f.y0);
            } else {
                const int s = n.pufferSkala;
                wl_surface_damage(n.flaeche, f.x0 / s, f.y0 / s, (f.x1 + s - 1) / s - f.x0 / s,
                                  (f.y1 + s - 1) / s - f.y0 / s);
            }
        }
        wl_surface_commit(n.flaeche);
        p.belegt = true;
        n.gezeigt = frei;
        return true;
    }

    static void ToplevelKonfigurieren(void* daten, xdg_toplevel*, int32_t breite, int32_t hoehe,
                                      wl_array* zustaende) {
        Nativ& n = *static_cast<Nativ*>(daten);
        n.konfBreite = breite;
        n.konfHoehe = hoehe;
        n.konfAktiv = false;
        const auto* z = static_cast<const std::uint32_t*>(zustaende->data);
        for (std::size_t i = 0; i < zustaende->size / sizeof *z; ++i)
            if (z[i] == XDG_TOPLEVEL_STATE_ACTIVATED) n.konfAktiv = true;
    }

    // The end of a configure: acknowledged, a size the user dragged taken, the decoration brought
    // up to date, and the frame shown.
    static void Konfigurieren(void* daten, xdg_surface* xdg, std::uint32_t serial) {
        Nativ* nativ = static_cast<Nativ*>(daten);
        WaylandHost* host = nativ->host;
        xdg_surface_ack_configure(xdg, serial);
        // A frame the user may resize takes the size the compositor asks for (the user dragged its
        // edge); any other keeps the size the program gave.
        const int breite = nativ->konfBreite - host->DekoBreite(*nativ),
                  hoehe = nativ->konfHoehe - host->DekoHoehe(*nativ);
        if (nativ->bild && nativ->bild->veraenderbar && host->system_ && breite > 0 && hoehe > 0) {
            Fenstersystem& system = *host->system_;
            const HWND rahmen = nativ->rahmen;
            const Rahmenbild& bild = *nativ->bild;
            const LONG cx = breite * nativ->pufferSkala / system.skala,
                       cy = hoehe * nativ->pufferSkala / system.skala;
            if (cx != bild.cx || cy != bild.cy) {
                EingabeUmgestellt(system, rahmen, bild.x, bild.y, cx, cy);
                nativ = host->Suchen(rahmen); // new buffers failing remove the window
                if (!nativ) return;
            }
        }
        Nativ& n = *nativ;
        const bool neu = !n.konfiguriert || n.aktiv != n.konfAktiv ||
                         n.deko.da != n.eigeneDeko; // first shown, (in)active, decorated otherwise
        n.aktiv = n.konfAktiv;
        if (!n.konfiguriert) {
            n.konfiguriert = true;
            n.ausstehend.Hinzu({0, 0, n.breite, n.hoehe});
        }
        if (neu) host->DekoAnpassen(n);
        if (!host->Zeigen(n)) wl_surface_commit(n.flaeche);
        if (!host->startToken_.empty() && host->aktivierung_) {
            xdg_activation_v1_activate(host->aktivierung_, host->startToken_.c_str(), n.flaeche);
            host->startToken_.clear();
        }
    }

    // ---- Activation ----

    // A token for the last user input (stempel: its serial) on the frame that has the keyboard.
    xdg_activation_token_v1* TokenAnfordern(xdg_activation_v1* aktivierung, std::uint32_t stempel) {
        xdg_activation_token_v1* token = xdg_activation_v1_get_activation_token(aktivierung);
        if (stempel != 0 && sitz_) xdg_activation_token_v1_set_serial(token, stempel, sitz_);
        if (tastaturBei_) xdg_activation_token_v1_set_surface(token, tastaturBei_->flaeche);
        xdg_activation_token_v1_set_app_id(token, PlatformAnwendungsnameLesen());
        return token;
    }

    // The token for the frame came: it asks for the keyboard with it, if it is still there.
    static void AnfrageFertig(void* daten, xdg_activation_token_v1* token, const char* text) {
        auto& a = *static_cast<Anfrage*>(daten);
        WaylandHost& h = *a.host;
        if (Nativ* n = h.Suchen(a.rahmen); n && text)
            xdg_activation_v1_activate(h.aktivierung_, text, n->flaeche);
        xdg_activation_token_v1_destroy(token);
        std::erase_if(h.anfragen_, [&](const auto& e) { return e.get() == &a; });
    }

    static void TokenFertig(void* daten, xdg_activation_token_v1*, const char* text) {
        auto& antwort = *static_cast<Token*>(daten);
        antwort.text = text ? text : "";
        antwort.fertig = true;
    }

    static void ToplevelSchliessen(void* daten, xdg_toplevel*) {
        Nativ& n = *static_cast<Nativ*>(daten);
        if (n.host->system_) {
            WaylandEingabe e;
            e.art = WaylandEingabe::Art::Schliessen;
            e.rahmen = n.rahmen;
            n.host->rueckstau_.Liefern(*n.host->system_, e);
        }
    }
    static void ToplevelGrenzen(void*, xdg_toplevel*, int32_t, int32_t) {}
    static void ToplevelFaehigkeiten(void*, xdg_toplevel*, wl_array*) {}

    // The compositor's answer to the decoration asked for: its own title bar, or the host's.
    static void ServerDeko(void* daten, zxdg_toplevel_decoration_v1*, std::uint32_t modus) {
        Nativ& n = *static_cast<Nativ*>(daten);
        n.eigeneDeko = modus != ZXDG_TOPLEVEL_DECORATION_V1_MODE_SERVER_SIDE;
        n.host->GroesseSetzen(n); // the configure that follows applies it
    }

    static void Ping(void*, xdg_wm_base* basis, std::uint32_t serial) { xdg_wm_base_pong(basis, serial); }

    static void Freigegeben(void* daten, wl_buffer*) {
        Puffer& p = *static_cast<Puffer*>(daten);
        p.belegt = false;
        if (p.nativ->ausstehend.anzahl > 0) p.nativ->host->Zeigen(*p.nativ);
    }

    // ---- Globals ----

    static void Global(void* daten, wl_registry* registry, std::uint32_t name, const char* schnittstelle,
                       std::uint32_t version) {
        auto& h = *static_cast<WaylandHost*>(daten);
        const auto binden = [&](const wl_interface* i, std::uint32_t hoechstens) {
            return wl_registry_bind(registry, name, i, std::min(version, hoechstens));
        };
        if (std::strcmp(schnittstelle, wl_compositor_interface.name) == 0 && !h.compositor_) {
            h.compositorVersion_ = static_cast<int>(std::min<std::uint32_t>(version, 4));
            h.compositor_ = static_cast<wl_compositor*>(binden(&wl_compositor_interface, 4));
        } else if (std::strcmp(schnittstelle, wl_shm_interface.name) == 0 && !h.shm_) {
            h.shm_ = static_cast<wl_shm*>(binden(&wl_shm_interface, 1));
        } else if (std::strcmp(schnittstelle, wl_seat_interface.name) == 0 && !h.sitz_) {
            h.sitzVersion_ = static_cast<int>(std::min<std::uint32_t>(version, 7));
            h.sitz_ = static_cast<wl_seat*>(binden(&wl_seat_interface, 7));
            wl_seat_add_listener(h.sitz_, &kSitz, &h);
        } else if (std::strcmp(schnittstelle, wl_output_interface.name) == 0) {
            auto a = std::make_unique<Ausgabe>();
            a->output = static_cast<wl_output*>(binden(&wl_output_interface, 2));
            wl_output_add_listener(a->output, &kAusgabe, a.get());
            h.ausgaben_.push_back(std::move(a));
        } else if (std::strcmp(schnittstelle, zxdg_output_manager_v1_interface.name) == 0 &&
                   !h.xdgAusgaben_) {
            h.xdgAusgaben_ =
                static_cast<zxdg_output_manager_v1*>(binden(&zxdg_output_manager_v1_interface, 2));
        } else if (std::strcmp(schnittstelle, xdg_wm_base_interface.name) == 0 && !h.wmBasis_) {
            h.wmBasis_ = static_cast<xdg_wm_base*>(binden(&xdg_wm_base_interface, 5));
            xdg_wm_base_add_listener(h.wmBasis_, &kWmBasis, &h);
        } else if (std::strcmp(schnittstelle, wl_subcompositor_interface.name) == 0 && !h.subCompositor_) {
            h.subCompositor_ = static_cast<wl_subcompositor*>(binden(&wl_subcompositor_interface, 1));
        } else if (std::strcmp(schnittstelle, xdg_activation_v1_interface.name) == 0 && !h.aktivierung_) {
            h.aktivierung_ = static_cast<xdg_activation_v1*>(binden(&xdg_activation_v1_interface, 1));
        } else if (std::strcmp(schnittstelle, zxdg_decoration_manager_v1_interface.name) == 0 &&
                   !h.dekoManager_) {
            h.dekoManager_ =
                static_cast<zxdg_decoration_manager_v1*>(binden(&zxdg_decoration_manager_v1_interface, 1));
        }
    }
    static void GlobalWeg(void*, wl_registry*, std::uint32_t) {}

    static void AusgabeGeometrie(void* daten, wl_output*, int32_t, int32_t, int32_t, int32_t, int32_t,
                                 const char*, const char*, int32_t drehung) {
        auto& a = *static_cast<Ausgabe*>(daten);
        a.gedreht = drehung == WL_OUTPUT_TRANSFORM_90 || drehung == WL_OUTPUT_TRANSFORM_270 ||
                    drehung == WL_OUTPUT_TRANSFORM_FLIPPED_90 || drehung == WL_OUTPUT_TRANSFORM_FLIPPED_270;
    }
    static void AusgabeModus(void* daten, wl_output*, std::uint32_t flags, int32_t breite, int32_t hoehe,
                             int32_t) {
        auto& a = *static_cast<Ausgabe*>(daten);
        if (!(flags & WL_OUTPUT_MODE_CURRENT)) return;
        a.modusBreite = breite;
        a.modusHoehe = hoehe;
    }
    static void AusgabeSkala(void* daten, wl_output*, int32_t skala) {
        static_cast<Ausgabe*>(daten)->skala = skala;
    }
    static void AusgabeFertig(void*, wl_output*) {}
    static void AusgabeName(void*, wl_output*, const char*) {}

    static void XdgPosition(void*, zxdg_output_v1*, int32_t, int32_t) {}
    static void XdgGroesse(void* daten, zxdg_output_v1*, int32_t breite, int32_t hoehe) {
        auto& a = *static_cast<Ausgabe*>(daten);
        a.logischBreite = breite;
        a.logischHoehe = hoehe;
    }
    static void XdgFertig(void*, zxdg_output_v1*) {}
    static void XdgName(void*, zxdg_output_v1*, const char*) {}

    // ---- Seat ----

    static void Faehigkeiten(void* daten, wl_seat* sitz, std::uint32_t faehig) {
        auto& h = *static_cast<WaylandHost*>(daten);
        const bool zeiger = faehig & WL_SEAT_CAPABILITY_POINTER,
                   tastatur = faehig & WL_SEAT_CAPABILITY_KEYBOARD;
        if (zeiger && !h.zeiger_) {
            h.zeiger_ = wl_seat_get_pointer(sitz);
            wl_pointer_add_listener(h.zeiger_, &kZeiger, &h);
        } else if (!zeiger && h.zeiger_) {
            wl_pointer_destroy(h.zeiger_);
            h.zeiger_ = nullptr;
            h.zeigerUeber_ = nullptr;
        }
        if (tastatur && !h.tastatur_) {
            h.tastatur_ = wl_seat_get_keyboard(sitz);
            wl_keyboard_add_listener(h.tastatur_, &kTastatur, &h);
        } else if (!tastatur && h.tastatur_) {
            wl_keyboard_destroy(h.tastatur_);
            h.tastatur_ = nullptr;
            h.wiederholung_.aktiv = false;
        }
    }
    static void SitzName(void*, wl_seat*, const char*) {}

    void Liefern(const WaylandEingabe& e) {
        if (system_) rueckstau_.Liefern(*system_, e);
    }

    // ---- Keyboard ----

    static void Belegung(void* daten, wl_keyboard*, std::uint32_t format, int32_t fd, std::uint32_t groesse) {
        auto& h = *static_cast<WaylandHost*>(daten);
        void* text = MAP_FAILED;
        if (format == WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1 && h.xkb_ && groesse > 0)
            text = mmap(nullptr, groesse, PROT_READ, MAP_PRIVATE, fd, 0);
        close(fd);
        if (text == MAP_FAILED) return;
        xkb_keymap* belegung = xkb_keymap_new_from_buffer(
            h.xkb_, static_cast<const char*>(text), strnlen(static_cast<const char*>(text), groesse),
            XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS);
        munmap(text, groesse);
        xkb_state* zustand = belegung ? xkb_state_new(belegung) : nullptr;
        if (!zustand) {
            if (belegung) xkb_keymap_unref(belegung);
            return;
        }
        if (h.xkbZustand_) xkb_state_unref(h.xkbZustand_);
        if (h.xkbBelegung_) xkb_keymap_unref(h.xkbBelegung_);
        h.xkbBelegung_ = belegung;
        h.xkbZustand_ = zustand;
    }

    // The keyboard comes to a frame's surface and stays there until it leaves: keys go to that
    // frame, and the core's focus follows.
    static void TastaturBetreten(void* daten, wl_keyboard*, std::uint32_t, wl_surface* flaeche, wl_array*) {
        auto& h = *static_cast<WaylandHost*>(daten);
        h.wiederholung_.aktiv = false;
        h.tastaturBei_ = h.SuchenFlaeche(flaeche);
        if (h.tastaturBei_) h.FokusMelden(*h.tastaturBei_, true);
    }
    static void TastaturVerlassen(void* daten, wl_keyboard*, std::uint32_t, wl_surface* flaeche) {
        auto& h = *static_cast<WaylandHost*>(daten);
        h.wiederholung_.aktiv = false;
        if (Nativ* n = h.SuchenFlaeche(flaeche)) h.FokusMelden(*n, false);
        h.tastaturBei_ = nullptr;
    }
    void FokusMelden(const Nativ& n, bool erhalten) {
        WaylandEingabe e;
        e.art = WaylandEingabe::Art::Fokus;
        e.rahmen = n.rahmen;
        e.erhalten = erhalten;
        Liefern(e);
    }

    static void Taste(void* daten, wl_keyboard*, std::uint32_t serial, std::uint32_t, std::uint32_t taste,
                      std::uint32_t zustand) {
        auto& h = *static_cast<WaylandHost*>(daten);
        if (!h.xkbZustand_) return;
        const bool gedrueckt = zustand == WL_KEYBOARD_KEY_STATE_PRESSED;
        if (!gedrueckt && h.wiederholung_.taste == taste) h.wiederholung_.aktiv = false;
        const xkb_keycode_t code = taste + 8; // evdev to xkb
        // The keysym's own character: with Ctrl held that is the letter, not a control code.
        const xkb_keysym_t keysym = xkb_state_key_get_one_sym(h.xkbZustand_, code);
        const XkbTaste t = XkbTasteUebersetzen(keysym, xkb_keysym_to_utf32(keysym));
        if (t.vk == 0 && t.zeichen == 0) return;
        WaylandEingabe e;
        e.rahmen = h.tastaturBei_ ? h.tastaturBei_->rahmen : 0;
        e.vk = t.vk;
        e.zeichen = t.zeichen;
        e.losgelassen = !gedrueckt;
        e.umschalter = h.Umschalter();
        e.stempel = serial;
        h.Liefern(e);
        if (gedrueckt && h.wiederholRate_ > 0 && xkb_keymap_key_repeats(h.xkbBelegung_, code))
            h.wiederholung_ = {true, taste, t, UhrMonotonMs() + h.wiederholVerzug_};
    }

    // KC_SHIFT, KC_CTRL and KC_ALT for the keys held now.
    USHORT Umschalter() const {
        return WaylandUmschalter(
            xkb_state_mod_name_is_active(xkbZustand_, XKB_MOD_NAME_SHIFT, XKB_STATE_MODS_EFFECTIVE) > 0,
            xkb_state_mod_name_is_active(xkbZustand_, XKB_MOD_NAME_CTRL, XKB_STATE_MODS_EFFECTIVE) > 0,
            xkb_state_mod_name_is_active(xkbZustand_, XKB_MOD_NAME_ALT, XKB_STATE_MODS_EFFECTIVE) > 0);
    }

    static void UmschalterGeaendert(void* daten, wl_keyboard*, std::uint32_t, std::uint32_t gedrueckt,
                                    std::uint32_t eingerastet, std::uint32_t fest, std::uint32_t gruppe) {
        auto& h = *static_cast<WaylandHost*>(daten);
        if (h.xkbZustand_) xkb_state_update_mask(h.xkbZustand_, gedrueckt, eingerastet, fest, 0, 0, gruppe);
    }

    static void Wiederholrate(void* daten, wl_keyboard*, int32_t rate, int32_t verzug) {
        auto& h = *static_cast<WaylandHost*>(daten);
        h.wiederholRate_ = rate;
        h.wiederholVerzug_ = verzug;
    }

    // A held key repeats: the compositor leaves that to the client.
    void Wiederholen() {
        if (!wiederholung_.aktiv || wiederholRate_ <= 0) return;
        const std::int64_t jetzt = UhrMonotonMs();
        if (jetzt < wiederholung_.faellig) return;
        WaylandEingabe e;
        e.rahmen = tastaturBei_ ? tastaturBei_->rahmen : 0;
        e.vk = wiederholung_.was.vk;
        e.zeichen = wiederholung_.was.zeichen;
        e.umschalter = Umschalter();
        Liefern(e);
        wiederholung_.faellig += std::max(1, 1000 / wiederholRate_);
        if (wiederholung_.faellig <= jetzt)
            wiederholung_.faellig = jetzt + std::max(1, 1000 / wiederholRate_);
    }

    // ---- Pointer ----

    static void ZeigerBetreten(void* daten, wl_pointer* zeiger, std::uint32_t serial, wl_surface* flaeche,
                               wl_fixed_t x, wl_fixed_t y) {
        auto& h = *static_cast<WaylandHost*>(daten);
        h.zeigerUeber_ = h.SuchenFlaeche(flaeche);
        h.zeigerDeko_ = h.zeigerUeber_ ? nullptr : h.SuchenDeko(flaeche, h.zeigerStueck_);
        h.dekoGedrueckt_ = false;
        if (!h.zeigerUeber_ && !h.zeigerDeko_) return;
        h.ZeigerbildSetzen(zeiger, serial);
        h.zeigerX_ = wl_fixed_to_double(x);
        h.zeigerY_ = wl_fixed_to_double(y);
        h.bewegt_ = true;
    }

    static void ZeigerVerlassen(void* daten, wl_pointer*, std::uint32_t, wl_surface*) {
        auto& h = *static_cast<WaylandHost*>(daten);
        h.zeigerUeber_ = h.zeigerDeko_ = nullptr;
        h.bewegt_ = false;
        h.rad_ = {};
    }

    static void ZeigerBewegt(void* daten, wl_pointer*, std::uint32_t, wl_fixed_t x, wl_fixed_t y) {
        auto& h = *static_cast<WaylandHost*>(daten);
        h.zeigerX_ = wl_fixed_to_double(x);
        h.zeigerY_ = wl_fixed_to_double(y);
        h.bewegt_ = true;
        if (h.sitzVersion_ < 5) h.ZeigerRahmen(); // no frame events before version 5
    }

    static void Knopf(void* daten, wl_pointer*, std::uint32_t serial, std::uint32_t, std::uint32_t knopf,
                      std::uint32_t zustand) {
        auto& h = *static_cast<WaylandHost*>(daten);
        if (knopf != BTN_LEFT && knopf != BTN_RIGHT) return;
        const bool gedrueckt = zustand == WL_POINTER_BUTTON_STATE_PRESSED;
        if (h.zeigerDeko_) return h.DekoKnopf(knopf == BTN_LEFT, gedrueckt, serial);
        if (!h.zeigerUeber_) return;
        h.ZeigerRahmen(); // a motion first, in order
        if (knopf == BTN_LEFT)
            h.Maus(gedrueckt ? Mausart::Druecken : Mausart::Loslassen, serial);
        else
            h.Maus(gedrueckt ? Mausart::RechtsDruecken : Mausart::RechtsLoslassen, serial);
    }

    static void Achse(void* daten, wl_pointer*, std::uint32_t, std::uint32_t achse, wl_fixed_t wert) {
        auto& h = *static_cast<WaylandHost*>(daten);
        if (achse != WL_POINTER_AXIS_VERTICAL_SCROLL) return;
        h.rad_.bewegung += wl_fixed_to_double(wert);
        if (h.sitzVersion_ < 5) h.ZeigerRahmen();
    }

    static void AchseRasten(void* daten, wl_pointer*, std::uint32_t achse, int32_t rasten) {
        auto& h = *static_cast<WaylandHost*>(daten);
        if (achse != WL_POINTER_AXIS_VERTICAL_SCROLL) return;
        h.rad_.notches += rasten;
        h.rad_.gezaehlt = true;
    }

    static void ZeigerFrame(void* daten, wl_pointer*) { static_cast<WaylandHost*>(daten)->ZeigerRahmen(); }
    static void AchsenQuelle(void*, wl_pointer*, std::uint32_t) {}
    static void AchseHalt(void* daten, wl_pointer*, std::uint32_t, std::uint32_t achse) {
        if (achse == WL_POINTER_AXIS_VERTICAL_SCROLL) static_cast<WaylandHost*>(daten)->rad_.bewegung = 0;
    }
    static void AchseWert120(void*, wl_pointer*, std::uint32_t, int32_t) {}

    // A button on the own decoration: the left one moves the window by its title bar, resizes it
    // by its edges, or closes it by the button (pressed and released on it); the right one on the
    // title bar opens the compositor's window menu.
    void DekoKnopf(bool links, bool gedrueckt, std::uint32_t serial) {
        Nativ& n = *zeigerDeko_;
        if (!system_ || !sitz_) return;
        const int s = system_->skala;
        const Dekostueck& d = n.deko.stuecke[static_cast<std::size_t>(zeigerStueck_)];
        // The pointer in logical pixels from the decorated window's upper left corner.
        const LONG x = d.x + RAHMEN_RAND + static_cast<LONG>(std::floor(zeigerX_ * n.pufferSkala / s)),
                   y = d.y + RAHMEN_RAND + RAHMEN_TITEL +
                       static_cast<LONG>(std::floor(zeigerY_ * n.pufferSkala / s));
        const LONG breite = n.breite / s + 2 * RAHMEN_RAND,
                   hoehe = n.hoehe / s + 2 * RAHMEN_RAND + RAHMEN_TITEL;
        const DekoTreffer t = WaylandDekoTreffer(breite, hoehe, x, y, n.bild && n.bild->veraenderbar);
        if (!links) {
            if (gedrueckt && t.teil == DekoTeil::Titel)
                xdg_toplevel_show_window_menu(n.toplevel, sitz_, serial, Einheiten(n, x - RAHMEN_RAND),
                                              Einheiten(n, y - RAHMEN_RAND - RAHMEN_TITEL));
            return;
        }
        if (!gedrueckt) {
            if (dekoGedrueckt_ && t.teil == DekoTeil::Schliessen) {
                WaylandEingabe e;
                e.art = WaylandEingabe::Art::Schliessen;
                e.rahmen = n.rahmen;
                Liefern(e);
            }
            dekoGedrueckt_ = false;
            return;
        }
        switch (t.teil) {
        case DekoTeil::Titel: xdg_toplevel_move(n.toplevel, sitz_, serial); break;
        case DekoTeil::Rand: xdg_toplevel_resize(n.toplevel, sitz_, serial, t.kanten); break;
        case DekoTeil::Schliessen: dekoGedrueckt_ = true; break;
        case DekoTeil::Nichts: break;
        }
    }

    // The end of one pointer frame: one motion however many came, then the wheel's notches.
    void ZeigerRahmen() {
        if (!zeigerUeber_) return;
        if (bewegt_) {
            bewegt_ = false;
            Maus(Mausart::Bewegen);
        }
        if (const int schritte = WaylandRadSchritte(rad_)) {
            WaylandEingabe e;
            e.art = WaylandEingabe::Art::Rad;
            e.rahmen = zeigerUeber_->rahmen;
            e.schritte = schritte;
            Liefern(e);
        }
    }

    // stempel: the serial of a button press, for the keyboard requests it may lead to.
    void Maus(Mausart art, std::uint32_t stempel = 0) {
        if (!zeigerUeber_ || !zeigerUeber_->bild || !system_) return;
        const POINTL p = WaylandMausPunkt(zeigerX_, zeigerY_, zeigerUeber_->pufferSkala, system_->skala,
                                          zeigerUeber_->bild->cy);
        WaylandEingabe e;
        e.art = WaylandEingabe::Art::Maus;
        e.rahmen = zeigerUeber_->rahmen;
        e.maus = art;
        e.x = p.x;
        e.y = p.y;
        e.stempel = stempel;
        Liefern(e);
    }

    // The arrow over the frames: a client shows its own pointer picture, or whatever the pointer
    // showed before stays.
    void ZeigerbildSetzen(wl_pointer* zeiger, std::uint32_t serial) {
        if (!zeigerThema_) {
            int groesse = 24;
            if (const char* g = std::getenv("XCURSOR_SIZE"); g && std::atoi(g) > 0) groesse = std::atoi(g);
            zeigerThema_ = wl_cursor_theme_load(std::getenv("XCURSOR_THEME"), groesse * ausgabeSkala_, shm_);
            if (!zeigerThema_) return;
            zeigerbild_ = wl_cursor_theme_get_cursor(zeigerThema_, "left_ptr");
            if (!zeigerbild_) zeigerbild_ = wl_cursor_theme_get_cursor(zeigerThema_, "default");
            zeigerFlaeche_ = wl_compositor_create_surface(compositor_);
        }
        if (!zeigerbild_ || !zeigerFlaeche_ || zeigerbild_->image_count == 0) return;
        wl_cursor_image* bild = zeigerbild_->images[0];
        wl_buffer* buffer = wl_cursor_image_get_buffer(bild);
        if (!buffer) return;
        const int s =
            (bild->width % ausgabeSkala_ == 0 && bild->height % ausgabeSkala_ == 0) ? ausgabeSkala_ : 1;
        if (compositorVersion_ >= 3) wl_surface_set_buffer_scale(zeigerFlaeche_, s);
        wl_surface_attach(zeigerFlaeche_, buffer, 0, 0);
        wl_surface_damage(zeigerFlaeche_, 0, 0, INT32_MAX, INT32_MAX);
        wl_surface_commit(zeigerFlaeche_);
        wl_pointer_set_cursor(zeiger, serial, zeigerFlaeche_, static_cast<int32_t>(bild->hotspot_x) / s,
                              static_cast<int32_t>(bild->hotspot_y) / s);
    }

    // ---- Listener tables ----

    // Every event has a handler: libwayland calls an empty entry and crashes.
    static constexpr wl_registry_listener kRegistry = {.global = Global, .global_remove = GlobalWeg};
    static constexpr wl_output_listener kAusgabe = {.geometry = AusgabeGeometrie,
                                                    .mode = AusgabeModus,
                                                    .done = AusgabeFertig,
                                                    .scale = AusgabeSkala,
                                                    .name = AusgabeName,
                                                    .description = AusgabeName};
    static constexpr zxdg_output_v1_listener kXdgAusgabe = {.logical_position = XdgPosition,
                                                            .logical_size = XdgGroesse,
                                                            .done = XdgFertig,
                                                            .name = XdgName,
                                                            .description = XdgName};
    static constexpr wl_seat_listener kSitz = {.capabilities = Faehigkeiten, .name = SitzName};
    static constexpr wl_keyboard_listener kTastatur = {.keymap = Belegung,
                                                       .enter = TastaturBetreten,
                                                       .leave = TastaturVerlassen,
                                                       .key = Taste,
                                                       .modifiers = UmschalterGeaendert,
                                                       .repeat_info = Wiederholrate};
    static constexpr wl_pointer_listener kZeiger = {.enter = ZeigerBetreten,
                                                    .leave = ZeigerVerlassen,
                                                    .motion = ZeigerBewegt,
                                                    .button = Knopf,
                                                    .axis = Achse,
                                                    .frame = ZeigerFrame,
                                                    .axis_source = AchsenQuelle,
                                                    .axis_stop = AchseHalt,
                                                    .axis_discrete = AchseRasten,
                                                    .axis_value120 = AchseWert120};
    static constexpr wl_buffer_listener kPuffer = {.release = Freigegeben};
    static constexpr xdg_wm_base_listener kWmBasis = {.ping = Ping};
    static constexpr xdg_surface_listener kXdgFlaeche = {.configure = Konfigurieren};
    static constexpr xdg_toplevel_listener kToplevel = {.configure = ToplevelKonfigurieren,
                                                        .close = ToplevelSchliessen,
                                                        .configure_bounds = ToplevelGrenzen,
                                                        .wm_capabilities = ToplevelFaehigkeiten};
    static constexpr zxdg_toplevel_decoration_v1_listener kServerDeko = {.configure = ServerDeko};
    static constexpr xdg_activation_token_v1_listener kAnfrage = {.done = AnfrageFertig};
    static constexpr xdg_activation_token_v1_listener kToken = {.done = TokenFertig};

    wl_display* anzeige_ = nullptr;
    wl_registry* registry_ = nullptr;
    wl_compositor* compositor_ = nullptr;
    int compositorVersion_ = 0;
    wl_shm* shm_ = nullptr;
    wl_seat* sitz_ = nullptr;
    int sitzVersion_ = 0;
    zxdg_output_manager_v1* xdgAusgaben_ = nullptr;
    std::vector<std::unique_ptr<Ausgabe>> ausgaben_;
    int ausgabeSkala_ = 1;
    wl_subcompositor* subCompositor_ = nullptr;
    xdg_wm_base* wmBasis_ = nullptr;
    zxdg_decoration_manager_v1* dekoManager_ = nullptr;
    xdg_activation_v1* aktivierung_ = nullptr;
    std::string startToken_; // from XDG_ACTIVATION_TOKEN, for the first window shown
    std::vector<std::unique_ptr<Anfrage>> anfragen_;
    std::vector<std::unique_ptr<Nativ>> fenster_;
    Fenstersystem* system_ = nullptr;
    WaylandRueckstau rueckstau_;
    // Between the steps of a read: nothing to finish, events read earlier to dispatch, or a
    // prepared read to finish or cancel.
    enum class Lesen { Nicht, Verteilen, Vorbereitet } lesen_ = Lesen::Nicht;

    wl_keyboard* tastatur_ = nullptr;
    xkb_context* xkb_ = nullptr;
    xkb_keymap* xkbBelegung_ = nullptr;
    xkb_state* xkbZustand_ = nullptr;
    int wiederholRate_ = 0, wiederholVerzug_ = 0;
    Wiederholung wiederholung_;

    wl_pointer* zeiger_ = nullptr;
    Nativ* zeigerUeber_ = nullptr; // the frame whose client area the pointer is over
    Nativ* zeigerDeko_ = nullptr;  // the frame whose own decoration it is over
    int zeigerStueck_ = 0;         // and which side of it
    bool dekoGedrueckt_ = false;   // the left button went down on the close button
    Nativ* tastaturBei_ = nullptr; // the frame that has the keyboard (wl_keyboard.enter)
    double zeigerX_ = 0, zeigerY_ = 0;
    bool bewegt_ = false;
    WaylandRad rad_;
    wl_cursor_theme* zeigerThema_ = nullptr;
    wl_cursor* zeigerbild_ = nullptr;
    wl_surface* zeigerFlaeche_ = nullptr;
};

} // namespace

extern "C" __attribute__((visibility("default"))) Host* ZkHostErzeugen() { return new WaylandHost(); }
