// The viewer's window procedure: the page with its headings and links, the scroll bar, the search
// in the strip below, going back, closing.
#include "viewer/betrachter.h"

#include "basis/cp437.h"
#include "platform/host.h"
#include "platform/lesbar.h"
#include "platform/platz.h"
#include "platform/textmass.h"
#include "platform/zeichnen.h"
#include "viewer/leiste.h"
#include "viewer/suche.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

const char* const kKlasse = "Buchfenster";

// The client area, in logical pixels.
constexpr LONG kBreite = 640;
constexpr LONG kHoehe = 720;
constexpr LONG kRand = 16;       // left of the text column
constexpr LONG kRandRechts = 12; // between the text column and the scroll bar
constexpr LONG kRandOben = 10;   // above and below the text column
constexpr LONG kLeiste = 44;     // the strip with the search field and the button at the bottom
constexpr LONG kKnopfBreite = 110;
constexpr LONG kKnopfHoehe = 28;
constexpr LONG kKnopfZeile = kKnopfHoehe + 8; // the button's own row, where the window is narrow
constexpr LONG kBalken = 16;                  // the scroll bar's width, and the height of its buttons
constexpr LONG kFeldBreite = 200;             // the search field where there is room
constexpr LONG kFeldMindestens = 100;         // and where the window is at its narrowest
constexpr LONG kFeldKleinst = 40; // where it is narrower still (a desktop's doing), or the hits many
constexpr LONG kFeldHoehe = 22;
constexpr LONG kMeldungAbstand = 8; // between the field and what it says about the hits
constexpr int kZeilenabstand = 3;   // between two lines' cells
constexpr int kRadZeilen = 3;       // lines per notch of the mouse wheel

// A scroll button or the track held down repeats its step, as on every desktop.
constexpr ULONG ID_WIEDERHOLEN = 1;
constexpr ULONG kErsteWiederholung = 400; // milliseconds
constexpr ULONG kWiederholung = 50;

// What the left mouse button holds down.
enum class Zug { Keiner, PfeilOben, PfeilUnten, SpurOben, SpurUnten, Griff, Verweis };

// Where the keyboard is inside the page while the page has the focus: on the page itself (the keys
// scroll), on a link (Enter follows it) or in the search field (the keys type). Tab goes from link
// to link in reading order, then to the search field and the button.
enum class Halt { Seite, Verweis, Suchfeld };

// The one window of this program and what it shows.
struct Ansicht {
    HAB hab = 0;
    HMQ hmq = 0;
    HWND anwendung = 0;
    HWND knopf = 0;
    Buch buch;
    Texte texte;
    std::string titel; // code page 437
    Zeichenbreiten breiten{};
    int zeilenhoehe = 0;
    int aufstieg = 0;
    int zelle = 0; // the height of a character cell, without the space between lines
    LONG cx = kBreite, cy = kHoehe;
    RECTL knopfPlatz{}; // where the button was put
    Satz satz;
    int satzBreite = -1; // the column width the book was set for
    int versatz = 0;
    std::vector<Lesestelle> zurueck; // where links were followed from, the latest last

    bool suchen = false; // the search field is open
    std::string suche;   // code page 437; kept when the field closes, for F3
    std::vector<Fundstelle> treffer;
    int aktuell = -1;   // the hit shown, -1 for none
    int suchAnfang = 0; // the offset when the search began: hits from there on come first

    Halt halt = Halt::Seite;
    std::size_t haltBlock = 0, haltVerweis = 0; // the link with the focus

    Zug zug = Zug::Keiner;
    LONG mausY = 0;                           // the pointer's row while the track is held
    LONG zugY = 0;                            // where the thumb was caught
    int zugVersatz = 0;                       // the offset then
    std::size_t zugBlock = 0, zugVerweis = 0; // the link pressed
};
Ansicht ansicht;

bool Innen(const RECTL& r, LONG x, LONG y) {
    return x >= r.xLeft && x < r.xRight && y >= r.yBottom && y < r.yTop;
}

void Groesse(LONG& cx, LONG& cy) {
    SWP swp{};
    WinQueryWindowPos(ansicht.anwendung, &swp);
    cx = swp.cx;
    cy = swp.cy;
}

LONG Breite(std::string_view text) { return ZeilenBreite(text, ansicht.breiten); }

std::string Trefferzahl(int aktuell, int anzahl) {
    char text[48];
    std::snprintf(text, sizeof text, ansicht.texte.trefferVon.c_str(), aktuell, anzahl);
    return text;
}

// The room the strip keeps for what it says about the hits: the widest of its texts up to as
// many hits (at least 999, whatever there are: the field beside it keeps its width while the
// reader types).
LONG MeldungBreite(std::size_t treffer) {
    const int anzahl = static_cast<int>(std::max<std::size_t>(999, treffer));
    return std::max(Breite(ansicht.texte.keinTreffer), Breite(Trefferzahl(anzahl, anzahl)));
}
LONG MeldungBreite() { return MeldungBreite(ansicht.treffer.size()); }

// The search row's left part: its label and the gap to the field.
LONG FeldLinks() { return kRand + Breite(ansicht.texte.suchen) + 6; }

// The smallest client width the window asks for: the strip's search field at its narrowest, the
// hits' count and the button side by side.
LONG MindestBreite() {
    return FeldLinks() + kFeldMindestens + kMeldungAbstand + MeldungBreite(0) + kRand + kKnopfBreite + kRand;
}

