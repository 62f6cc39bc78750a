// The Wayland host's seat: the keyboard, with its map, the modifiers and the client's own key
// repetition, and the pointer, with its picture, the wheel and the buttons on the own decoration;
// what they bring goes to the core as input through the backlog.
#include "platform/host_wayland_teile.h"

#include "platform/uhr.h"

#include <linux/input-event-codes.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// ---- Keyboard ----

void FokusMelden(WaylandZustand& z, const Nativ& n, bool erhalten) {
    WaylandEingabe e;
    e.art = WaylandEingabe::Art::Fokus;
    e.rahmen = n.rahmen;
    e.erhalten = erhalten;
    WaylandLiefern(z, e);
}

// KC_SHIFT, KC_CTRL and KC_ALT for the keys held now.
USHORT Umschalter(const WaylandZustand& z) {
    return WaylandUmschalter(
        xkb_state_mod_name_is_active(z.xkbZustand, XKB_MOD_NAME_SHIFT, XKB_STATE_MODS_EFFECTIVE) > 0,
        xkb_state_mod_name_is_active(z.xkbZustand, XKB_MOD_NAME_CTRL, XKB_STATE_MODS_EFFECTIVE) > 0,
        xkb_state_mod_name_is_active(z.xkbZustand, XKB_MOD_NAME_ALT, XKB_STATE_MODS_EFFECTIVE) > 0);
}

void Belegung(void* daten, wl_keyboard*, std::uint32_t format, int32_t fd, std::uint32_t groesse) {
    WaylandZustand& z = ZustandVon(daten);
    void* text = MAP_FAILED;
    if (format == WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1 && z.xkb && groesse > 0)
        text = mmap(nullptr, groesse, PROT_READ, MAP_PRIVATE, fd, 0);
    close(fd);
    if (text == MAP_FAILED) return;
    xkb_keymap* belegung = xkb_keymap_new_from_buffer(z.xkb, static_cast<const char*>(text),
                                                      strnlen(static_cast<const char*>(text), groesse),
                                                      XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS);
    munmap(text, groesse);
    xkb_state* zustand = belegung ? xkb_state_new(belegung) : nullptr;
    if (!zustand) {
        if (belegung) xkb_keymap_unref(belegung);
        return;
    }
    if (z.xkbZustand) xkb_state_unref(z.xkbZustand);
    if (z.xkbBelegung) xkb_keymap_unref(z.xkbBelegung);
    z.xkbBelegung = belegung;
    z.xkbZustand = zustand;
}

// The keyboard comes to a frame's surface and stays there until it leaves: keys go to that
// frame, and the core's focus follows.
void TastaturBetreten(void* daten, wl_keyboard*, std::uint32_t, wl_surface* flaeche, wl_array*) {
    WaylandZustand& z = ZustandVon(daten);
    z.wiederholung.aktiv = false;
    z.tastaturBei = WaylandFlaecheSuchen(z, flaeche);
    if (z.tastaturBei) FokusMelden(z, *z.tastaturBei, true);
}
void TastaturVerlassen(void* daten, wl_keyboard*, std::uint32_t, wl_surface* flaeche) {
    WaylandZustand& z = ZustandVon(daten);
    z.wiederholung.aktiv = false;
    if (Nativ* n = WaylandFlaecheSuchen(z, flaeche)) FokusMelden(z, *n, false);
    z.tastaturBei = nullptr;
}

