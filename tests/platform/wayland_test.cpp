// The Wayland host's translations, without a compositor: keys through real xkb keymaps, pointer
// positions, wheel notches, the buffer scale, the changed part of a picture, and the backlog of
// input while the message queue is full.
#include "basis/cp437.h"
#include "platform/host_wayland.h"

#include <gtest/gtest.h>
#include <linux/input-event-codes.h>
#include <xkbcommon/xkbcommon.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

namespace {

// ---- Keys -----------------------------------------------------------------------------------

// A keyboard as a compositor describes it: a keymap from the system's xkb data and its state.
class Tastatur {
public:
    Tastatur(const char* layout, const char* variante = "") {
        kontext_ = xkb_context_new(XKB_CONTEXT_NO_ENVIRONMENT_NAMES);
        const xkb_rule_names namen{"evdev", "pc105", layout, variante, ""};
        belegung_ =
            kontext_ ? xkb_keymap_new_from_names(kontext_, &namen, XKB_KEYMAP_COMPILE_NO_FLAGS) : nullptr;
        zustand_ = belegung_ ? xkb_state_new(belegung_) : nullptr;
    }
    ~Tastatur() {
        if (zustand_) xkb_state_unref(zustand_);
        if (belegung_) xkb_keymap_unref(belegung_);
        if (kontext_) xkb_context_unref(kontext_);
    }
    Tastatur(const Tastatur&) = delete;
    Tastatur& operator=(const Tastatur&) = delete;

    bool Bereit() const { return zustand_ != nullptr; }

    // Holds the keys (evdev codes) down, then translates the key as the host does.
    XkbTaste Druecken(std::uint32_t taste, const std::vector<std::uint32_t>& gehalten = {}) {
        for (std::uint32_t g : gehalten) xkb_state_update_key(zustand_, g + 8, XKB_KEY_DOWN);
        const xkb_keysym_t keysym = xkb_state_key_get_one_sym(zustand_, taste + 8);
        const XkbTaste t = XkbTasteUebersetzen(keysym, xkb_keysym_to_utf32(keysym));
        for (std::uint32_t g : gehalten) xkb_state_update_key(zustand_, g + 8, XKB_KEY_UP);
        return t;
    }

