// The X11 host's own window manager properties and resource lookup, without a display: the
// resource matching against Xlib's resource manager on random databases, and the ICCCM hints
// word for word against xcb-icccm's.
#include "platform/x11hinweise.h"
#include "platform/x11ressourcen.h"

#include <gtest/gtest.h>
#include <xcb/xcb_icccm.h>
// After the test framework: Xlib's macros (None, Bool) would break its names.
#include <X11/Xlib.h>
#include <X11/Xresource.h>

#include <cstring>
#include <random>
#include <string>

namespace {

// ---- Resources ------------------------------------------------------------------------------

// Xlib's answer, with a class that no entry names, so that only names match.
std::optional<std::string> XlibSucht(const std::string& datenbank, const std::string& name) {
    static const bool bereit = (XrmInitialize(), true);
    (void)bereit;
    XrmDatabase db = XrmGetStringDatabase(datenbank.c_str());
    std::string klasse;
    for (char c : name) klasse += c == '.' ? '.' : 'K';
    char* typ = nullptr;
    XrmValue wert{};
    std::optional<std::string> ergebnis;
    if (db && XrmGetResource(db, name.c_str(), klasse.c_str(), &typ, &wert) && wert.addr)
        ergebnis = std::string(wert.addr, wert.size > 0 ? wert.size - 1 : 0);
    XrmDestroyDatabase(db);
    return ergebnis;
}

// Random databases of a few entries: names, '?', tight and loose bindings of every kind, blanks,
// comments, escapes and continued lines.
std::string ZufallsDatenbank(std::mt19937& zufall) {
    const char* namen[] = {"Xft", "a", "?", "dpi", "foo", "b"};
    const char* bindungen[] = {".", "*", ".", "*", "..", "*.", ".*"};
    const char* werte[] = {"96", " 144 ", "\t192", "7\\\n2", "\\061x\\\\\\n", "1\\ 2", "\\"};
    std::string datenbank;
    const int eintraege = 1 + static_cast<int>(zufall() % 6);
    for (int e = 0; e < eintraege; ++e) {
        std::string zeile;
        if (zufall() % 11 == 0) zeile += "! ";
        const bool lose = zufall() % 2 == 0;
        const char* vorn[] = {"*", ".*", "*."};
        if (lose) zeile += vorn[zufall() % 3];
        const int glieder = 1 + static_cast<int>(zufall() % 4);
        for (int g = 0; g < glieder; ++g) {
            if (g > 0) zeile += bindungen[zufall() % 7];
            // A tight first component is one the names asked for begin with: Xlib's database
            // tree answers wrongly for some entries whose first component differs.
            zeile += g == 0 && !lose ? namen[zufall() % 3] : namen[zufall() % 6];
        }
        zeile += zufall() % 2 ? ":" : " :\t ";
        zeile += werte[zufall() % 7];
        datenbank += zeile + "\n";
    }
    return datenbank;
}

TEST(X11Ressourcen, WieXlibAufZufaelligenDatenbanken) {
    std::mt19937 zufall(1996);
    const char* anfragen[] = {"Xft.dpi", "a.b.dpi", "Xft.foo.dpi", "a.b.foo.dpi", "a.Xft.dpi"};
    for (int fall = 0; fall < 50000; ++fall) {
        const std::string datenbank = ZufallsDatenbank(zufall);
        for (const char* name : anfragen)
            ASSERT_EQ(RessourceSuchen(datenbank, name), XlibSucht(datenbank, name))
                << "name " << name << ", database:\n"
                << datenbank;
    }
}

TEST(X11Ressourcen, XftDpiWieXrdbEsHinterlaesst) {
    const struct {
        const char* datenbank;
        std::optional<std::string> wert;
    } faelle[] = {
        {"", std::nullopt},
        {"Xft.dpi:\t192\n", "192"},
        {"Xcursor.size:\t24\nXft.antialias:\t1\nXft.dpi:\t144\nXft.hinting:\t1\n", "144"},
        // The more specific entry wins, wherever it stands.
        {"*dpi:\t96\nXft.dpi:\t192\n", "192"},
        {"Xft.dpi:\t192\n*dpi:\t96\n", "192"},
        {"Xft*dpi: 120\n*.dpi: 96\n", "120"},
        // Of two alike, the later; a comment is none.
        {"Xft.dpi: 96\nXft.dpi: 144\n", "144"},
        {"!Xft.dpi: 144\n", std::nullopt},
        {"Xft.dpix: 144\nXXft.dpi: 144\nXft.dpi.x: 1\n", std::nullopt},
    };
    for (const auto& f : faelle) EXPECT_EQ(RessourceSuchen(f.datenbank, "Xft.dpi"), f.wert) << f.datenbank;
}

// ---- Window manager hints -------------------------------------------------------------------

std::array<std::uint32_t, 18> WieXcbIcccm(const Groessenwunsch& w) {
    xcb_size_hints_t h{};
    xcb_icccm_size_hints_set_position(&h, w.ortVomNutzer, w.x, w.y);
    xcb_icccm_size_hints_set_size(&h, w.groesseVomNutzer, w.breite, w.hoehe);
    if (w.veraenderbar) {
        xcb_icccm_size_hints_set_min_size(&h, w.minBreite, w.minHoehe);
        xcb_icccm_size_hints_set_resize_inc(&h, w.schritt, w.schritt);
    } else {
        xcb_icccm_size_hints_set_min_size(&h, w.breite, w.hoehe);
        xcb_icccm_size_hints_set_max_size(&h, w.breite, w.hoehe);
    }
    xcb_icccm_size_hints_set_win_gravity(&h, static_cast<xcb_gravity_t>(w.schwerkraft));
    std::array<std::uint32_t, 18> worte{};
    static_assert(sizeof h == sizeof worte);
    std::memcpy(worte.data(), &h, sizeof h);
    return worte;
}

TEST(X11Hinweise, GroessenhinweiseWieXcbIcccm) {
    const Groessenwunsch faelle[] = {
        {532, 186, 510, 338, false, 0, 0, 1},   // the clock, fixed size, where the layout puts it
        {0, 24, 1584, 1122, true, 640, 400, 2}, // the week overview at scale 2, resizable
        {-8, -30, 632, 172, true, 320, 120, 1}, // partly off the screen
        {0, 0, 1, 1, false, 0, 0, 1},
        {40, 60, 510, 338, false, 0, 0, 1, true, false, XCB_GRAVITY_NORTH_WEST},   // --geometry +40+60
        {0, 0, 1020, 676, false, 0, 0, 2, true, true, XCB_GRAVITY_NORTH_WEST},     // --geometry 1020x676+0+0
        {514, 0, 510, 338, false, 0, 0, 1, true, false, XCB_GRAVITY_NORTH_EAST},   // --geometry -0+0
        {514, 430, 510, 338, false, 0, 0, 1, true, false, XCB_GRAVITY_SOUTH_EAST}, // --geometry -0-0
        {532, 186, 1020, 676, false, 0, 0, 2, false, true},                        // --geometry 1020x676
    };
    for (const Groessenwunsch& w : faelle) EXPECT_EQ(NormaleHinweise(w), WieXcbIcccm(w)) << w.x << "," << w.y;
}

TEST(X11Hinweise, FensterhinweiseWieXcbIcccm) {
    xcb_icccm_wm_hints_t h{};
    xcb_icccm_wm_hints_set_input(&h, 1);
    xcb_icccm_wm_hints_set_normal(&h);
    std::array<std::uint32_t, 9> worte{};
    static_assert(sizeof h == sizeof worte);
    std::memcpy(worte.data(), &h, sizeof h);
    EXPECT_EQ(FensterHinweise(), worte);
}

} // namespace