// The parts of a client of cx x cy, all but the thumb. The strip holds the search row with the
// button beside it; where a desktop makes the window narrower than it asks to be (a tiling one),
// the hits' count and the button go into a second row below.
Betrachterteile Aufteilen(LONG cx, LONG cy) {
    Betrachterteile t{};
    const bool eineZeile = cx >= MindestBreite();
    const LONG leiste = eineZeile ? kLeiste : kLeiste + kKnopfZeile, suchzeile = leiste - kLeiste;
    const LONG balken = cx - kBalken;
    t.leiste = {0, 0, cx, leiste};
    t.spalte = {kRand, leiste + kRandOben, std::max<LONG>(kRand + 1, balken - kRandRechts), cy - kRandOben};
    t.pfeilOben = {balken, cy - kBalken, cx, cy};
    t.pfeilUnten = {balken, leiste, cx, leiste + kBalken};
    t.spur = {balken, leiste + kBalken, cx, std::max<LONG>(leiste + kBalken, cy - kBalken)};
    const LONG feldX = FeldLinks(), feldY = suchzeile + (kLeiste - kFeldHoehe) / 2;
    if (eineZeile) {
        const LONG knopfY = (kLeiste - kKnopfHoehe) / 2;
        t.knopf = {cx - kRand - kKnopfBreite, knopfY, cx - kRand, knopfY + kKnopfHoehe};
        // The field as wide as the room before the button leaves beside the hits' count.
        const LONG frei = t.knopf.xLeft - kRand - MeldungBreite() - kMeldungAbstand - feldX;
        t.suchfeld = {feldX, feldY, feldX + std::clamp(frei, kFeldKleinst, kFeldBreite), feldY + kFeldHoehe};
        t.meldung = {t.suchfeld.xRight + kMeldungAbstand, feldY,
                     t.suchfeld.xRight + kMeldungAbstand + MeldungBreite(), feldY + kFeldHoehe};
        t.hinweis = {kRand, 0, t.knopf.xLeft - kRand, kLeiste};
        return t;
    }
    t.suchfeld = {feldX, feldY, feldX + std::clamp(cx - kRand - feldX, kFeldKleinst, kFeldBreite),
                  feldY + kFeldHoehe};
    const LONG knopfY = (kKnopfZeile - kKnopfHoehe) / 2, meldungY = (kKnopfZeile - kFeldHoehe) / 2;
    // The button no narrower than its word.
    const LONG knopfBreite = std::clamp(cx - 2 * kRand - MeldungBreite() - kMeldungAbstand,
                                        Breite(ansicht.texte.schliessen) + 16, kKnopfBreite);
    t.knopf = {cx - kRand - knopfBreite, knopfY, cx - kRand, knopfY + kKnopfHoehe};
    t.meldung = {kRand, meldungY, kRand + MeldungBreite(), meldungY + kFeldHoehe};
    t.hinweis = {kRand, suchzeile, cx - kRand, leiste};
    return t;
}

// Sets the book again when the column's width has changed; the reader stays where he was.
const Satz& Gesetzt(LONG cx, LONG cy) {
    const RECTL spalte = Aufteilen(cx, cy).spalte;
    const int breite = std::max<LONG>(1, spalte.xRight - spalte.xLeft);
    if (breite != ansicht.satzBreite) {
        const bool neu = ansicht.satzBreite < 0;
        const Lesestelle stelle = StelleBei(ansicht.satz, ansicht.versatz);
        ansicht.satz = BuchSetzen(ansicht.buch, breite, ansicht.zeilenhoehe, ansicht.breiten);
        ansicht.satzBreite = breite;
        if (!neu) ansicht.versatz = VersatzFuer(ansicht.satz, stelle);
    }
    return ansicht.satz;
}

Bildlauf Lauf(LONG cx, LONG cy) {
    const RECTL spalte = Aufteilen(cx, cy).spalte;
    const int sicht = std::max<LONG>(0, spalte.yTop - spalte.yBottom);
    const int zeile = ansicht.zeilenhoehe;
    const int hoechstens = std::max(0, Gesetzt(cx, cy).hoehe - sicht);
    ansicht.versatz = std::clamp(ansicht.versatz, 0, hoechstens); // a taller window shows more
    return {ansicht.versatz, hoechstens, zeile, std::max(zeile, sicht - zeile)};
}

// The parts with the thumb where the offset puts it.
Betrachterteile Teile(LONG cx, LONG cy, const Bildlauf& lauf) {
    Betrachterteile t = Aufteilen(cx, cy);
    if (lauf.hoechstens == 0) return t;
    const Griff griff = GriffBerechnen(t.spur.yTop - t.spur.yBottom, t.spalte.yTop - t.spalte.yBottom,
                                       lauf.hoechstens, lauf.versatz);
    const LONG oben = t.spur.yTop - griff.anfang;
    t.griff = {t.spur.xLeft, oben - griff.laenge, t.spur.xRight, oben};
    return t;
}

void Rollen(HWND hwnd, int neu) {
    LONG cx, cy;
    Groesse(cx, cy);
    neu = std::clamp(neu, 0, Lauf(cx, cy).hoechstens);
    if (neu == ansicht.versatz) return;
    ansicht.versatz = neu;
    WinInvalidateRect(hwnd, nullptr, FALSE);
}

// ---- Painting -------------------------------------------------------------------------------

void Text(HPS hps, LONG x, LONG y, std::string_view text) {
    POINTL p{x, y};
    GpiCharStringAt(hps, &p, static_cast<LONG>(text.size()), text.data());
}

// Whether the character at stelle of the block belongs to the link that has the keyboard focus.
bool FokusAufVerweis(std::size_t block, std::size_t stelle) {
    if (ansicht.halt != Halt::Verweis || block != ansicht.haltBlock ||
        WinQueryFocus(HWND_DESKTOP) != ansicht.anwendung)
        return false;
    const auto& verweise = ansicht.satz.bloecke[block].verweise;
    if (ansicht.haltVerweis >= verweise.size()) return false;
    const Verweis& v = verweise[ansicht.haltVerweis];
    return v.anfang <= stelle && stelle < v.ende;
}

// One line of the book, cut where links and hits begin and end; oben is the upper edge of its
// cell in window coordinates.
void ZeileMalen(HPS hps, const Satzzeile& zeile, LONG links, LONG oben) {
    const LONG x = links + zeile.x;
    const LONG grund = oben - 1 - ansicht.aufstieg;
    const bool kopf = zeile.art == Blockart::Ueberschrift || zeile.art == Blockart::Unterueberschrift;
    if (zeile.art == Blockart::Punkt && zeile.ersteZeile) {
        const LONG mitte = links + zeile.x / 2;
        FarbBox(hps, CLR_DARKBLUE, {mitte - 2, grund + 2}, {mitte + 1, grund + 5});
    }
    const Satzblock& block = ansicht.satz.bloecke[zeile.block];
    const std::size_t anfang = zeile.anfang, ende = anfang + zeile.text.size();
    const auto [vonTreffer, bisTreffer] = TrefferIn(ansicht.treffer, zeile.block, anfang, ende);
    std::vector<std::size_t> grenzen{anfang, ende};
    const auto grenze = [&](std::size_t i) {
        if (i > anfang && i < ende) grenzen.push_back(i);
    };
    for (const Verweis& v : block.verweise) grenze(v.anfang), grenze(v.ende);
    for (std::size_t i = vonTreffer; i < bisTreffer; ++i)
        grenze(ansicht.treffer[i].anfang), grenze(ansicht.treffer[i].ende);
    std::sort(grenzen.begin(), grenzen.end());
    grenzen.erase(std::unique(grenzen.begin(), grenzen.end()), grenzen.end());

    for (std::size_t g = 0; g + 1 < grenzen.size(); ++g) {
        const std::size_t von = grenzen[g], bis = grenzen[g + 1];
        const std::string_view stueck = std::string_view(zeile.text).substr(von - anfang, bis - von);
        const LONG sx = x + Breite(std::string_view(zeile.text).substr(0, von - anfang));
        const LONG breite = Breite(stueck);
        const bool verweis = std::any_of(block.verweise.begin(), block.verweise.end(),
                                         [&](const Verweis& v) { return v.anfang <= von && von < v.ende; });
        int treffer = -1;
        for (std::size_t i = vonTreffer; i < bisTreffer; ++i)
            if (ansicht.treffer[i].anfang <= von && von < ansicht.treffer[i].ende)
                treffer = static_cast<int>(i);
        const bool aktuell = treffer >= 0 && treffer == ansicht.aktuell;
        if (treffer >= 0 && ansicht.suchen)
            FarbBox(hps, aktuell ? CLR_DARKBLUE : CLR_YELLOW, {sx, oben - ansicht.zelle},
                    {sx + breite - 1, oben - 1});
        const LONG farbe = aktuell && ansicht.suchen ? CLR_WHITE
                           : verweis                 ? CLR_BLUE
                           : kopf                    ? CLR_DARKBLUE
                                                     : CLR_BLACK;
        GpiSetColor(hps, farbe);
        Text(hps, sx, grund, stueck);
        // One face at one size: headings stand out by colour and by a second print one pixel over.
        if (kopf) Text(hps, sx + 1, grund, stueck);
        if (verweis) FarbLinie(hps, farbe, {sx, grund - 2}, {sx + breite - 1, grund - 2});
        if (verweis && FokusAufVerweis(zeile.block, von))
            Punktiert(hps, {sx - 1, oben - ansicht.zelle - 1}, {sx + breite, oben});
    }
}

