// Choosing the desktop host and loading its module (see the comment block in kern.h).
#include "platform/kern.h"
#include "platform/meldung.h"
#include "platform/selbst.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>

namespace {

struct Hostart {
    const char* name;    // as ZONAKLOK_HOST names it
    const char* anzeige; // for messages
};
constexpr Hostart kX11{"x11", "X11"};
constexpr Hostart kWayland{"wayland", "Wayland"};

bool Gesetzt(const char* name) {
    const char* wert = std::getenv(name);
    return wert && *wert;
}

bool Datei(const std::string& pfad) {
    struct stat info {};
    return stat(pfad.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Beside the program, then in its helper directory; only absolute places, never the current
// directory. "" if the module is in neither.
std::string ModulSuchen(const Hostart& art) {
    const std::string eigenes = EigenesVerzeichnis();
    if (eigenes.empty()) return {};
    const std::string datei = std::string("zk_host_") + art.name + ".so";
    if (Datei(eigenes + "/" + datei)) return eigenes + "/" + datei;
    if (*HelferVerzeichnis() != '\0') {
        std::string pfad = eigenes + "/" + HelferVerzeichnis() + "/" + datei;
        if (Datei(pfad)) return pfad;
    }
    return {};
}

std::unique_ptr<Host> Laden(const Hostart& art, std::string& fehler) {
    const std::string pfad = ModulSuchen(art);
    if (pfad.empty()) {
        fehler = std::string("no ") + art.anzeige + " host: zk_host_" + art.name + ".so is not installed";
        return nullptr;
    }
    // Loaded for good: the host's code must outlive every object it made.
    void* modul = dlopen(pfad.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!modul) {
        fehler = std::string("cannot load the ") + art.anzeige + " host: " + dlerror();
        return nullptr;
    }
    auto* fabrik = reinterpret_cast<Host* (*)()>(dlsym(modul, kHostFabrik));
    Host* host = fabrik ? fabrik() : nullptr;
    if (!host) {
        fehler =
            std::string("cannot load the ") + art.anzeige + " host: " + Gekuerzt(pfad) + " makes no host";
        return nullptr;
    }
    return std::unique_ptr<Host>(host);
}

std::unique_ptr<Host> Starten(const Hostart& art, LONG& cx, LONG& cy, int& standardSkala,
                              std::string& fehler) {
    std::unique_ptr<Host> host = Laden(art, fehler);
    if (!host) return nullptr;
    fehler = host->Starten(cx, cy, standardSkala);
    if (!fehler.empty()) return nullptr;
    return host;
}

} // namespace

std::unique_ptr<Host> DesktopHostStarten(LONG& cx, LONG& cy, int& standardSkala, std::string& fehler) {
    if (const char* gewaehlt = std::getenv("ZONAKLOK_HOST"); gewaehlt && *gewaehlt) {
        for (const Hostart* art : {&kX11, &kWayland})
            if (std::strcmp(gewaehlt, art->name) == 0) return Starten(*art, cx, cy, standardSkala, fehler);
        fehler = "ZONAKLOK_HOST must be x11 or wayland";
        return nullptr;
    }
    if (Gesetzt("WAYLAND_DISPLAY")) {
        std::unique_ptr<Host> host = Starten(kWayland, cx, cy, standardSkala, fehler);
        if (host || !Gesetzt("DISPLAY")) return host;
        // A Wayland desktop usually runs X11 programs too.
        std::string x11Fehler;
        host = Starten(kX11, cx, cy, standardSkala, x11Fehler);
        if (host) fehler.clear();
        return host;
    }
    if (Gesetzt("DISPLAY")) return Starten(kX11, cx, cy, standardSkala, fehler);
    fehler = "no display: neither DISPLAY nor WAYLAND_DISPLAY is set";
    return nullptr;
}
