// Loading the modules (see the comment block in kern.h): the desktop host, chosen, and the drawing
// module.
#include "basis/cp437.h"
#include "basis/meldung.h"
#include "basis/selbst.h"
#include "basis/uebersetzung.h"
#include "platform/kern.h"
#include "platform/zeichenmodul.h"
#include "platform/zugang.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <mutex>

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
std::string ModulSuchen(const std::string& datei) {
    const std::string eigenes = EigenesVerzeichnis();
    if (eigenes.empty()) return {};
    if (Datei(eigenes + "/" + datei)) return eigenes + "/" + datei;
    if (*HelferVerzeichnis() != '\0') {
        std::string pfad = eigenes + "/" + HelferVerzeichnis() + "/" + datei;
        if (Datei(pfad)) return pfad;
    }
    return {};
}

// The module's factory, which makes what the module offers. Loaded for good: its code must
// outlive every object it made. was names the module in the reason for the user.
void* FabrikLaden(const std::string& datei, const char* fabrik, const std::string& was, std::string& fehler) {
    const std::string pfad = ModulSuchen(datei);
    if (pfad.empty()) {
        fehler = Einsetzen(Uebersetzt("no %s: %s is not installed"), was.c_str(), datei.c_str());
        return nullptr;
    }
    void* modul = dlopen(pfad.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!modul) {
        fehler = Einsetzen(Uebersetzt("cannot load the %s: %s"), was.c_str(), dlerror());
        return nullptr;
    }
    void* symbol = dlsym(modul, fabrik);
    if (!symbol)
        fehler = Einsetzen(Uebersetzt("cannot load the %s: %s is no such module"), was.c_str(),
                           Gekuerzt(pfad).c_str());
    return symbol;
}

std::unique_ptr<Host> Laden(const Hostart& art, std::string& fehler) {
    const std::string was = Einsetzen(Uebersetzt("%s host"), art.anzeige);
    auto* fabrik = reinterpret_cast<Host* (*)()>(
        FabrikLaden(std::string("zk_host_") + art.name + ".so", kHostFabrik, was, fehler));
    Host* host = fabrik ? fabrik() : nullptr;
    if (fabrik && !host) fehler = Einsetzen(Uebersetzt("cannot load the %s: it makes no host"), was.c_str());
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

// What the modules call in the program beyond the platform's core (the code page, a shortened value
// for a message): linked into every program, whether or not the program uses it itself.
__attribute__((used)) const void* const kFuerDieModule[] = {
    reinterpret_cast<const void*>(static_cast<std::string (*)(std::string_view)>(&Cp437ZuUtf8)),
    reinterpret_cast<const void*>(&Cp437ZuUnicode), reinterpret_cast<const void*>(&Gekuerzt)};

} // namespace

const Zeichenmodul* ZeichenmodulLaden(std::string& fehler) {
    // Once per process, for every platform's thread; a failure is tried again at the next call.
    static std::mutex sperre;
    static const Zeichenmodul* modul = nullptr;
    const std::lock_guard<std::mutex> gesperrt(sperre);
    if (!modul) {
        auto* fabrik = reinterpret_cast<const Zeichenmodul* (*)()>(
            FabrikLaden(kZeichenmodulDatei, kZeichenmodulFabrik, Uebersetzt("drawing module"), fehler));
        modul = fabrik ? fabrik() : nullptr;
    }
    return modul;
}

std::string ZeichenmodulOrt() { return ModulSuchen(kZeichenmodulDatei); }

std::unique_ptr<Zugangsadapter> ZugangsadapterLaden(std::string& fehler) {
    auto* fabrik = reinterpret_cast<Zugangsadapter* (*)()>(
        FabrikLaden(kZugangsmodulDatei, kZugangsmodulFabrik, Uebersetzt("accessibility module"), fehler));
    return std::unique_ptr<Zugangsadapter>(fabrik ? fabrik() : nullptr);
}

std::unique_ptr<Host> DesktopHostStarten(LONG& cx, LONG& cy, int& standardSkala, std::string& fehler) {
    if (const char* gewaehlt = std::getenv("ZONAKLOK_HOST"); gewaehlt && *gewaehlt) {
        for (const Hostart* art : {&kX11, &kWayland})
            if (std::strcmp(gewaehlt, art->name) == 0) return Starten(*art, cx, cy, standardSkala, fehler);
        fehler = Uebersetzt("ZONAKLOK_HOST must be x11 or wayland");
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
    fehler = Uebersetzt("no display: neither DISPLAY nor WAYLAND_DISPLAY is set");
    return nullptr;
}