void Seite(HPS hps, LONG cy, const Betrachterteile& t, const Bildlauf& lauf) {
    const Satz& satz = ansicht.satz;
    const LONG oben = t.spalte.yTop + lauf.versatz; // the window row of the book's top
    // From the line reaching into the margin above the column; only whole lines at the bottom:
    // a cell cut by the strip below would show half a line of text.
    for (std::size_t i = ErsteZeileAb(satz, lauf.versatz - kRandOben); i < satz.zeilen.size(); ++i) {
        const Satzzeile& zeile = satz.zeilen[i];
        const LONG zeileOben = oben - zeile.oben;
        if (zeileOben - ansicht.zeilenhoehe < t.spalte.yBottom) break;
        ZeileMalen(hps, zeile, t.spalte.xLeft, zeileOben);
    }
    for (int linie : satz.linien) {
        const LONG y = oben - linie;
        if (y >= t.spalte.yBottom && y < cy)
            FarbLinie(hps, CLR_DARKBLUE, {t.spalte.xLeft, y}, {t.spalte.xRight - 1, y});
    }
}

// A raised face (a button, the thumb), or a flat pressed one.
void Erhaben(HPS hps, const RECTL& r, bool gedrueckt) {
    if (r.xRight <= r.xLeft || r.yTop <= r.yBottom) return;
    FaseMalen(hps, {r.xLeft, r.yBottom}, {r.xRight - 1, r.yTop - 1},
              gedrueckt ? kLeisteGedruecktFase : kLeistenFase);
}

void Pfeil(HPS hps, const RECTL& r, bool nachOben, bool gedrueckt, bool aktiv) {
    Erhaben(hps, r, gedrueckt);
    const LONG versatz = gedrueckt ? 1 : 0;
    const LONG mitte = (r.xLeft + r.xRight) / 2 + versatz - (gedrueckt ? 0 : 1);
    const LONG grund = (r.yBottom + r.yTop) / 2 - versatz + (nachOben ? -2 : 1);
    for (LONG i = 0; i < 4; ++i) {
        const LONG y = nachOben ? grund + 3 - i : grund - 3 + i;
        FarbLinie(hps, aktiv ? CLR_BLACK : CLR_DARKGRAY, {mitte - i, y}, {mitte + i, y});
    }
}

void Bildlaufleiste(HPS hps, const Betrachterteile& t, const Bildlauf& lauf) {
    const bool aktiv = lauf.hoechstens > 0;
    FarbBox(hps, CLR_WHITE, {t.spur.xLeft, t.spur.yBottom}, {t.spur.xRight - 1, t.spur.yTop - 1});
    FarbLinie(hps, CLR_DARKGRAY, {t.spur.xLeft, t.pfeilUnten.yBottom}, {t.spur.xLeft, t.pfeilOben.yTop - 1});
    Pfeil(hps, t.pfeilOben, true, ansicht.zug == Zug::PfeilOben, aktiv);
    Pfeil(hps, t.pfeilUnten, false, ansicht.zug == Zug::PfeilUnten, aktiv);
    if (aktiv) Erhaben(hps, t.griff, false);
}

std::string Meldung() {
    if (ansicht.suche.empty()) return {};
    if (ansicht.treffer.empty()) return ansicht.texte.keinTreffer;
    return Trefferzahl(ansicht.aktuell + 1, static_cast<int>(ansicht.treffer.size()));
}

// The keys type into the search field: it is open and has the focus.
bool FeldHatFokus() {
    return ansicht.suchen && ansicht.halt == Halt::Suchfeld &&
           WinQueryFocus(HWND_DESKTOP) == ansicht.anwendung;
}

// The hint, or as many of its parts (set apart by four blanks) as fit the width, else as much of
// its beginning.
std::string_view Hinweis(std::string_view hinweis, LONG breite) {
    if (Breite(hinweis) <= breite) return hinweis;
    for (std::size_t luecke = hinweis.rfind("    "); luecke != std::string_view::npos && luecke > 0;
         luecke = hinweis.rfind("    ", luecke - 1))
        if (Breite(hinweis.substr(0, luecke)) <= breite) return hinweis.substr(0, luecke);
    while (!hinweis.empty() && Breite(hinweis) > breite) hinweis.remove_suffix(1);
    return hinweis;
}

// The base line of a text centred in the box's height.
LONG Grundlinie(const RECTL& box) {
    return box.yBottom + (box.yTop - box.yBottom - ansicht.zelle) / 2 + (ansicht.zelle - ansicht.aufstieg);
}