void Taste(void* daten, wl_keyboard*, std::uint32_t serial, std::uint32_t zeit, std::uint32_t taste,
           std::uint32_t zustand) {
    WaylandZustand& z = ZustandVon(daten);
    if (!z.xkbZustand) return;
    const bool gedrueckt = zustand == WL_KEYBOARD_KEY_STATE_PRESSED;
    if (!gedrueckt && z.wiederholung.taste == taste) z.wiederholung.aktiv = false;
    const xkb_keycode_t code = taste + 8; // evdev to xkb
    // The keysym's own character: with Ctrl held that is the letter, not a control code.
    const xkb_keysym_t keysym = xkb_state_key_get_one_sym(z.xkbZustand, code);
    const XkbTaste t = XkbTasteUebersetzen(keysym, xkb_keysym_to_utf32(keysym));
    WaylandEingabe e;
    e.mitHerkunft = true; // screen readers see the lone modifiers too
    e.herkunft =
        XkbHerkunft(keysym, code, xkb_state_serialize_mods(z.xkbZustand, XKB_STATE_MODS_EFFECTIVE), zeit);
    e.rahmen = z.tastaturBei ? z.tastaturBei->rahmen : 0;
    e.vk = t.vk;
    e.zeichen = t.zeichen;
    e.losgelassen = !gedrueckt;
    e.umschalter = Umschalter(z);
    e.stempel = serial;
    WaylandLiefern(z, e);
    if (t.vk == 0 && t.zeichen == 0) return;
    if (gedrueckt && z.wiederholRate > 0 && xkb_keymap_key_repeats(z.xkbBelegung, code))
        z.wiederholung = {true, taste, t, UhrMonotonMs() + z.wiederholVerzug};
}

void UmschalterGeaendert(void* daten, wl_keyboard*, std::uint32_t, std::uint32_t gedrueckt,
                         std::uint32_t eingerastet, std::uint32_t fest, std::uint32_t gruppe) {
    WaylandZustand& z = ZustandVon(daten);
    if (z.xkbZustand) xkb_state_update_mask(z.xkbZustand, gedrueckt, eingerastet, fest, 0, 0, gruppe);
}

void Wiederholrate(void* daten, wl_keyboard*, int32_t rate, int32_t verzug) {
    WaylandZustand& z = ZustandVon(daten);
    z.wiederholRate = rate;
    z.wiederholVerzug = verzug;
}

// Every event has a handler: libwayland calls an empty entry and crashes.
constexpr wl_keyboard_listener kTastatur = {.keymap = Belegung,
                                            .enter = TastaturBetreten,
                                            .leave = TastaturVerlassen,
                                            .key = Taste,
                                            .modifiers = UmschalterGeaendert,
                                            .repeat_info = Wiederholrate};

// ---- Pointer ----

// Whether the pointer is over the frame's client area (else over its own decoration).
bool ImKlient(const WaylandZustand& z) {
    const Nativ& n = *z.zeigerUeber;
    if (!n.bild || !z.system) return false;
    const double faktor = static_cast<double>(n.pufferSkala) / z.system->skala;
    const double x = std::floor(z.zeigerX * faktor) * z.system->skala,
                 y = std::floor(z.zeigerY * faktor) * z.system->skala;
    return x >= n.randX && y >= n.randY && x < n.randX + n.bild->puffer.breite &&
           y < n.randY + n.bild->puffer.hoehe;
}

// stempel: the serial of a button press, for the keyboard requests it may lead to.
void Maus(WaylandZustand& z, Mausart art, std::uint32_t stempel = 0) {
    if (!z.zeigerUeber || !z.zeigerUeber->bild || !z.system) return;
    // From the surface's corner to the client's.
    const Nativ& n = *z.zeigerUeber;
    const double randX = static_cast<double>(n.randX) / n.pufferSkala,
                 randY = static_cast<double>(n.randY) / n.pufferSkala;
    const POINTL p =
        WaylandMausPunkt(z.zeigerX - randX, z.zeigerY - randY, n.pufferSkala, z.system->skala, n.bild->cy);
    WaylandEingabe e;
    e.art = WaylandEingabe::Art::Maus;
    e.rahmen = z.zeigerUeber->rahmen;
    e.maus = art;
    e.x = p.x;
    e.y = p.y;
    e.stempel = stempel;
    WaylandLiefern(z, e);
}

