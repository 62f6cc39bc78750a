// The Wayland host's outputs: each monitor's mode, scale and logical size as the compositor
// describes them, and the screen and scale the first one gives the window system.
#include "platform/host_wayland_teile.h"

#include <algorithm>

namespace {

Ausgabe& AusgabeVon(void* daten) { return *static_cast<Ausgabe*>(daten); }

void Geometrie(void* daten, wl_output*, int32_t, int32_t, int32_t, int32_t, int32_t, const char*, const char*,
               int32_t drehung) {
    // A quarter turn, mirrored or not, swaps the axes of the mode, which is reported unrotated; a
    // half turn or a plain mirroring leaves width and height as they are.
    AusgabeVon(daten).gedreht = drehung == WL_OUTPUT_TRANSFORM_90 || drehung == WL_OUTPUT_TRANSFORM_270 ||
                                drehung == WL_OUTPUT_TRANSFORM_FLIPPED_90 ||
                                drehung == WL_OUTPUT_TRANSFORM_FLIPPED_270;
}
void Modus(void* daten, wl_output*, std::uint32_t flags, int32_t breite, int32_t hoehe, int32_t) {
    // An output may list several modes; only the one in use may set the size.
    if (!(flags & WL_OUTPUT_MODE_CURRENT)) return;
    AusgabeVon(daten).modusBreite = breite;
    AusgabeVon(daten).modusHoehe = hoehe;
}
void Skala(void* daten, wl_output*, int32_t skala) { AusgabeVon(daten).skala = skala; }
void Fertig(void*, wl_output*) {}
void Name(void*, wl_output*, const char*) {}

void XdgPosition(void*, zxdg_output_v1*, int32_t, int32_t) {}
void XdgGroesse(void* daten, zxdg_output_v1*, int32_t breite, int32_t hoehe) {
    AusgabeVon(daten).logischBreite = breite;
    AusgabeVon(daten).logischHoehe = hoehe;
}
void XdgFertig(void*, zxdg_output_v1*) {}
void XdgName(void*, zxdg_output_v1*, const char*) {}

// Every event has a handler: libwayland calls an empty entry and crashes.
constexpr wl_output_listener kAusgabe = {
    .geometry = Geometrie, .mode = Modus, .done = Fertig, .scale = Skala, .name = Name, .description = Name};
constexpr zxdg_output_v1_listener kXdgAusgabe = {.logical_position = XdgPosition,
                                                 .logical_size = XdgGroesse,
                                                 .done = XdgFertig,
                                                 .name = XdgName,
                                                 .description = XdgName};

} // namespace

void WaylandAusgabeBinden(WaylandZustand& z, wl_registry* registry, std::uint32_t name,
                          std::uint32_t version) {
    auto a = std::make_unique<Ausgabe>();
    // Capped at version 2, the one that brings the scale and done events; name and description
    // belong to version 4 and so do not arrive here.
    a->output = static_cast<wl_output*>(
        wl_registry_bind(registry, name, &wl_output_interface, std::min(version, 2u)));
    // The listener keeps the heap object's address, which stays the same when the pointer moves
    // into the vector or the vector grows.
    wl_output_add_listener(a->output, &kAusgabe, a.get());
    z.ausgaben.push_back(std::move(a));
}

void WaylandAusgabenErfragen(WaylandZustand& z) {
    // Without the manager the logical sizes stay 0, and WaylandBildschirm works them out from the
    // mode.
    if (!z.xdgAusgaben) return;
    for (auto& a : z.ausgaben) {
        a->xdg = zxdg_output_manager_v1_get_xdg_output(z.xdgAusgaben, a->output);
        zxdg_output_v1_add_listener(a->xdg, &kXdgAusgabe, a.get());
    }
}

// A client does not learn where its window will go: the first output tells the screen.
void WaylandBildschirm(WaylandZustand& z, LONG& cx, LONG& cy, int& standardSkala) {
    int logischBreite = 1024, logischHoehe = 768;
    z.ausgabeSkala = 1;
    if (!z.ausgaben.empty()) {
        const Ausgabe& a = *z.ausgaben.front();
        // At least 1, since the mode's size is divided by it below.
        z.ausgabeSkala = std::max(1, a.skala);
        // For a 3840x2160 mode turned by 90 degrees at scale 2, without a logical size, this gives
        // 2160 / 2 = 1080 wide and 3840 / 2 = 1920 high.
        logischBreite = a.logischBreite > 0 ? a.logischBreite
                                            : (a.gedreht ? a.modusHoehe : a.modusBreite) / z.ausgabeSkala;
        logischHoehe =
            a.logischHoehe > 0 ? a.logischHoehe : (a.gedreht ? a.modusBreite : a.modusHoehe) / z.ausgabeSkala;
    }
    // The product can differ from the mode: a logical width of 1707 at scale 2 gives 3414, even on
    // a monitor 2560 pixels wide.
    cx = logischBreite * z.ausgabeSkala;
    cy = logischHoehe * z.ausgabeSkala;
    standardSkala = z.ausgabeSkala;
}

void WaylandAusgabenFreigeben(WaylandZustand& z) {
    for (auto& a : z.ausgaben) {
        // Null where no logical size was asked for.
        if (a->xdg) zxdg_output_v1_destroy(a->xdg);
        wl_output_destroy(a->output);
    }
    // The objects go only after their proxies, whose listeners point into them.
    z.ausgaben.clear();
    if (z.xdgAusgaben) zxdg_output_manager_v1_destroy(z.xdgAusgaben);
    z.xdgAusgaben = nullptr;
}