// The strip at the bottom: the search field while searching, else a hint at the keys.
void Leiste(HPS hps, LONG cx, const Betrachterteile& t) {
    const LONG oben = t.leiste.yTop;
    FarbBox(hps, CLR_PALEGRAY, {0, 0}, {cx - 1, oben - 1});
    FarbLinie(hps, CLR_DARKGRAY, {0, oben - 1}, {cx - 1, oben - 1});
    const LONG grund = Grundlinie(t.suchfeld);
    if (!ansicht.suchen) {
        GpiSetColor(hps, CLR_DARKGRAY);
        Text(hps, kRand, grund, Hinweis(ansicht.texte.hinweis, t.hinweis.xRight - t.hinweis.xLeft));
        return;
    }
    GpiSetColor(hps, CLR_BLACK);
    Text(hps, kRand, grund, ansicht.texte.suchen);
    const RECTL& f = t.suchfeld;
    FaseMalen(hps, {f.xLeft, f.yBottom}, {f.xRight - 1, f.yTop - 1}, kFeldFase);
    // The end of a long search text, where the typing happens.
    std::string_view sichtbar = ansicht.suche;
    while (!sichtbar.empty() && Breite(sichtbar) > f.xRight - f.xLeft - 10) sichtbar.remove_prefix(1);
    GpiSetColor(hps, CLR_BLACK);
    Text(hps, f.xLeft + 4, grund, sichtbar);
    const LONG marke = f.xLeft + 4 + Breite(sichtbar) + 1;
    if (FeldHatFokus()) FarbLinie(hps, CLR_BLACK, {marke, f.yBottom + 3}, {marke, f.yTop - 4});
    Text(hps, t.meldung.xLeft, Grundlinie(t.meldung), Meldung());
}

void KnopfAnordnen(const RECTL& knopf) {
    const RECTL& alt = ansicht.knopfPlatz;
    if (knopf.xLeft == alt.xLeft && knopf.yBottom == alt.yBottom && knopf.xRight == alt.xRight &&
        knopf.yTop == alt.yTop)
        return;
    ansicht.knopfPlatz = knopf;
    WinSetWindowPos(ansicht.knopf, HWND_TOP, knopf.xLeft, knopf.yBottom, knopf.xRight - knopf.xLeft,
                    knopf.yTop - knopf.yBottom, SWP_MOVE | SWP_SIZE);
}

void Malen(HWND hwnd) {
    LONG cx, cy;
    Groesse(cx, cy);
    const Bildlauf lauf = Lauf(cx, cy);
    const Betrachterteile t = Teile(cx, cy, lauf);
    KnopfAnordnen(t.knopf);
    HPS hps = WinBeginPaint(hwnd, 0, nullptr);
    GpiErase(hps);
    Seite(hps, cy, t, lauf);
    Bildlaufleiste(hps, t, lauf);
    Leiste(hps, cx, t);
    WinEndPaint(hps);
}

// ---- Links and going back -------------------------------------------------------------------

// The link under the point (client coordinates), as its block and its number there.
bool VerweisBei(LONG x, LONG y, std::size_t& block, std::size_t& nummer) {
    LONG cx, cy;
    Groesse(cx, cy);
    const Bildlauf lauf = Lauf(cx, cy);
    const RECTL spalte = Aufteilen(cx, cy).spalte;
    if (x < spalte.xLeft || x >= spalte.xRight || y < spalte.yBottom || y >= cy) return false;
    const Satz& satz = ansicht.satz;
    const int reihe = spalte.yTop + lauf.versatz - 1 - y; // rows below the book's top
    const std::size_t i = ErsteZeileAb(satz, reihe);
    if (i >= satz.zeilen.size() || satz.zeilen[i].oben > reihe) return false;
    const Satzzeile& zeile = satz.zeilen[i];
    LONG links = spalte.xLeft + zeile.x;
    for (std::size_t k = 0; k < zeile.text.size(); ++k) {
        const LONG rechts = links + ansicht.breiten[static_cast<unsigned char>(zeile.text[k])];
        if (x >= links && x < rechts) {
            const auto& verweise = satz.bloecke[zeile.block].verweise;
            for (std::size_t n = 0; n < verweise.size(); ++n)
                if (verweise[n].anfang <= zeile.anfang + k && zeile.anfang + k < verweise[n].ende) {
                    block = zeile.block;
                    nummer = n;
                    return true;
                }
            return false;
        }
        links = rechts;
    }
    return false;
}

void Folgen(HWND hwnd, std::size_t ziel) {
    if (ziel >= ansicht.satz.bloecke.size()) return;
    ansicht.zurueck.push_back(StelleBei(ansicht.satz, ansicht.versatz));
    Rollen(hwnd, ansicht.satz.bloecke[ziel].oben);
}

void Zurueck(HWND hwnd) {
    if (ansicht.zurueck.empty()) return;
    const Lesestelle stelle = ansicht.zurueck.back();
    ansicht.zurueck.pop_back();
    Rollen(hwnd, VersatzFuer(ansicht.satz, stelle));
}

// ---- Search ---------------------------------------------------------------------------------

// Scrolls the line with the character at stelle of the block into view unless it is there: a
// third of the way down, where the eye looks.
void StelleZeigen(HWND hwnd, std::size_t blockNummer, std::size_t stelle) {
    const Satz& satz = ansicht.satz;
    const Satzblock& block = satz.bloecke[blockNummer];
    std::size_t i = block.ersteZeile;
    while (i + 1 < block.ersteZeile + block.zeilen && satz.zeilen[i + 1].anfang <= stelle) ++i;
    LONG cx, cy;
    Groesse(cx, cy);
    const RECTL spalte = Aufteilen(cx, cy).spalte;
    const int sicht = spalte.yTop - spalte.yBottom;
    const int oben = satz.zeilen[i].oben;
    if (oben >= ansicht.versatz && oben + ansicht.zeilenhoehe <= ansicht.versatz + sicht) return;
    Rollen(hwnd, oben - sicht / 3);
}

// The current hit in view.
void Zeigen(HWND hwnd) {
    if (ansicht.aktuell < 0) return;
    const Fundstelle& f = ansicht.treffer[static_cast<std::size_t>(ansicht.aktuell)];
    StelleZeigen(hwnd, f.block, f.anfang);
}

void SucheNeu(HWND hwnd) {
    ansicht.treffer = AllesFinden(ansicht.satz, ansicht.suche);
    ansicht.aktuell = ansicht.treffer.empty() ? -1 : 0;
    for (std::size_t i = 0; i < ansicht.treffer.size(); ++i)
        if (ansicht.satz.bloecke[ansicht.treffer[i].block].oben >= ansicht.suchAnfang) {
            ansicht.aktuell = static_cast<int>(i);
            break;
        }
    Zeigen(hwnd);
    WinInvalidateRect(hwnd, nullptr, FALSE);
}

void SucheOeffnen(HWND hwnd, bool leer) {
    if (!ansicht.suchen) ansicht.suchAnfang = ansicht.versatz;
    ansicht.suchen = true;
    ansicht.halt = Halt::Suchfeld;
    WinSetFocus(HWND_DESKTOP, hwnd);
    if (leer) ansicht.suche.clear();
    SucheNeu(hwnd);
}