// The end of one pointer frame: one motion however many came, then the wheel's notches; over
// the client area, or anywhere while a button pressed there is held.
void ZeigerRahmen(WaylandZustand& z) {
    if (!z.zeigerUeber) return;
    if (!z.klientGedrueckt && !ImKlient(z)) {
        z.bewegt = false;
        z.rad = {};
        return;
    }
    if (z.bewegt) {
        z.bewegt = false;
        Maus(z, Mausart::Bewegen);
    }
    if (const int schritte = WaylandRadSchritte(z.rad)) {
        WaylandEingabe e;
        e.art = WaylandEingabe::Art::Rad;
        e.rahmen = z.zeigerUeber->rahmen;
        e.schritte = schritte;
        WaylandLiefern(z, e);
    }
}

// A button on the own decoration: the left one moves the window by its title bar, resizes it
// by its edges, or closes it by the button (pressed and released on it); the right one on the
// title bar opens the compositor's window menu.
void DekoKnopf(WaylandZustand& z, bool links, bool gedrueckt, std::uint32_t serial) {
    Nativ& n = *z.zeigerUeber;
    if (!z.system || !z.sitz || !n.deko.da) return;
    const int s = z.system->skala;
    // The pointer in logical pixels from the decorated window's upper left corner.
    const LONG x = static_cast<LONG>(std::floor(z.zeigerX * n.pufferSkala / s)),
               y = static_cast<LONG>(std::floor(z.zeigerY * n.pufferSkala / s));
    const LONG breite = n.breite / s, hoehe = n.hoehe / s;
    const DekoTreffer t = WaylandDekoTreffer(breite, hoehe, x, y, n.bild && n.bild->veraenderbar);
    if (!links) {
        if (gedrueckt && t.teil == DekoTeil::Titel)
            xdg_toplevel_show_window_menu(n.toplevel, z.sitz, serial, WaylandEinheiten(z, n, x - RAHMEN_RAND),
                                          WaylandEinheiten(z, n, y - RAHMEN_RAND - RAHMEN_TITEL));
        return;
    }
    if (!gedrueckt) {
        if (z.dekoGedrueckt && t.teil == DekoTeil::Schliessen) {
            WaylandEingabe e;
            e.art = WaylandEingabe::Art::Schliessen;
            e.rahmen = n.rahmen;
            WaylandLiefern(z, e);
        }
        z.dekoGedrueckt = false;
        return;
    }
    switch (t.teil) {
    case DekoTeil::Titel: xdg_toplevel_move(n.toplevel, z.sitz, serial); break;
    case DekoTeil::Rand: xdg_toplevel_resize(n.toplevel, z.sitz, serial, t.kanten); break;
    case DekoTeil::Schliessen: z.dekoGedrueckt = true; break;
    case DekoTeil::Nichts: break;
    }
}

// The arrow over the frames: a client shows its own pointer picture, or whatever the pointer
// showed before stays.
void ZeigerbildSetzen(WaylandZustand& z, wl_pointer* zeiger, std::uint32_t serial) {
    if (!z.zeigerThema) {
        int groesse = 24;
        if (const char* g = std::getenv("XCURSOR_SIZE"); g && std::atoi(g) > 0) groesse = std::atoi(g);
        z.zeigerThema = wl_cursor_theme_load(std::getenv("XCURSOR_THEME"), groesse * z.ausgabeSkala, z.shm);
        if (!z.zeigerThema) return;
        z.zeigerbild = wl_cursor_theme_get_cursor(z.zeigerThema, "left_ptr");
        if (!z.zeigerbild) z.zeigerbild = wl_cursor_theme_get_cursor(z.zeigerThema, "default");
        z.zeigerFlaeche = wl_compositor_create_surface(z.compositor);
    }
    if (!z.zeigerbild || !z.zeigerFlaeche || z.zeigerbild->image_count == 0) return;
    wl_cursor_image* bild = z.zeigerbild->images[0];
    wl_buffer* buffer = wl_cursor_image_get_buffer(bild);
    if (!buffer) return;
    const int s =
        (bild->width % z.ausgabeSkala == 0 && bild->height % z.ausgabeSkala == 0) ? z.ausgabeSkala : 1;
    if (z.compositorVersion >= 3) wl_surface_set_buffer_scale(z.zeigerFlaeche, s);
    wl_surface_attach(z.zeigerFlaeche, buffer, 0, 0);
    wl_surface_damage(z.zeigerFlaeche, 0, 0, INT32_MAX, INT32_MAX);
    wl_surface_commit(z.zeigerFlaeche);
    wl_pointer_set_cursor(zeiger, serial, z.zeigerFlaeche, static_cast<int32_t>(bild->hotspot_x) / s,
                          static_cast<int32_t>(bild->hotspot_y) / s);
}

