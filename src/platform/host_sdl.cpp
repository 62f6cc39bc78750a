// The SDL2 host: each frame is a real window showing its client area; SDL events become messages.
#include "cp437.h"
#include "kern.h"
#include "uhr.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <algorithm>
#include <cstdlib>
#include <climits>
#include <cstring>
#include <poll.h>

namespace {

struct Nativ {
    HWND rahmen = 0;
    SDL_Window* fenster = nullptr;
    bool ganz = true; // the screen lost what it showed: present everything once
    // The frame's pixels as an SDL surface, for window surfaces of another pixel format; made
    // once per framebuffer, not at every tick.
    SDL_Surface* quelle = nullptr;
};

void QuelleFreigeben(Nativ& n) {
    if (n.quelle) SDL_FreeSurface(n.quelle);
    n.quelle = nullptr;
}

SDL_Surface* Quelle(Nativ& n, Bildpuffer& puffer) {
    if (n.quelle && (n.quelle->pixels != puffer.pixel.data() || n.quelle->w != puffer.breite ||
                     n.quelle->h != puffer.hoehe))
        QuelleFreigeben(n);
    if (!n.quelle)
        n.quelle = SDL_CreateRGBSurfaceWithFormatFrom(puffer.pixel.data(), puffer.breite, puffer.hoehe, 32,
                                                      puffer.breite * 4, SDL_PIXELFORMAT_RGB888);
    return n.quelle;
}

struct Tastenbelegung {
    SDL_Keycode taste;
    USHORT vk;
    USHORT zeichen;
};

constexpr Tastenbelegung kTasten[] = {
    {SDLK_RETURN, VK_NEWLINE, '\r'}, {SDLK_KP_ENTER, VK_ENTER, '\r'},
    {SDLK_SPACE, VK_SPACE, ' '},     {SDLK_ESCAPE, VK_ESC, 0x1B},
    {SDLK_TAB, VK_TAB, '\t'},        {SDLK_BACKSPACE, VK_BACKSPACE, 0x08},
    {SDLK_PAGEUP, VK_PAGEUP, 0},     {SDLK_PAGEDOWN, VK_PAGEDOWN, 0},
    {SDLK_END, VK_END, 0},           {SDLK_HOME, VK_HOME, 0},
    {SDLK_LEFT, VK_LEFT, 0},         {SDLK_UP, VK_UP, 0},
    {SDLK_RIGHT, VK_RIGHT, 0},       {SDLK_DOWN, VK_DOWN, 0},
    {SDLK_INSERT, VK_INSERT, 0},     {SDLK_DELETE, VK_DELETE, 0x7F},
    {SDLK_F1, VK_F1, 0},
};

// Copies the area to the window surface where it differs and narrows it to what differed, so
// that a refresh which redraws the same texts sends only the changed pixels to the display.
Flaeche Uebertragen(const Bildpuffer& puffer, SDL_Surface& ziel, Flaeche f) {
    Flaeche geaendert{f.x1, f.y1, f.x0, f.y0};
    for (int zeile = f.y0; zeile < f.y1; ++zeile) {
        const std::uint32_t* quelle = &puffer.pixel[static_cast<std::size_t>(zeile) * puffer.breite];
        auto* pixel = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(ziel.pixels) +
                                                       static_cast<std::ptrdiff_t>(zeile) * ziel.pitch);
        int links = f.x0;
        while (links < f.x1 && (pixel[links] & 0xFFFFFF) == quelle[links]) ++links;
        if (links == f.x1) continue;
        int rechts = f.x1;
        while ((pixel[rechts - 1] & 0xFFFFFF) == quelle[rechts - 1]) --rechts;
        std::memcpy(pixel + links, quelle + links, static_cast<std::size_t>(rechts - links) * 4);
        geaendert = {std::min(geaendert.x0, links), std::min(geaendert.y0, zeile),
                     std::max(geaendert.x1, rechts), std::max(geaendert.y1, zeile + 1)};
    }
    return geaendert;
}

bool UmgebungGesetzt(const char* name) {
    const char* wert = std::getenv(name);
    return wert && *wert;
}

class SdlHost final : public Host {
public:
    ~SdlHost() override {
        for (Nativ& n : fenster_) {
            QuelleFreigeben(n);
            if (n.fenster) SDL_DestroyWindow(n.fenster);
        }
        if (gestartet_) SDL_Quit();
    }