    // Toggles a lock key (NumLock, CapsLock).
    void Tippen(std::uint32_t taste) {
        xkb_state_update_key(zustand_, taste + 8, XKB_KEY_DOWN);
        xkb_state_update_key(zustand_, taste + 8, XKB_KEY_UP);
    }

private:
    xkb_context* kontext_ = nullptr;
    xkb_keymap* belegung_ = nullptr;
    xkb_state* zustand_ = nullptr;
};

struct Tastenfall {
    const char* name;
    const char* layout;
    std::uint32_t taste;
    std::vector<std::uint32_t> gehalten;
    USHORT vk;
    USHORT zeichen;
};

TEST(WaylandTasten, TastenEchterBelegungenGebenIhreVirtuellenTastenUndZeichen) {
    const std::vector<Tastenfall> faelle = {
        {"Return is the main Enter", "us", KEY_ENTER, {}, VK_NEWLINE, '\r'},
        {"keypad Enter stays apart", "us", KEY_KPENTER, {}, VK_ENTER, '\r'},
        {"Escape", "us", KEY_ESC, {}, VK_ESC, 0x1B},
        {"Space", "us", KEY_SPACE, {}, VK_SPACE, ' '},
        {"Tab", "us", KEY_TAB, {}, VK_TAB, '\t'},
        {"Shift+Tab", "us", KEY_TAB, {KEY_LEFTSHIFT}, VK_TAB, '\t'},
        {"Backspace", "us", KEY_BACKSPACE, {}, VK_BACKSPACE, 0x08},
        {"Delete", "us", KEY_DELETE, {}, VK_DELETE, 0x7F},
        {"Insert", "us", KEY_INSERT, {}, VK_INSERT, 0},
        {"Up", "us", KEY_UP, {}, VK_UP, 0},
        {"Down", "us", KEY_DOWN, {}, VK_DOWN, 0},
        {"Left", "us", KEY_LEFT, {}, VK_LEFT, 0},
        {"Right", "us", KEY_RIGHT, {}, VK_RIGHT, 0},
        {"Page Up", "us", KEY_PAGEUP, {}, VK_PAGEUP, 0},
        {"Page Down", "us", KEY_PAGEDOWN, {}, VK_PAGEDOWN, 0},
        {"Home", "us", KEY_HOME, {}, VK_HOME, 0},
        {"End", "us", KEY_END, {}, VK_END, 0},
        {"F1", "us", KEY_F1, {}, VK_F1, 0},
        {"F2", "us", KEY_F2, {}, VK_F2, 0},
        {"F3", "us", KEY_F3, {}, VK_F3, 0},
        {"F4 means nothing", "us", KEY_F4, {}, 0, 0},
        {"Shift+F10", "us", KEY_F10, {KEY_LEFTSHIFT}, VK_F10, 0},
        {"the menu key", "us", KEY_COMPOSE, {}, VK_KONTEXTMENUE, 0},
        {"keypad Home without NumLock", "us", KEY_KP7, {}, VK_HOME, 0},
        {"keypad Page Down without NumLock", "us", KEY_KP3, {}, VK_PAGEDOWN, 0},
        {"keypad Up without NumLock", "us", KEY_KP8, {}, VK_UP, 0},
        {"a letter", "us", KEY_A, {}, 0, 'a'},
        {"a capital with Shift", "us", KEY_A, {KEY_LEFTSHIFT}, 0, 'A'},
        {"Ctrl+F gives the letter", "us", KEY_F, {KEY_LEFTCTRL}, 0, 'f'},
        {"a digit", "us", KEY_1, {}, 0, '1'},
        {"a sign with Shift", "us", KEY_1, {KEY_LEFTSHIFT}, 0, '!'},
        {"German o umlaut in code page 437", "de", KEY_SEMICOLON, {}, 0, 0x94},
        {"German sharp s in code page 437", "de", KEY_MINUS, {}, 0, 0xE1},
        {"German capital U umlaut", "de", KEY_LEFTBRACE, {KEY_LEFTSHIFT}, 0, 0x9A},
        {"German z and y swapped", "de", KEY_Y, {}, 0, 'z'},
        {"the euro sign is not in code page 437", "de", KEY_E, {KEY_RIGHTALT}, 0, 0},
        {"a lone Shift sends nothing", "us", KEY_LEFTSHIFT, {}, 0, 0},
    };
    for (const Tastenfall& f : faelle) {
        Tastatur tastatur(f.layout);
        ASSERT_TRUE(tastatur.Bereit()) << "no xkb data for " << f.layout;
        const XkbTaste t = tastatur.Druecken(f.taste, f.gehalten);
        EXPECT_EQ(t.vk, f.vk) << f.name;
        EXPECT_EQ(t.zeichen, f.zeichen) << f.name;
    }
}

TEST(WaylandTasten, NumLockMachtDenZiffernblockZuZiffern) {
    Tastatur tastatur("us");
    ASSERT_TRUE(tastatur.Bereit());
    tastatur.Tippen(KEY_NUMLOCK);
    EXPECT_EQ(tastatur.Druecken(KEY_KP7).zeichen, '7');
    EXPECT_EQ(tastatur.Druecken(KEY_KP7).vk, 0);
    EXPECT_EQ(tastatur.Druecken(KEY_KPENTER).vk, VK_ENTER) << "Enter is Enter with NumLock too";
}

TEST(WaylandTasten, JedesZeichenDerCodeseite437KommtAlsSeinByteZurueck) {
    // The keysym route: a character typed through any layout arrives as its code page 437 byte.
    for (int byte = 0x20; byte < 0x100; ++byte) {
        if (byte == 0x7F) continue; // Delete, a key of its own
        const char32_t unicode = Cp437ZuUnicode(static_cast<unsigned char>(byte));
        const XkbTaste t = XkbTasteUebersetzen(xkb_utf32_to_keysym(unicode), unicode);
        if (byte == ' ') continue; // the space bar is VK_SPACE as well
        EXPECT_EQ(t.zeichen, byte) << "U+" << std::hex << static_cast<std::uint32_t>(unicode);
        EXPECT_EQ(t.vk, 0) << byte;
    }
}

TEST(WaylandTasten, Umschalterbits) {
    EXPECT_EQ(WaylandUmschalter(false, false, false), 0);
    EXPECT_EQ(WaylandUmschalter(true, false, false), KC_SHIFT);
    EXPECT_EQ(WaylandUmschalter(false, true, true), KC_CTRL | KC_ALT);
}

// ---- Pointer --------------------------------------------------------------------------------

// Every position on the surface lands in the logical pixel whose span on the surface holds it,
// for each pairing of drawing scale and buffer scale the host makes.
TEST(WaylandZeiger, JedeStelleLandetImLogischenPixelDasSieUeberdeckt) {
    constexpr LONG cy = 60;
    struct Skalen {
        int skala, pufferSkala;
    };
    for (const Skalen s : {Skalen{1, 1}, Skalen{2, 2}, Skalen{3, 3}, Skalen{2, 1}, Skalen{4, 1}}) {
        // One logical pixel is skala / pufferSkala units of the surface.
        const double spanne = static_cast<double>(s.skala) / s.pufferSkala;
        for (double x = -4; x < 40; x += 0.125) {
            const POINTL p = WaylandMausPunkt(x, 0, s.pufferSkala, s.skala, cy);
            EXPECT_LE(p.x * spanne, x) << x << " at " << s.skala << "/" << s.pufferSkala;
            EXPECT_GT((p.x + 1) * spanne, x) << x << " at " << s.skala << "/" << s.pufferSkala;
        }
        for (double y = 0; y < cy * spanne; y += 0.125) {
            const POINTL p = WaylandMausPunkt(0, y, s.pufferSkala, s.skala, cy);
            const LONG vonOben = cy - 1 - p.y; // rows counted from the top, as the surface counts
            EXPECT_LE(vonOben * spanne, y);
            EXPECT_GT((vonOben + 1) * spanne, y);
        }
    }
}

TEST(WaylandZeiger, EckenDesClientFensters) {
    EXPECT_EQ(WaylandMausPunkt(0, 0, 1, 1, 338).y, 337) << "the top row";
    EXPECT_EQ(WaylandMausPunkt(0, 337.9, 1, 1, 338).y, 0) << "the bottom row";
    EXPECT_EQ(WaylandMausPunkt(509.5, 0, 2, 2, 338).x, 509);
}

// ---- Wheel ----------------------------------------------------------------------------------

TEST(WaylandRadTest, GezaehlteRastenZumNutzerHinRollenNachUnten) {
    WaylandRad rad;
    rad.notches = 2;
    rad.gezaehlt = true;
    rad.bewegung = 30; // the same turn in continuous units: not counted twice
    EXPECT_EQ(WaylandRadSchritte(rad), -2);
    EXPECT_EQ(WaylandRadSchritte(rad), 0) << "a frame is counted once";
    rad.notches = -1;
    rad.gezaehlt = true;
    EXPECT_EQ(WaylandRadSchritte(rad), 1);
}

TEST(WaylandRadTest, StetigeBewegungSammeltSichUeberMehrereEreignisseAn) {
    // A touchpad: small steps make a notch only together, in either direction, and nothing is
    // lost at the change of direction.
    WaylandRad rad;
    int summe = 0;
    for (int i = 0; i < 25; ++i) {
        rad.bewegung += 4; // toward the user
        summe += WaylandRadSchritte(rad);
    }
    EXPECT_EQ(summe, -10); // 100 units
    for (int i = 0; i < 5; ++i) {
        rad.bewegung -= 6;
        summe += WaylandRadSchritte(rad);
    }
    EXPECT_EQ(summe, -7); // 70 units
    EXPECT_NEAR(rad.bewegung, 0, 1e-9);
}

// ---- Scale ----------------------------------------------------------------------------------

TEST(WaylandSkala, PufferskalaFolgtDerAusgabeNurWoDieZeichnungEsTut) {
    struct Fall {
        int skala, ausgabe, erwartet;
    };
    for (const Fall f : {Fall{1, 1, 1}, Fall{2, 2, 2}, Fall{3, 3, 3}, Fall{2, 1, 1}, Fall{1, 2, 1},
                         Fall{3, 2, 1}, Fall{4, 2, 1}})
        EXPECT_EQ(WaylandPufferSkala(f.skala, f.ausgabe), f.erwartet) << f.skala << " on " << f.ausgabe;
}

// ---- Changed area ---------------------------------------------------------------------------

// Against a count over every pixel: random changes in random areas of random pictures, with
// the shown picture's unused top byte set as the Wayland host sets it, and rows of the shown
// picture longer than the frame's as the X11 host's shadow may have.
TEST(WaylandGeaendertTest, TrifftDieGrenzenJedesGeaendertenPixels) {
    std::mt19937 zufall(7);
    for (int runde = 0; runde < 400; ++runde) {
        Bildpuffer bild;
        const int breite = 1 + static_cast<int>(zufall() % 40), hoehe = 1 + static_cast<int>(zufall() % 30);
        bild.Anlegen(breite, hoehe, 0xCCCCCC);
        const int altBreite = breite + static_cast<int>(zufall() % 3);
        std::vector<std::uint32_t> alt(static_cast<std::size_t>(altBreite) * hoehe, 0x123456);
        for (int y = 0; y < hoehe; ++y)
            for (int x = 0; x < breite; ++x)
                alt[static_cast<std::size_t>(y) * altBreite + x] =
                    bild.At(x, y) | (runde % 2 ? 0xFF000000 : 0);
        const int aenderungen = static_cast<int>(zufall() % 4);
        for (int a = 0; a < aenderungen; ++a) {
            const int x = static_cast<int>(zufall() % breite), y = static_cast<int>(zufall() % hoehe);
            bild.At(x, y) = zufall() & 0xFFFFFF;
        }
        const int x0 = static_cast<int>(zufall() % (breite + 1)) - 2,
                  y0 = static_cast<int>(zufall() % (hoehe + 1)) - 2;
        const Flaeche f{x0, y0, x0 + static_cast<int>(zufall() % (breite + 4)),
                        y0 + static_cast<int>(zufall() % (hoehe + 4))};

        Flaeche erwartet{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
        for (int y = std::max(0, f.y0); y < std::min(hoehe, f.y1); ++y)
            for (int x = std::max(0, f.x0); x < std::min(breite, f.x1); ++x)
                if (bild.At(x, y) != (alt[static_cast<std::size_t>(y) * altBreite + x] & 0xFFFFFF))
                    erwartet = {std::min(erwartet.x0, x), std::min(erwartet.y0, y),
                                std::max(erwartet.x1, x + 1), std::max(erwartet.y1, y + 1)};
        const Flaeche g = Geaendert(bild, alt.data(), altBreite, f);
        if (erwartet.x0 == INT32_MAX) {
            EXPECT_TRUE(g.Leer()) << "round " << runde;
            continue;
        }
        EXPECT_EQ(g.x0, erwartet.x0) << "round " << runde;
        EXPECT_EQ(g.y0, erwartet.y0) << "round " << runde;
        EXPECT_EQ(g.x1, erwartet.x1) << "round " << runde;
        EXPECT_EQ(g.y1, erwartet.y1) << "round " << runde;
    }
}

// ---- Backlog --------------------------------------------------------------------------------

// A window system without a host, whose queue the test fills and drains by hand.
struct Schlange {
    Fenstersystem system;
    // Keys go to the focus window's frame: here a frame without a client.
    Schlange() {
        auto rahmen = std::make_unique<Fenster>();
        rahmen->hwnd = 0x10000;
        rahmen->eltern = HWND_DESKTOP;
        rahmen->bild = std::make_unique<Rahmenbild>();
        system.fenster.push_back(std::move(rahmen));
        system.fokus = 0x10000;
    }

    void Fuellen(int anzahl) {
        while (system.schlangeAnzahl < anzahl)
            ASSERT_TRUE(NachrichtEinreihen(system, 0x10000, WM_NULL, 0, 0));
    }
    // Takes every message out; returns the characters of the WM_CHARs, in order.
    std::vector<USHORT> Leeren() {
        std::vector<USHORT> zeichen;
        for (; system.schlangeAnzahl > 0; --system.schlangeAnzahl) {
            const QMSG& m = system.schlange[static_cast<std::size_t>(system.schlangeAnfang)];
            if (m.msg == WM_CHAR) zeichen.push_back(SHORT1FROMMP(m.mp2));
            system.schlangeAnfang = (system.schlangeAnfang + 1) % kSchlangeKapazitaet;
        }
        return zeichen;
    }
};

// A key for the frame that has the keyboard.
WaylandEingabe Zeichen(USHORT z) {
    WaylandEingabe e;
    e.rahmen = 0x10000;
    e.zeichen = z;
    return e;
}

// wl_keyboard.enter and leave reach the core in their place among the keys: the frame gets the
// keyboard and loses it, and keys for no frame (after a leave) are dropped.
TEST(WaylandRueckstauTest, DieTastaturKommtUndGehtInDerReihenfolgeMitDenTasten) {
    Schlange s;
    WaylandRueckstau rueckstau;
    WaylandEingabe fokus;
    fokus.art = WaylandEingabe::Art::Fokus;
    fokus.rahmen = 0x10000;
    fokus.erhalten = true;
    rueckstau.Liefern(s.system, fokus);
    EXPECT_EQ(s.system.aktiv, 0x10000u);
    rueckstau.Liefern(s.system, Zeichen('a'));
    fokus.erhalten = false;
    rueckstau.Liefern(s.system, fokus);
    EXPECT_EQ(s.system.aktiv, 0u);
    WaylandEingabe niemand = Zeichen('b');
    niemand.rahmen = 0;
    rueckstau.Liefern(s.system, niemand);
    EXPECT_EQ(s.Leeren(), std::vector<USHORT>{'a'});
}

TEST(WaylandRueckstauTest, EingabeWartetBeiVollerSchlangeUndKommtInReihenfolgeAn) {
    Schlange s;
    WaylandRueckstau rueckstau;
    rueckstau.Liefern(s.system, Zeichen('a'));
    EXPECT_TRUE(rueckstau.Leer()) << "with room, input goes straight in";
    EXPECT_EQ(s.Leeren(), std::vector<USHORT>{'a'});

    s.Fuellen(kSchlangeKapazitaet - kEingabeHoechstens + 1);
    std::vector<USHORT> erwartet;
    for (USHORT z = 'A'; z < 'A' + 100; ++z) {
        rueckstau.Liefern(s.system, Zeichen(z));
        erwartet.push_back(z);
    }
    EXPECT_FALSE(rueckstau.Leer());
    EXPECT_TRUE(s.Leeren().empty()) << "nothing got in while there was no room";

    // The queue drains in turns; what waited comes first, then what arrives later.
    std::vector<USHORT> angekommen;
    rueckstau.Liefern(s.system, Zeichen('!'));
    erwartet.push_back('!');
    for (int runde = 0; runde < 10 && (!rueckstau.Leer() || s.system.schlangeAnzahl > 0); ++runde) {
        for (USHORT z : s.Leeren()) angekommen.push_back(z);
        rueckstau.Nachliefern(s.system);
    }
    for (USHORT z : s.Leeren()) angekommen.push_back(z);
    EXPECT_TRUE(rueckstau.Leer());
    EXPECT_EQ(angekommen, erwartet);
}

TEST(WaylandRueckstauTest, EinAngestossenesRadBekommtAlleSeineNachrichtenOderWartet) {
    // The reserve is room for the most messages one piece of input makes.
    Schlange s;
    auto client = std::make_unique<Fenster>();
    client->hwnd = 0x20001;
    client->eltern = 0x20000;
    client->id = FID_CLIENT;
    s.system.fenster.push_back(std::move(client));
    WaylandEingabe rad;
    rad.art = WaylandEingabe::Art::Rad;
    rad.rahmen = 0x20000;
    rad.schritte = -50;

    WaylandRueckstau rueckstau;
    s.Fuellen(kSchlangeKapazitaet - kEingabeHoechstens + 1);
    rueckstau.Liefern(s.system, rad);
    EXPECT_FALSE(rueckstau.Leer()) << "seven free places are too few";
    s.Leeren();
    s.Fuellen(kSchlangeKapazitaet - kEingabeHoechstens);
    rueckstau.Nachliefern(s.system);
    EXPECT_TRUE(rueckstau.Leer());
    EXPECT_EQ(s.system.schlangeAnzahl, kSchlangeKapazitaet) << "every notch the core takes got in";
    const QMSG& letzte = s.system.schlange[static_cast<std::size_t>(
        (s.system.schlangeAnfang + kSchlangeKapazitaet - 1) % kSchlangeKapazitaet)];
    EXPECT_EQ(letzte.msg, WM_VSCROLL);
    EXPECT_EQ(SHORT2FROMMP(letzte.mp2), SB_LINEDOWN);
}

// ---- The own decoration ---------------------------------------------------------------------

// Every pixel of a decorated window against the rule said plainly: the close button first, then
// (resizable only) the outer border with its corners reaching kDekoEcke along each edge, then
// the title bar with the border above it; the client area and the rest of the border are
// nothing.
TEST(WaylandDekoTest, JedesPixelDesFenstersFindetSeinenTeil) {
    const LONG r = RAHMEN_RAND, t = RAHMEN_TITEL;
    for (const LONG breite : {40, 120, 518})
        for (const LONG hoehe : {2 * r + t + 1, 90, 362})
            for (const bool veraenderbar : {false, true}) {
                const DekoRechteck k = WaylandDekoKnopf(breite);
                ASSERT_GT(k.links, r) << "the button lies inside the title bar";
                ASSERT_EQ(k.unten - k.oben, k.rechts - k.links);
                ASSERT_LT(k.unten, r + t);
                for (LONG y = -1; y <= hoehe; ++y)
                    for (LONG x = -1; x <= breite; ++x) {
                        const DekoTreffer tr = WaylandDekoTreffer(breite, hoehe, x, y, veraenderbar);
                        const bool innen = x >= 0 && y >= 0 && x < breite && y < hoehe;
                        const bool rand = x < r || y < r || x >= breite - r || y >= hoehe - r;
                        DekoTeil teil = DekoTeil::Nichts;
                        std::uint32_t kanten = 0;
                        if (!innen) {
                        } else if (veraenderbar && rand) {
                            teil = DekoTeil::Rand;
                            const bool seite = x < r || x >= breite - r, waagrecht = y < r || y >= hoehe - r;
                            const bool links = x < r || (waagrecht && x < kDekoEcke);
                            const bool rechts = x >= breite - r || (waagrecht && x >= breite - kDekoEcke);
                            const bool oben = y < r || (seite && y < kDekoEcke);
                            const bool unten = y >= hoehe - r || (seite && y >= hoehe - kDekoEcke);
                            kanten = (oben ? kKanteOben : 0) | (unten ? kKanteUnten : 0) |
                                     (links ? kKanteLinks : 0) | (rechts ? kKanteRechts : 0);
                        } else if (x >= k.links && x <= k.rechts && y >= k.oben && y <= k.unten) {
                            teil = DekoTeil::Schliessen;
                        } else if (y < r + t) {
                            teil = DekoTeil::Titel;
                        }
                        ASSERT_EQ(tr.teil, teil) << x << "," << y << " of " << breite << "x" << hoehe;
                        ASSERT_EQ(tr.kanten, kanten) << x << "," << y << " of " << breite << "x" << hoehe;
                    }
            }
}

// The picture at each scale: the size of a frame around no client, the title's ink in the title
// bar left of the button (black while active, grey while not), the button's black
// outline where the pointer finds it, and the outer columns of the last title row (the side
// borders beside the client) free of the title bar.
TEST(WaylandDekoTest, BildEnthaeltTitelKnopfUndRaender) {
    const LONG breite = 200, r = RAHMEN_RAND, t = RAHMEN_TITEL;
    for (const int skala : {1, 2}) {
        Schrift schrift;
        ASSERT_EQ(SchriftLaden(schrift, skala), "");
        for (const bool aktiv : {true, false}) {
            Bildpuffer bild;
            WaylandDekoMalen(bild, schrift, skala, breite, "Uhr", aktiv);
            ASSERT_EQ(bild.breite, breite * skala);
            ASSERT_EQ(bild.hoehe, (2 * r + t) * skala);
            const DekoRechteck k = WaylandDekoKnopf(breite);
            for (const LONG x : {k.links, k.rechts})
                for (const LONG y : {k.oben, k.unten})
                    EXPECT_EQ(bild.At(static_cast<int>(x * skala), static_cast<int>(y * skala)),
                              FarbeRgb(CLR_BLACK))
                        << "button corner " << x << "," << y << " at scale " << skala;
            // Inside the title bar's bevel, left of the button: the title's ink, black only while
            // active.
            int tinte = 0, schwarz = 0;
            for (int y = r * skala + skala; y < (r + t - 1) * skala; ++y)
                for (int x = r * skala + skala; x < k.links * skala; ++x) {
                    tinte += bild.At(x, y) != FarbeRgb(CLR_PALEGRAY);
                    schwarz += bild.At(x, y) == FarbeRgb(CLR_BLACK);
                }
            EXPECT_GT(tinte, 20 * skala) << "the title is drawn at scale " << skala;
            EXPECT_EQ(schwarz > 0, aktiv) << "at scale " << skala;
            const int zeile = static_cast<int>((r + t) * skala) - 1;
            for (int x = 0; x < r * skala; ++x) {
                EXPECT_EQ(bild.At(x, zeile), bild.At(x, zeile - 2 * skala)) << "left border, column " << x;
                EXPECT_EQ(bild.At(bild.breite - 1 - x, zeile),
                          bild.At(bild.breite - 1 - x, zeile - 2 * skala))
                    << "right border, column " << x;
            }
        }
    }
}

} // namespace