void ZeigerBetreten(void* daten, wl_pointer* zeiger, std::uint32_t serial, wl_surface* flaeche, wl_fixed_t x,
                    wl_fixed_t y) {
    WaylandZustand& z = ZustandVon(daten);
    z.zeigerUeber = WaylandFlaecheSuchen(z, flaeche);
    z.dekoGedrueckt = z.klientGedrueckt = false;
    if (!z.zeigerUeber) return;
    ZeigerbildSetzen(z, zeiger, serial);
    z.zeigerX = wl_fixed_to_double(x);
    z.zeigerY = wl_fixed_to_double(y);
    z.bewegt = true;
}

void ZeigerVerlassen(void* daten, wl_pointer*, std::uint32_t, wl_surface*) {
    WaylandZustand& z = ZustandVon(daten);
    z.zeigerUeber = nullptr;
    z.klientGedrueckt = false;
    z.bewegt = false;
    z.rad = {};
}

void ZeigerBewegt(void* daten, wl_pointer*, std::uint32_t, wl_fixed_t x, wl_fixed_t y) {
    WaylandZustand& z = ZustandVon(daten);
    z.zeigerX = wl_fixed_to_double(x);
    z.zeigerY = wl_fixed_to_double(y);
    z.bewegt = true;
    if (z.sitzVersion < 5) ZeigerRahmen(z); // no frame events before version 5
}

void Knopf(void* daten, wl_pointer*, std::uint32_t serial, std::uint32_t, std::uint32_t knopf,
           std::uint32_t zustand) {
    WaylandZustand& z = ZustandVon(daten);
    if (knopf != BTN_LEFT && knopf != BTN_RIGHT) return;
    const bool gedrueckt = zustand == WL_POINTER_BUTTON_STATE_PRESSED;
    if (!z.zeigerUeber) return;
    // A press in the client area belongs to it until the buttons are let go; elsewhere to the
    // decoration.
    const bool klient = gedrueckt ? ImKlient(z) : z.klientGedrueckt;
    if (!klient) return DekoKnopf(z, knopf == BTN_LEFT, gedrueckt, serial);
    ZeigerRahmen(z); // a motion first, in order
    z.klientGedrueckt = gedrueckt;
    if (knopf == BTN_LEFT)
        Maus(z, gedrueckt ? Mausart::Druecken : Mausart::Loslassen, serial);
    else
        Maus(z, gedrueckt ? Mausart::RechtsDruecken : Mausart::RechtsLoslassen, serial);
}

void Achse(void* daten, wl_pointer*, std::uint32_t, std::uint32_t achse, wl_fixed_t wert) {
    WaylandZustand& z = ZustandVon(daten);
    if (achse != WL_POINTER_AXIS_VERTICAL_SCROLL) return;
    z.rad.bewegung += wl_fixed_to_double(wert);
    if (z.sitzVersion < 5) ZeigerRahmen(z);
}

void AchseRasten(void* daten, wl_pointer*, std::uint32_t achse, int32_t rasten) {
    WaylandZustand& z = ZustandVon(daten);
    if (achse != WL_POINTER_AXIS_VERTICAL_SCROLL) return;
    z.rad.notches += rasten;
    z.rad.gezaehlt = true;
}

void ZeigerFrame(void* daten, wl_pointer*) { ZeigerRahmen(ZustandVon(daten)); }
void AchsenQuelle(void*, wl_pointer*, std::uint32_t) {}
void AchseHalt(void* daten, wl_pointer*, std::uint32_t, std::uint32_t achse) {
    if (achse == WL_POINTER_AXIS_VERTICAL_SCROLL) ZustandVon(daten).rad.bewegung = 0;
}
void AchseWert120(void*, wl_pointer*, std::uint32_t, int32_t) {}