    std::string Starten(LONG& cx, LONG& cy, int& standardSkala) override {
        // Without this SDL2 presents the window surface through Mesa's software OpenGL: ten times
        // the CPU, 100 MB more, extra threads, and a window that is recreated after it appears.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1"); // Ctrl-C and SIGTERM end the program as usual
        // A clock must not keep the screen saver away; asking D-Bus to would also cost a
        // connection to the session bus.
        SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
        // X11 first (Wayland through XWayland): the waiting below is built on its connection.
        // SDL_VIDEODRIVER in the environment still decides.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11,wayland");
        // Without any display named, the Wayland probe would only print its own complaint.
        if (!UmgebungGesetzt("DISPLAY") && !UmgebungGesetzt("WAYLAND_DISPLAY") && !UmgebungGesetzt("SDL_VIDEODRIVER"))
            return "no display: neither DISPLAY nor WAYLAND_DISPLAY is set";
        if (SDL_Init(SDL_INIT_VIDEO) != 0)
            return std::string("cannot open the display: ") + SDL_GetError();
        gestartet_ = true;
        SDL_DisplayMode modus{};
        if (SDL_GetDesktopDisplayMode(0, &modus) != 0)
            return std::string("cannot read the screen size: ") + SDL_GetError();
        SDL_StopTextInput(); // keys arrive as key events; no input method is needed
        cx = modus.w;
        cy = modus.h;
        standardSkala = std::max(1, modus.h / 1024);
        bildschirmHoehe_ = modus.h;
        return {};
    }

    std::string RahmenAktualisieren(Fenstersystem& system, Rahmenbild& bild) override {
        Nativ* n = Suchen(bild.rahmen);
        if (!bild.sichtbar) {
            if (n) SDL_HideWindow(n->fenster);
            return {};
        }
        const int s = system.skala;
        const int x = bild.x * s, y = bildschirmHoehe_ - (bild.y + bild.cy) * s;
        const int b = std::max(1, bild.cx * s), h = std::max(1, bild.cy * s);
        const std::string titel = Cp437ZuUtf8(bild.titel);
        if (!n) {
            // The position is given at creation: one set afterwards can be lost.
            SDL_Window* fenster = SDL_CreateWindow(titel.c_str(), x, y, b, h, SDL_WINDOW_SHOWN);
            if (!fenster) return std::string("cannot create the window: ") + SDL_GetError();
            IconSetzen(fenster, bild.iconId);
            if (verbindung_ < 0) verbindung_ = Verbindung(fenster);
            fenster_.push_back({bild.rahmen, fenster, true});
            return {};
        }
        SDL_SetWindowTitle(n->fenster, titel.c_str());
        SDL_SetWindowSize(n->fenster, b, h);
        SDL_SetWindowPosition(n->fenster, x, y);
        SDL_ShowWindow(n->fenster);
        n->ganz = true;
        return {};
    }

    void RahmenEntfernen(Rahmenbild& bild) override {
        auto it = std::find_if(fenster_.begin(), fenster_.end(),
                               [&](const Nativ& n) { return n.rahmen == bild.rahmen; });
        if (it == fenster_.end()) return;
        QuelleFreigeben(*it);
        SDL_DestroyWindow(it->fenster);
        fenster_.erase(it);
    }

    void Darstellen(Rahmenbild& bild) override {
        Nativ* n = Suchen(bild.rahmen);
        SDL_Surface* ziel = n ? SDL_GetWindowSurface(n->fenster) : nullptr;
        if (!ziel) return;
        const Flaeche alles = Schnitt({0, 0, bild.puffer.breite, bild.puffer.hoehe},
                                      {0, 0, ziel->w, ziel->h});
        const bool vergleichbar = ziel->format->format == SDL_PIXELFORMAT_RGB888;
        SDL_Surface* quelle = vergleichbar ? nullptr : Quelle(*n, bild.puffer);
        if (!vergleichbar && !quelle) return;
        if (n->ganz) {
            // Shown whole, through SDL's conversion where the surface has another format.
            if (vergleichbar) Uebertragen(bild.puffer, *ziel, alles);
            else SDL_BlitSurface(quelle, nullptr, ziel, nullptr);
            SDL_UpdateWindowSurface(n->fenster);
            n->ganz = false;
            return;
        }
        SDL_Rect rechtecke[kSchmutzKapazitaet];
        int anzahl = 0;
        for (int i = 0; i < bild.schmutz.anzahl; ++i) {
            const Flaeche schmutz = Schnitt(bild.schmutz.flaechen[i], alles);
            if (schmutz.Leer()) continue;
            if (vergleichbar) {
                const Flaeche f = Uebertragen(bild.puffer, *ziel, schmutz);
                if (!f.Leer()) rechtecke[anzahl++] = {f.x0, f.y0, f.x1 - f.x0, f.y1 - f.y0};
            } else {
                SDL_Rect r{schmutz.x0, schmutz.y0, schmutz.x1 - schmutz.x0, schmutz.y1 - schmutz.y0};
                SDL_Rect z = r;
                SDL_BlitSurface(quelle, &r, ziel, &z);
                rechtecke[anzahl++] = r;
            }
        }
        if (anzahl > 0) SDL_UpdateWindowSurfaceRects(n->fenster, rechtecke, anzahl);
    }

