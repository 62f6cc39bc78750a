// The X11 host's ICCCM and EWMH properties and requests.
#include "platform/x11hinweise.h"

#include <cstdlib>
#include <cstring>

namespace {

// Carries the host's requests to the X server and packs the hint words for the window manager.
// Questions come in pairs: the Erfragen half sends and returns cookies, the Abholen half waits for
// the replies and frees them, so many questions can share one round trip. A cookie belongs to the
// connection that issued it and is redeemed once. The setters and WurzelBitten neither wait nor
// check for errors, and nothing here flushes explicitly, so a request may sit in xcb's buffer
// until the caller flushes or waits for a reply.
struct Atomname {
    const char* name;
    xcb_atom_t X11Atome::*feld;
};

// A row's index links its name, its cookie and its field, so both atom functions must walk the
// table alike. A new atom needs a field, a row and a higher kX11AtomAnzahl.
constexpr Atomname kAtome[] = {
    {"WM_PROTOCOLS", &X11Atome::wmProtocols},
    {"WM_DELETE_WINDOW", &X11Atome::wmDeleteWindow},
    {"WM_STATE", &X11Atome::wmState},
    {"UTF8_STRING", &X11Atome::utf8String},
    {"_NET_SUPPORTED", &X11Atome::netSupported},
    {"_NET_SUPPORTING_WM_CHECK", &X11Atome::netSupportingWmCheck},
    {"_NET_CURRENT_DESKTOP", &X11Atome::netCurrentDesktop},
    {"_NET_WORKAREA", &X11Atome::netWorkarea},
    {"_NET_FRAME_EXTENTS", &X11Atome::netFrameExtents},
    {"_NET_REQUEST_FRAME_EXTENTS", &X11Atome::netRequestFrameExtents},
    {"_NET_ACTIVE_WINDOW", &X11Atome::netActiveWindow},
    {"_NET_WM_NAME", &X11Atome::netWmName},
    {"_NET_WM_ICON", &X11Atome::netWmIcon},
    {"_NET_WM_PID", &X11Atome::netWmPid},
    {"_NET_WM_USER_TIME", &X11Atome::netWmUserTime},
    {"_NET_WM_WINDOW_TYPE", &X11Atome::netWmWindowType},
    {"_NET_WM_WINDOW_TYPE_NORMAL", &X11Atome::netWmWindowTypeNormal},
};
static_assert(std::size(kAtome) == kX11AtomAnzahl);

// ICCCM's flags of WM_NORMAL_HINTS and WM_HINTS.
constexpr std::uint32_t kUsPosition = 1, kUsSize = 2, kPPosition = 4, kPSize = 8, kMinSize = 16,
                        kMaxSize = 32, kResizeInc = 64, kWinGravity = 512;
// The first two are flag bits; kNormalState is the value of the initial state field.
constexpr std::uint32_t kInputHint = 1, kStateHint = 2, kNormalState = 1;

// Negative places survive as two's complement: -5 goes out as 0xFFFFFFFB, which a reader of signed
// values takes as -5 again.
std::uint32_t Wort(int wert) { return static_cast<std::uint32_t>(wert); }

} // namespace

// The 0 for only_if_exists makes the server create names it does not know yet, so a missing name
// is no error.
X11AtomFragen AtomeErfragen(xcb_connection_t* c) {
    X11AtomFragen fragen{};
    for (std::size_t i = 0; i < kX11AtomAnzahl; ++i)
        fragen[i] =
            xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(kAtome[i].name)), kAtome[i].name);
    return fragen;
}

// The loop runs on after a missing reply, so that each cookie is redeemed and each reply freed;
// the field of a missing one keeps its value.
bool AtomeAbholen(xcb_connection_t* c, const X11AtomFragen& fragen, X11Atome& atome) {
    bool alle = true;
    for (std::size_t i = 0; i < kX11AtomAnzahl; ++i) {
        xcb_intern_atom_reply_t* antwort = xcb_intern_atom_reply(c, fragen[i], nullptr);
        alle = alle && antwort;
        if (antwort) atome.*kAtome[i].feld = antwort->atom;
        std::free(antwort);
    }
    return alle;
}