constexpr wl_pointer_listener kZeiger = {.enter = ZeigerBetreten,
                                         .leave = ZeigerVerlassen,
                                         .motion = ZeigerBewegt,
                                         .button = Knopf,
                                         .axis = Achse,
                                         .frame = ZeigerFrame,
                                         .axis_source = AchsenQuelle,
                                         .axis_stop = AchseHalt,
                                         .axis_discrete = AchseRasten,
                                         .axis_value120 = AchseWert120};

// ---- Seat ----

void Faehigkeiten(void* daten, wl_seat* sitz, std::uint32_t faehig) {
    WaylandZustand& z = ZustandVon(daten);
    const bool zeiger = faehig & WL_SEAT_CAPABILITY_POINTER, tastatur = faehig & WL_SEAT_CAPABILITY_KEYBOARD;
    if (zeiger && !z.zeiger) {
        z.zeiger = wl_seat_get_pointer(sitz);
        wl_pointer_add_listener(z.zeiger, &kZeiger, &z);
    } else if (!zeiger && z.zeiger) {
        wl_pointer_destroy(z.zeiger);
        z.zeiger = nullptr;
        z.zeigerUeber = nullptr;
    }
    if (tastatur && !z.tastatur) {
        z.tastatur = wl_seat_get_keyboard(sitz);
        wl_keyboard_add_listener(z.tastatur, &kTastatur, &z);
    } else if (!tastatur && z.tastatur) {
        wl_keyboard_destroy(z.tastatur);
        z.tastatur = nullptr;
        z.wiederholung.aktiv = false;
    }
}
void SitzName(void*, wl_seat*, const char*) {}

constexpr wl_seat_listener kSitz = {.capabilities = Faehigkeiten, .name = SitzName};

} // namespace

void WaylandSitzBinden(WaylandZustand& z, wl_registry* registry, std::uint32_t name, std::uint32_t version) {
    z.sitzVersion = static_cast<int>(std::min<std::uint32_t>(version, 7));
    z.sitz =
        static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, std::min(version, 7u)));
    wl_seat_add_listener(z.sitz, &kSitz, &z);
}

void WaylandSitzFreigeben(WaylandZustand& z) {
    if (z.tastatur) wl_keyboard_destroy(z.tastatur);
    if (z.zeiger) wl_pointer_destroy(z.zeiger);
    if (z.zeigerFlaeche) wl_surface_destroy(z.zeigerFlaeche);
    if (z.zeigerThema) wl_cursor_theme_destroy(z.zeigerThema);
    if (z.sitz) wl_seat_destroy(z.sitz);
    z.tastatur = nullptr;
    z.zeiger = nullptr;
    z.zeigerFlaeche = nullptr;
    z.zeigerThema = nullptr;
    z.sitz = nullptr;
}

// A held key repeats: the compositor leaves that to the client.
void WaylandWiederholen(WaylandZustand& z) {
    if (!z.wiederholung.aktiv || z.wiederholRate <= 0) return;
    const std::int64_t jetzt = UhrMonotonMs();
    if (jetzt < z.wiederholung.faellig) return;
    WaylandEingabe e;
    e.rahmen = z.tastaturBei ? z.tastaturBei->rahmen : 0;
    e.vk = z.wiederholung.was.vk;
    e.zeichen = z.wiederholung.was.zeichen;
    e.umschalter = Umschalter(z);
    WaylandLiefern(z, e);
    z.wiederholung.faellig += std::max(1, 1000 / z.wiederholRate);
    if (z.wiederholung.faellig <= jetzt) z.wiederholung.faellig = jetzt + std::max(1, 1000 / z.wiederholRate);
}

void WaylandSitzVergessen(WaylandZustand& z, const Nativ& n) {
    if (z.zeigerUeber == &n) z.zeigerUeber = nullptr, z.klientGedrueckt = false;
    if (z.tastaturBei == &n) z.tastaturBei = nullptr;
}