void SucheSchliessen(HWND hwnd) {
    ansicht.suchen = false;
    if (ansicht.halt == Halt::Suchfeld) ansicht.halt = Halt::Seite;
    ansicht.treffer.clear();
    ansicht.aktuell = -1;
    WinInvalidateRect(hwnd, nullptr, FALSE);
}

void Weiter(HWND hwnd, int richtung) {
    const int n = static_cast<int>(ansicht.treffer.size());
    if (n == 0) return;
    ansicht.aktuell = ((ansicht.aktuell + richtung) % n + n) % n;
    Zeigen(hwnd);
    WinInvalidateRect(hwnd, nullptr, FALSE);
}

// A key while the search field is open; false for keys it leaves to the page.
bool Suchtaste(HWND hwnd, USHORT vk, USHORT zeichen, bool befehl, bool umschalt) {
    switch (vk) {
    case VK_ESC: SucheSchliessen(hwnd); return true;
    case VK_NEWLINE:
    case VK_ENTER:
    case VK_F3: Weiter(hwnd, umschalt ? -1 : 1); return true;
    case VK_BACKSPACE:
        if (!ansicht.suche.empty()) {
            ansicht.suche.pop_back();
            SucheNeu(hwnd);
        }
        return true;
    default: break;
    }
    if (befehl || zeichen < 0x20 || zeichen == 0x7F || zeichen > 0xFF) return false;
    ansicht.suche += static_cast<char>(zeichen);
    SucheNeu(hwnd);
    return true;
}

// ---- The keyboard's stops ---------------------------------------------------------------------

// A place Tab stops at: a link, the search field, or the button.
struct Stopp {
    Halt halt = Halt::Seite;
    std::size_t block = 0, verweis = 0;
    bool knopf = false;
};

// Every link in reading order, then the search field and the button.
std::vector<Stopp> Stopps() {
    std::vector<Stopp> stopps;
    const Satz& satz = BetrachterSatz();
    for (std::size_t b = 0; b < satz.bloecke.size(); ++b)
        for (std::size_t n = 0; n < satz.bloecke[b].verweise.size(); ++n)
            stopps.push_back({Halt::Verweis, b, n});
    stopps.push_back({Halt::Suchfeld});
    stopps.push_back({Halt::Seite, 0, 0, true});
    return stopps;
}

// Where the keyboard is now among the stops; -1 on the page itself.
int StoppJetzt(const std::vector<Stopp>& stopps) {
    const auto n = static_cast<int>(stopps.size());
    if (WinQueryFocus(HWND_DESKTOP) == ansicht.knopf) return n - 1;
    if (ansicht.halt == Halt::Suchfeld && ansicht.suchen) return n - 2;
    for (int i = 0; ansicht.halt == Halt::Verweis && i < n - 2; ++i)
        if (stopps[static_cast<std::size_t>(i)].block == ansicht.haltBlock &&
            stopps[static_cast<std::size_t>(i)].verweis == ansicht.haltVerweis)
            return i;
    return -1;
}

// Tab (schritt 1) and Shift+Tab (-1), wrapping round. From the page itself Tab goes to the first
// link from the top of the view on, Shift+Tab to the button.
void Tabulator(HWND hwnd, int schritt) {
    const std::vector<Stopp> stopps = Stopps();
    const auto n = static_cast<int>(stopps.size());
    int ziel = StoppJetzt(stopps);
    if (ziel >= 0) {
        ziel = (ziel + schritt + n) % n;
    } else if (schritt < 0) {
        ziel = n - 1;
    } else {
        ziel = 0;
        while (ziel < n - 2 &&
               ansicht.satz.bloecke[stopps[static_cast<std::size_t>(ziel)].block].unten <= ansicht.versatz)
            ++ziel;
    }
    const Stopp& s = stopps[static_cast<std::size_t>(ziel)];
    WinInvalidateRect(hwnd, nullptr, FALSE); // the mark or the caret moves
    if (s.knopf) {
        WinSetFocus(HWND_DESKTOP, ansicht.knopf);
        return;
    }
    WinSetFocus(HWND_DESKTOP, hwnd);
    if (s.halt == Halt::Suchfeld) return SucheOeffnen(hwnd, false);
    ansicht.halt = Halt::Verweis;
    ansicht.haltBlock = s.block;
    ansicht.haltVerweis = s.verweis;
    StelleZeigen(hwnd, s.block, ansicht.satz.bloecke[s.block].verweise[s.verweis].anfang);
}

// ---- Input ----------------------------------------------------------------------------------

// The keys of the page, the button's among them (it hands them on); Tab, Shift+F10 and what is
// not the page's go on to the frame.
MRESULT Taste(HWND hwnd, MPARAM mp1, MPARAM mp2) {
    const USHORT flags = SHORT1FROMMP(mp1);
    const USHORT vk = (flags & KC_VIRTUALKEY) ? SHORT2FROMMP(mp2) : 0;
    const USHORT zeichen = (flags & KC_CHAR) ? SHORT1FROMMP(mp2) : 0;
    const bool strg = flags & KC_CTRL, alt = flags & KC_ALT, umschalt = flags & KC_SHIFT;
    if (vk == VK_TAB && !strg && !alt) {
        if (!(flags & KC_KEYUP)) Tabulator(hwnd, umschalt ? -1 : 1);
        return TRUE;
    }
    if (flags & KC_KEYUP) return TRUE;
    if ((strg && (zeichen == 'f' || zeichen == 'F')) || zeichen == 0x06) {
        SucheOeffnen(hwnd, true);
        return TRUE;
    }
    if (FeldHatFokus() && Suchtaste(hwnd, vk, zeichen, strg || alt, umschalt)) return TRUE;
    if (ansicht.suchen && vk == VK_ESC) {
        SucheSchliessen(hwnd);
        return TRUE;
    }
    if (ansicht.halt == Halt::Verweis && (vk == VK_NEWLINE || vk == VK_ENTER) &&
        WinQueryFocus(HWND_DESKTOP) == hwnd) {
        ansicht.halt = Halt::Seite;
        Folgen(hwnd, ansicht.satz.bloecke[ansicht.haltBlock].verweise[ansicht.haltVerweis].ziel);
        WinInvalidateRect(hwnd, nullptr, FALSE);
        return TRUE;
    }
    if (vk == VK_F3 && !ansicht.suche.empty()) {
        SucheOeffnen(hwnd, false);
        Weiter(hwnd, umschalt ? -1 : 1);
        return TRUE;
    }
    if (zeichen == '/' && !strg && !alt) {
        SucheOeffnen(hwnd, true);
        return TRUE;
    }
    if (vk == VK_BACKSPACE || (alt && vk == VK_LEFT)) {
        Zurueck(hwnd);
        return TRUE;
    }
    LONG cx, cy;
    Groesse(cx, cy);
    const Bildlauf lauf = Lauf(cx, cy);
    switch (vk) {
    case VK_ESC: WinPostMsg(hwnd, WM_QUIT, 0, 0); return TRUE;
    case VK_UP: Rollen(hwnd, lauf.versatz - lauf.zeile); return TRUE;
    case VK_DOWN: Rollen(hwnd, lauf.versatz + lauf.zeile); return TRUE;
    case VK_PAGEUP: Rollen(hwnd, lauf.versatz - lauf.seite); return TRUE;
    case VK_PAGEDOWN: Rollen(hwnd, lauf.versatz + lauf.seite); return TRUE;
    case VK_HOME: Rollen(hwnd, 0); return TRUE;
    case VK_END: Rollen(hwnd, lauf.hoechstens); return TRUE;
    default: return WinDefWindowProc(hwnd, WM_CHAR, mp1, mp2);
    }
}