    void Abholen(Fenstersystem& system) override {
        SDL_Event ereignis;
        while (SDL_PollEvent(&ereignis)) Behandeln(system, ereignis);
    }

    // Sleeps in poll() on the display connection where there is one. SDL's own waiting wakes
    // itself with a message sent over a second connection; the server may take that after the
    // window's destruction and the program then dies of an X error on closing.
    bool Warten(Fenstersystem& system, std::int64_t bisMs) override {
        // One millisecond late rather than early: waking before the deadline costs a second wake.
        const int frist = bisMs < 0 ? -1
                                    : static_cast<int>(std::clamp<std::int64_t>(
                                          bisMs - UhrMonotonMs() + 1, 0, INT_MAX));
        SDL_Event ereignis;
        if (verbindung_ < 0) {
            if (SDL_WaitEventTimeout(&ereignis, frist)) Behandeln(system, ereignis);
            return true;
        }
        // Events the display library has read already are not in the socket any more.
        SDL_PumpEvents();
        if (!SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) {
            pollfd warten{verbindung_, POLLIN, 0};
            poll(&warten, 1, frist);
        }
        Abholen(system);
        return true;
    }

private:
    Nativ* Suchen(HWND rahmen) {
        for (Nativ& n : fenster_)
            if (n.rahmen == rahmen) return &n;
        return nullptr;
    }

    Nativ* SuchenNachId(Uint32 id) {
        for (Nativ& n : fenster_)
            if (SDL_GetWindowID(n.fenster) == id) return &n;
        return nullptr;
    }

    // The descriptor of the X display connection, -1 on other window systems.
    static int Verbindung(SDL_Window* fenster) {
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        if (!SDL_GetWindowWMInfo(fenster, &info) || info.subsystem != SDL_SYSWM_X11) return -1;
        return ConnectionNumber(info.info.x11.display);
    }

    static void IconSetzen(SDL_Window* fenster, ULONG iconId) {
        const Icon* icon = iconId ? IconSuchen(iconId) : nullptr;
        if (!icon) return;
        SDL_Surface* bild = SDL_CreateRGBSurfaceWithFormatFrom(
            const_cast<std::uint8_t*>(icon->rgba.data()), icon->breite, icon->hoehe, 32,
            icon->breite * 4, SDL_PIXELFORMAT_RGBA32);
        if (!bild) return;
        SDL_SetWindowIcon(fenster, bild);
        SDL_FreeSurface(bild);
    }

    static void Taste(Fenstersystem& system, SDL_Keycode taste, bool losgelassen) {
        for (const Tastenbelegung& t : kTasten)
            if (t.taste == taste) return EingabeTaste(system, t.vk, t.zeichen, losgelassen);
        if (taste > 0x20 && taste < 0x7F)
            EingabeTaste(system, 0, static_cast<USHORT>(taste), losgelassen);
    }

    void Maus(Fenstersystem& system, Uint32 fensterId, Mausart art, int x, int y) {
        Nativ* n = SuchenNachId(fensterId);
        Fenster* rahmen = n ? FensterSuchen(system, n->rahmen) : nullptr;
        if (!rahmen) return;
        const int s = system.skala;
        EingabeMaus(system, rahmen->hwnd, art, x / s, rahmen->bild->cy - 1 - y / s);
    }

    void Behandeln(Fenstersystem& system, const SDL_Event& e) {
        switch (e.type) {
        case SDL_WINDOWEVENT: {
            Nativ* n = SuchenNachId(e.window.windowID);
            if (!n) break;
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) EingabeSchliessen(system, n->rahmen);
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED) {
                n->ganz = true;
                EingabeFreigelegt(system, n->rahmen);
            }
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: Taste(system, e.key.keysym.sym, e.type == SDL_KEYUP); break;
        case SDL_MOUSEMOTION:
            Maus(system, e.motion.windowID, Mausart::Bewegen, e.motion.x, e.motion.y);
            break;
        case SDL_MOUSEWHEEL:
            if (Nativ* n = SuchenNachId(e.wheel.windowID))
                EingabeRad(system, n->rahmen,
                           e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.button != SDL_BUTTON_LEFT) break;
            Maus(system, e.button.windowID,
                 e.type == SDL_MOUSEBUTTONDOWN ? Mausart::Druecken : Mausart::Loslassen, e.button.x,
                 e.button.y);
            break;
        default: break;
        }
    }

    bool gestartet_ = false;
    int bildschirmHoehe_ = 0;
    int verbindung_ = -1;
    std::vector<Nativ> fenster_;
};

} // namespace

extern "C" Host* ZkHostErzeugen() { return new SdlHost(); }

// Read by LeakSanitizer in sanitizer builds, unused otherwise. SDL starts D-Bus in every
// SDL_Init, and libdbus keeps an allocation from a session bus it could not reach.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