// The length counts 32-bit values, not bytes. An empty span leaves the property present with no
// values.
void EigenschaftSetzen(xcb_connection_t* c, xcb_window_t fenster, xcb_atom_t name, xcb_atom_t typ,
                       std::span<const std::uint32_t> werte) {
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, fenster, name, typ, 32,
                        static_cast<std::uint32_t>(werte.size()), werte.data());
}

// Sends the bytes without a terminating zero; typ has to name their encoding, as no conversion
// happens here.
void TextSetzen(xcb_connection_t* c, xcb_window_t fenster, xcb_atom_t name, xcb_atom_t typ,
                std::string_view text) {
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, fenster, name, typ, 8,
                        static_cast<std::uint32_t>(text.size()), text.data());
}

xcb_get_property_cookie_t WerteErfragen(xcb_connection_t* c, xcb_window_t fenster, xcb_atom_t name,
                                        xcb_atom_t typ) {
    // Up to 64 KiB of values: more than any property asked for here holds.
    return xcb_get_property(c, 0, fenster, name, typ, 0, 16384);
}

std::vector<std::uint32_t> WerteAbholen(xcb_connection_t* c, xcb_get_property_cookie_t frage) {
    std::vector<std::uint32_t> werte;
    xcb_get_property_reply_t* antwort = xcb_get_property_reply(c, frage, nullptr);
    // A property that does not exist comes back with format 0, and one of another type with no
    // value bytes, so both give an empty vector.
    if (antwort && antwort->format == 32) {
        const auto* anfang = static_cast<const std::uint32_t*>(xcb_get_property_value(antwort));
        // The length is in bytes: 12 bytes make 3 values. They are copied because the pointer
        // reaches into the reply freed below.
        werte.assign(anfang, anfang + xcb_get_property_value_length(antwort) / 4);
    }
    std::free(antwort);
    return werte;
}

void WurzelBitten(xcb_connection_t* c, xcb_window_t wurzel, xcb_window_t fenster, xcb_atom_t art,
                  const std::array<std::uint32_t, 5>& daten) {
    xcb_client_message_event_t nachricht{};
    nachricht.response_type = XCB_CLIENT_MESSAGE;
    nachricht.format = 32;
    nachricht.window = fenster;
    nachricht.type = art;
    std::memcpy(nachricht.data.data32, daten.data(), sizeof nachricht.data.data32);
    // The event goes to the root, with the masks a window manager selects there; the window
    // concerned is named only inside the message.
    xcb_send_event(c, 0, wurzel, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&nachricht));
}

std::array<std::uint32_t, 18> NormaleHinweise(const Groessenwunsch& w) {
    // flags, x, y, width, height, min, max, increments, aspects, base size, gravity
    std::array<std::uint32_t, 18> h{};
    // Place and size each get exactly one origin flag. A fixed window placed by the user but sized
    // by the program ends with 1 + 8 + 16 + 512 + 32 = 569.
    h[0] = (w.ortVomNutzer ? kUsPosition : kPPosition) | (w.groesseVomNutzer ? kUsSize : kPSize) | kMinSize |
           kWinGravity;
    h[1] = Wort(w.x), h[2] = Wort(w.y), h[3] = Wort(w.breite), h[4] = Wort(w.hoehe);
    if (w.veraenderbar) {
        // No base size is flagged, so ICCCM counts the steps from the minimum: minimum 100 and
        // step 2 allow 100, 102, 104.
        h[0] |= kResizeInc;
        h[5] = Wort(w.minBreite), h[6] = Wort(w.minHoehe);
        h[9] = Wort(w.schritt), h[10] = Wort(w.schritt);
    } else {
        h[0] |= kMaxSize;
        // Equal minimum and maximum are what fix the size: a 300 by 200 window gets both as 300 by
        // 200.
        h[5] = h[7] = Wort(w.breite);
        h[6] = h[8] = Wort(w.hoehe);
    }
    h[17] = w.schwerkraft;
    return h;
}

// The other six words stay zero, and no flag announces them.
std::array<std::uint32_t, 9> FensterHinweise() { return {kInputHint | kStateHint, 1, kNormalState}; }