// The wheel: each notch is one SB_LINEUP or SB_LINEDOWN.
void Rad(HWND hwnd, MPARAM mp2) {
    const int schritt = kRadZeilen * ansicht.zeilenhoehe;
    switch (SHORT2FROMMP(mp2)) {
    case SB_LINEUP: Rollen(hwnd, ansicht.versatz - schritt); break;
    case SB_LINEDOWN: Rollen(hwnd, ansicht.versatz + schritt); break;
    default: break;
    }
}

// One step of what is held: a line for an arrow; a page for the track, until the thumb reaches
// the pointer.
void Schritt(HWND hwnd) {
    LONG cx, cy;
    Groesse(cx, cy);
    const Bildlauf lauf = Lauf(cx, cy);
    const RECTL griff = Teile(cx, cy, lauf).griff;
    switch (ansicht.zug) {
    case Zug::PfeilOben: Rollen(hwnd, lauf.versatz - lauf.zeile); break;
    case Zug::PfeilUnten: Rollen(hwnd, lauf.versatz + lauf.zeile); break;
    case Zug::SpurOben:
        if (ansicht.mausY >= griff.yTop) Rollen(hwnd, lauf.versatz - lauf.seite);
        break;
    case Zug::SpurUnten:
        if (ansicht.mausY < griff.yBottom) Rollen(hwnd, lauf.versatz + lauf.seite);
        break;
    default: break;
    }
}

void Druecken(HWND hwnd, LONG x, LONG y) {
    WinSetFocus(HWND_DESKTOP, hwnd); // the keys come back to the page
    if (ansicht.halt == Halt::Verweis) {
        ansicht.halt = Halt::Seite; // the mouse leaves no mark of the keyboard's behind
        WinInvalidateRect(hwnd, nullptr, FALSE);
    }
    LONG cx, cy;
    Groesse(cx, cy);
    const Bildlauf lauf = Lauf(cx, cy);
    const Betrachterteile t = Teile(cx, cy, lauf);
    ansicht.mausY = y;
    Zug zug = Zug::Keiner;
    if (Innen(t.pfeilOben, x, y))
        zug = Zug::PfeilOben;
    else if (Innen(t.pfeilUnten, x, y))
        zug = Zug::PfeilUnten;
    else if (Innen(t.spur, x, y) && lauf.hoechstens > 0)
        zug = Innen(t.griff, x, y) ? Zug::Griff : y >= t.griff.yTop ? Zug::SpurOben : Zug::SpurUnten;
    else if (VerweisBei(x, y, ansicht.zugBlock, ansicht.zugVerweis))
        zug = Zug::Verweis;
    if (zug == Zug::Keiner) return;
    ansicht.zug = zug;
    WinSetCapture(HWND_DESKTOP, hwnd);
    if (zug == Zug::Griff) {
        ansicht.zugY = y;
        ansicht.zugVersatz = lauf.versatz;
    } else if (zug != Zug::Verweis) {
        Schritt(hwnd);
        WinStartTimer(ansicht.hab, hwnd, ID_WIEDERHOLEN, kErsteWiederholung);
    }
    WinInvalidateRect(hwnd, nullptr, FALSE); // a pressed button looks pressed
}

void Bewegen(HWND hwnd, LONG y) {
    ansicht.mausY = y;
    if (ansicht.zug != Zug::Griff) return;
    LONG cx, cy;
    Groesse(cx, cy);
    const Bildlauf lauf = Lauf(cx, cy);
    const Betrachterteile t = Teile(cx, cy, lauf);
    Rollen(hwnd, VersatzNachZug(ansicht.zugVersatz, ansicht.zugY - y, t.spur.yTop - t.spur.yBottom,
                                t.griff.yTop - t.griff.yBottom, lauf.hoechstens));
}

void Loslassen(HWND hwnd, LONG x, LONG y) {
    if (ansicht.zug == Zug::Keiner) return;
    const Zug zug = ansicht.zug;
    ansicht.zug = Zug::Keiner;
    WinStopTimer(ansicht.hab, hwnd, ID_WIEDERHOLEN);
    WinSetCapture(HWND_DESKTOP, 0);
    WinInvalidateRect(hwnd, nullptr, FALSE);
    std::size_t block, nummer;
    // A link is followed where it is let go of, as a button is pressed.
    if (zug == Zug::Verweis && VerweisBei(x, y, block, nummer) && block == ansicht.zugBlock &&
        nummer == ansicht.zugVerweis)
        Folgen(hwnd, ansicht.satz.bloecke[block].verweise[nummer].ziel);
}

void Wiederholen(HWND hwnd) {
    if (ansicht.zug == Zug::Keiner || ansicht.zug == Zug::Griff || ansicht.zug == Zug::Verweis) {
        WinStopTimer(ansicht.hab, hwnd, ID_WIEDERHOLEN);
        return;
    }
    Schritt(hwnd);
    WinStartTimer(ansicht.hab, hwnd, ID_WIEDERHOLEN, kWiederholung);
}

LONG MausX(MPARAM mp1) { return static_cast<SHORT>(SHORT1FROMMP(mp1)); }
LONG MausY(MPARAM mp1) { return static_cast<SHORT>(SHORT2FROMMP(mp1)); }

void Knopf(HWND hwnd) {
    ansicht.knopf =
        WinCreateWindow(hwnd, WC_BUTTON, ansicht.texte.schliessen.c_str(), WS_VISIBLE | BS_PUSHBUTTON,
                        ansicht.cx - kRand - kKnopfBreite, (kLeiste - kKnopfHoehe) / 2, kKnopfBreite,
                        kKnopfHoehe, hwnd, HWND_TOP, ID_BUCH_SCHLIESSEN, nullptr, nullptr);
}

// The smallest client height: the strip and a few lines.
LONG MindestHoehe() { return kLeiste + 2 * kRandOben + 6 * ansicht.zeilenhoehe; }

// The clock's window, the height of its top part to keep in sight and its other windows, when
// the clock said where they are: in the screen's pixels, made logical (each box to the logical
// pixels it touches).
bool UhrPlatz(Kasten& uhr, int& frei, std::vector<Kasten>& andere) {
    const char* text = std::getenv(kUhrPlatzVariable);
    if (!text || !UhrPlatzLesen(text, uhr, frei, &andere)) return false;
    const int s = std::max(1, PlattformSkala());
    const auto abwaerts = [s](int v) { return v >= 0 ? v / s : -((-v + s - 1) / s); };
    const auto aufwaerts = [s](int v) { return v >= 0 ? (v + s - 1) / s : -(-v / s); };
    const auto logisch = [&](const Kasten& k) {
        return Kasten{abwaerts(k.links), abwaerts(k.unten), aufwaerts(k.rechts), aufwaerts(k.oben)};
    };
    uhr = logisch(uhr);
    for (Kasten& k : andere) k = logisch(k);
    frei = aufwaerts(frei);
    return true;
}

// Beside the clock, inside the work area.
Kasten Platzieren(HWND rahmen) {
    PlattformArbeitsplatz platz;
    PlattformArbeitsplatzLesen(rahmen, platz);
    Platzwunsch w;
    ArbeitsplatzUebernehmen(platz, w);
    w.uhrBekannt = UhrPlatz(w.uhr, w.freiHoehe, w.andere);
    w.breite = kBreite;
    w.hoehe = kHoehe;
    w.minBreite = MindestBreite();
    w.minHoehe = MindestHoehe();
    return PlatzWaehlen(w);
}

void Messen() {
    for (int c = 0; c < 256; ++c) ansicht.breiten[c] = TextmassBreite(std::string(1, static_cast<char>(c)));
    ansicht.aufstieg = TextmassAufstieg();
    ansicht.zelle = TextmassZellenhoehe();
    ansicht.zeilenhoehe = ansicht.zelle + kZeilenabstand;
}

// ---- Screen readers ---------------------------------------------------------------------------

// The keys of the parts (lesbar.h): the page, the search field, what the strip says; each block of
// the book by its number, each link by its block's and its own.
constexpr ULONG kSeiteTeil = 1, kFeldTeil = 2, kStreifenTeil = 3;
constexpr ULONG kBlockTeil = 0x100;
constexpr ULONG kVerweisTeil = 0x80000000u;
ULONG VerweisTeil(std::size_t block, std::size_t nummer) {
    return kVerweisTeil | static_cast<ULONG>(block << 10) | static_cast<ULONG>(nummer);
}

// What the window shows, for screen readers: the page as a document of the book's blocks (those
// in view shown) with their links, and the strip, the search field while it is open.
void Vorlesen(HWND hwnd) {
    LONG cx, cy;
    Groesse(cx, cy);
    const Bildlauf lauf = Lauf(cx, cy);
    const Betrachterteile t = Teile(cx, cy, lauf);
    const Satz& satz = ansicht.satz;
    const LONG oben = t.spalte.yTop + lauf.versatz; // the window row of the book's top
    const bool seite = WinQueryFocus(HWND_DESKTOP) == hwnd;
    Lesestueck s;
    s.schluessel = kSeiteTeil;
    s.art = Lesart::Dokument;
    s.name = ansicht.titel;
    s.ort = t.spalte;
    s.fokus = seite && ansicht.halt == Halt::Seite;
    PlattformLesestueck(hwnd, s);
    for (std::size_t b = 0; b < satz.bloecke.size(); ++b) {
        const Satzblock& block = satz.bloecke[b];
        s = {};
        s.schluessel = kBlockTeil + static_cast<ULONG>(b);
        s.in = kSeiteTeil;
        const Blockart art = ansicht.buch.bloecke[b].art;
        s.art = art == Blockart::Ueberschrift || art == Blockart::Unterueberschrift ? Lesart::Ueberschrift
                                                                                    : Lesart::Absatz;
        s.text = block.text;
        s.ort = {t.spalte.xLeft, oben - block.unten, t.spalte.xRight, oben - block.oben};
        s.sichtbar = s.ort.yTop > t.spalte.yBottom && s.ort.yBottom < t.spalte.yTop;
        PlattformLesestueck(hwnd, s);
        for (std::size_t n = 0; n < block.verweise.size(); ++n) {
            const Verweis& v = block.verweise[n];
            Lesestueck l;
            l.schluessel = VerweisTeil(b, n);
            l.in = s.schluessel;
            l.art = Lesart::Verweis;
            l.name = l.text = std::string_view(block.text).substr(v.anfang, v.ende - v.anfang);
            l.von = static_cast<LONG>(v.anfang);
            l.bis = static_cast<LONG>(v.ende);
            l.ort = s.ort;
            for (std::size_t i = block.ersteZeile; i < block.ersteZeile + block.zeilen; ++i) {
                const Satzzeile& z = satz.zeilen[i];
                if (v.anfang < z.anfang || v.anfang >= z.anfang + z.text.size()) continue;
                const std::string_view text = z.text;
                const LONG x = t.spalte.xLeft + z.x + Breite(text.substr(0, v.anfang - z.anfang));
                const LONG breite = Breite(text.substr(v.anfang - z.anfang, v.ende - v.anfang));
                l.ort = {x, oben - z.oben - ansicht.zeilenhoehe, x + breite, oben - z.oben};
            }
            l.sichtbar = s.sichtbar;
            l.fokus = FokusAufVerweis(b, v.anfang);
            PlattformLesestueck(hwnd, l);
        }
    }
    s = {};
    if (ansicht.suchen) {
        s.schluessel = kFeldTeil;
        s.art = Lesart::Eingabefeld;
        s.name = ansicht.texte.suchen;
        s.text = ansicht.suche;
        s.ort = t.suchfeld;
        s.fokus = FeldHatFokus();
        PlattformLesestueck(hwnd, s);
    }
    const std::string streifen =
        ansicht.suchen ? Meldung()
                       : std::string(Hinweis(ansicht.texte.hinweis, t.hinweis.xRight - t.hinweis.xLeft));
    s = {};
    s.schluessel = kStreifenTeil;
    s.text = streifen;
    s.ort = ansicht.suchen ? t.meldung : t.hinweis;
    if (!streifen.empty()) PlattformLesestueck(hwnd, s);
}

// A screen reader's request: the focus to the page, the field or a link; a link followed.
void Lesehandlung(HWND hwnd, ULONG teil, MPARAM was) {
    if (teil & kVerweisTeil) {
        const std::size_t b = (teil & ~kVerweisTeil) >> 10, n = teil & 0x3FF;
        if (b >= ansicht.satz.bloecke.size() || n >= ansicht.satz.bloecke[b].verweise.size()) return;
        if (was == LH_AUSLOESEN) {
            ansicht.halt = Halt::Seite;
            Folgen(hwnd, ansicht.satz.bloecke[b].verweise[n].ziel);
        } else {
            WinSetFocus(HWND_DESKTOP, hwnd);
            ansicht.halt = Halt::Verweis;
            ansicht.haltBlock = b;
            ansicht.haltVerweis = n;
            StelleZeigen(hwnd, b, ansicht.satz.bloecke[b].verweise[n].anfang);
        }
    } else if (teil == kFeldTeil && was == LH_FOKUS) {
        SucheOeffnen(hwnd, false);
    } else if (teil == kSeiteTeil && was == LH_FOKUS) {
        WinSetFocus(HWND_DESKTOP, hwnd);
        ansicht.halt = Halt::Seite;
    }
    WinInvalidateRect(hwnd, nullptr, FALSE);
}

} // namespace

MRESULT Buchfensterfunktion(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
    case WM_CREATE: Knopf(hwnd); return 0;
    case WM_PAINT: Malen(hwnd); return 0;
    // The book is set anew for the new width at the paint that follows; the paragraph at the top
    // stays there (Gesetzt).
    case WM_SIZE: return 0;
    case WM_CHAR: return Taste(hwnd, mp1, mp2);
    case WM_VSCROLL: Rad(hwnd, mp2); return 0;
    case WM_BUTTON1DOWN: Druecken(hwnd, MausX(mp1), MausY(mp1)); return 0;
    case WM_MOUSEMOVE: Bewegen(hwnd, MausY(mp1)); return 0;
    case WM_BUTTON1UP: Loslassen(hwnd, MausX(mp1), MausY(mp1)); return 0;
    case WM_TIMER:
        if (SHORT1FROMMP(mp1) == ID_WIEDERHOLEN) Wiederholen(hwnd);
        return 0;
    case WM_COMMAND: WinPostMsg(hwnd, WM_QUIT, 0, 0); return 0;
    case WM_LESBAR: Vorlesen(hwnd); return TRUE;
    case WM_LESEHANDLUNG: Lesehandlung(hwnd, mp1, mp2); return 0;
    default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

HWND BetrachterOeffnen(const Buch& buch) {
    ansicht = {};
    ansicht.hab = WinInitialize(0);
    if (!ansicht.hab) return 0;
    ansicht.hmq = WinCreateMsgQueue(ansicht.hab, 0);
    ansicht.buch = buch;
    ansicht.texte = TexteMachen();
    ansicht.titel = Utf8ZuCp437(buch.titel);
    Messen();
    WinRegisterClass(ansicht.hab, kKlasse, Buchfensterfunktion, CS_SIZEREDRAW, 0);
    const HWND rahmen =
        WinCreateStdWindow(HWND_DESKTOP, 0, FCF_TITLEBAR | FCF_SIZEBORDER | FCF_ICON, kKlasse,
                           ansicht.titel.c_str(), 0, 0, ID_BETRACHTER_ICON, &ansicht.anwendung);
    if (!rahmen) {
        BetrachterSchliessen(0);
        return 0;
    }
    PlattformMindestgroesse(rahmen, MindestBreite(), MindestHoehe());
    const Kasten platz = Platzieren(rahmen);
    ansicht.cx = platz.Breite();
    ansicht.cy = platz.Hoehe();
    WinSetWindowPos(rahmen, HWND_TOP, platz.links - RAHMEN_RAND, platz.unten - RAHMEN_RAND,
                    ansicht.cx + 2 * RAHMEN_RAND, ansicht.cy + 2 * RAHMEN_RAND + RAHMEN_TITEL,
                    SWP_SIZE | SWP_MOVE | SWP_SHOW | SWP_ACTIVATE);
    // The keys scroll the text, so they go to the text window rather than to the button.
    WinSetFocus(HWND_DESKTOP, ansicht.anwendung);
    return rahmen;
}

void BetrachterLaufen(HWND rahmen) {
    QMSG nachricht;
    while (WinGetMsg(ansicht.hab, &nachricht, 0, 0, 0)) WinDispatchMsg(ansicht.hab, &nachricht);
    BetrachterSchliessen(rahmen);
}

void BetrachterSchliessen(HWND rahmen) {
    if (rahmen) WinDestroyWindow(rahmen);
    if (ansicht.hmq) WinDestroyMsgQueue(ansicht.hmq);
    if (ansicht.hab) WinTerminate(ansicht.hab);
    ansicht = {};
}

Bildlauf BetrachterBildlauf() {
    LONG cx, cy;
    Groesse(cx, cy);
    return Lauf(cx, cy);
}

Betrachterteile BetrachterTeile() {
    LONG cx, cy;
    Groesse(cx, cy);
    return Teile(cx, cy, Lauf(cx, cy));
}

const Satz& BetrachterSatz() {
    LONG cx, cy;
    Groesse(cx, cy);
    return Gesetzt(cx, cy);
}

bool BetrachterZeichenOrt(std::size_t block, std::size_t zeichen, POINTL& mitte) {
    LONG cx, cy;
    Groesse(cx, cy);
    const Bildlauf lauf = Lauf(cx, cy);
    const RECTL spalte = Aufteilen(cx, cy).spalte;
    const Satz& satz = ansicht.satz;
    if (block >= satz.bloecke.size()) return false;
    const Satzblock& b = satz.bloecke[block];
    for (std::size_t i = b.ersteZeile; i < b.ersteZeile + b.zeilen; ++i) {
        const Satzzeile& z = satz.zeilen[i];
        if (zeichen < z.anfang || zeichen >= z.anfang + z.text.size()) continue;
        const std::string_view text = z.text;
        const LONG links = spalte.xLeft + z.x + Breite(text.substr(0, zeichen - z.anfang));
        const LONG oben = spalte.yTop + lauf.versatz - z.oben;
        mitte = {links + ansicht.breiten[static_cast<unsigned char>(text[zeichen - z.anfang])] / 2,
                 oben - ansicht.zelle / 2};
        return oben <= spalte.yTop && oben - ansicht.zeilenhoehe >= spalte.yBottom;
    }
    return false;
}

Suchstand BetrachterSuchstand() {
    const Fundstelle stelle =
        ansicht.aktuell >= 0 ? ansicht.treffer[static_cast<std::size_t>(ansicht.aktuell)] : Fundstelle{};
    return {ansicht.suchen, ansicht.suche, ansicht.treffer.size(), ansicht.aktuell, stelle, Meldung()};
}
