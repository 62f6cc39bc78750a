// The accessibility tree: one node per window, control and text the user can read, kept by the
// program, and the adapter module that offers it to screen readers.
//
// The program keeps the tree (Zugangsbaum) and says what changed ("this node's text is now ...");
// an adapter in the module zk_zugang.so (zugang_atspi.cpp) speaks the desktop's protocol, AT-SPI2
// on the accessibility bus, from it: it answers the readers' questions from the tree, turns the
// changes into the events readers follow, and hands the readers' requests (press this button,
// focus that one) back through Zugangshandlung. Nothing here talks to a bus; windows and controls
// never see the protocol. The module is loaded only when the desktop's accessibility bus is
// enabled (zugangsfrage.h), so a program that nobody reads maps none of its libraries.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// A node's number, the same for its whole life; 0 is none. The application is kZugangWurzel.
using ZugangsId = std::uint32_t;
inline constexpr ZugangsId kZugangWurzel = 1;

enum class Rolle : std::uint8_t {
    Anwendung,    // the program, the root: its children are its frames
    Rahmen,       // a window with a title
    Beschriftung, // a text to read: a label, a live value
    Knopf,        // a push button
    Radioknopf,
    Gruppe,       // controls that belong together (a radio group)
    Menue,        // a popup menu
    Menuepunkt,   // one of its lines
    Trenner,      // a separator between menu lines
    Dokument,     // a page of text (the viewer's)
    Ueberschrift, // a heading in it
    Absatz,       // a paragraph in it
    Verweis,      // a link inside a paragraph's text
    Eingabefeld,  // a line the user types into (the viewer's search)
    Meldung,      // a notification: shown for a while when something changed that is said
};

// The states, a bit each.
namespace zustand {
inline constexpr std::uint32_t kFokussiert = 1u << 0;   // has the keyboard focus
inline constexpr std::uint32_t kFokussierbar = 1u << 1; // can take it
inline constexpr std::uint32_t kMarkiert = 1u << 2;     // checked (a radio button)
inline constexpr std::uint32_t kSichtbar = 1u << 3;     // shown on the screen
inline constexpr std::uint32_t kBedienbar = 1u << 4;    // enabled: takes input
inline constexpr std::uint32_t kAktiv = 1u << 5;        // a frame that has the keyboard
inline constexpr std::uint32_t kGedrueckt = 1u << 6;    // a button held down
inline constexpr std::uint32_t kBesucht = 1u << 7;      // a link followed before
inline constexpr std::uint32_t kBearbeitbar = 1u << 8;  // a field the user may type into
inline constexpr std::uint32_t kMehrzeilig = 1u << 9;   // text of several lines
} // namespace zustand

// What a reader may ask a node to do, a bit each: press a button ("click"), choose a menu line
// ("press"), follow a link ("jump").
enum class Aktion : std::uint8_t { Klicken = 1, Druecken = 2, Springen = 4 };

// Physical pixels, origin at the top left: a frame's client area on the screen (where the host
// knows it, Zugangsbaum::BildschirmBekannt), every other node relative to its frame's client area.
struct Grenzen {
    std::int32_t x = 0, y = 0, breite = 0, hoehe = 0;
    friend bool operator==(const Grenzen&, const Grenzen&) = default;
};

// How a change of a node's text is announced: not at all (read when asked), or politely (after
// what the reader is saying).
enum class Ansage : std::uint8_t { Keine, Hoeflich };

struct Zugangsknoten {
    ZugangsId id = 0;
    ZugangsId eltern = 0;
    Rolle rolle = Rolle::Beschriftung;
    std::string name; // UTF-8, as every text of the tree
    std::string text; // what it shows: a label's text, a paragraph, a field's content
    std::string beschreibung;
    std::uint32_t zustaende = 0;
    std::uint8_t aktionen = 0; // Aktion bits
    Grenzen grenzen;
    Ansage ansage = Ansage::Keine;
    std::int32_t von = 0, bis = 0; // a link: its characters in the parent's text, [von, bis)
    std::vector<ZugangsId> kinder; // in reading order

    // What readers were last told (Zugangsbaum::Abholen): a change is what differs from it.
    std::string gemeldeterName;
    std::string gemeldeterText;
    std::uint32_t gemeldeteZustaende = 0;
    Grenzen gemeldeteGrenzen;
    bool vorgemerkt = false; // in the list of nodes to compare
};

// One event for the readers, as Zugangsbaum::Abholen hands them out in order.
enum class Ereignisart : std::uint8_t {
    KindHinzu,    // kind was inserted under id at stelle
    KindWeg,      // kind was removed from id at stelle
    Name,         // id's name is now its name
    Text,         // in id's text, at stelle: the characters alt (laenge: their count) gave way to neu
    Zustand,      // the bit zustand of id is now an
    Grenzen,      // id moved or changed its size
    Ankuendigung, // neu is to be said politely, from id
};

struct Zugangsereignis {
    Ereignisart art = Ereignisart::Name;
    ZugangsId id = 0;
    ZugangsId kind = 0;
    std::int32_t stelle = 0;
    std::uint32_t zustand = 0;
    bool an = false;
    std::string alt, neu;
};

// What a reader asks of the program, carried out by the program's window system (fed back as
// changes of the tree). False when the node cannot do it.
class Zugangshandlung {
public:
    virtual ~Zugangshandlung() = default;
    virtual bool Ausloesen(ZugangsId id, Aktion aktion) = 0;
    virtual bool Fokussieren(ZugangsId id) = 0;
    // The readers' answer to the key shown to them as nummer (Zugangsadapter::TasteVorlegen):
    // genommen, a reader took it for itself.
    virtual void TasteEntschieden(std::uint32_t nummer, bool genommen) = 0;
};

// A key as the readers are shown it before the program takes it.
struct Tastendruck {
    bool losgelassen = false;
    std::uint32_t keysym = 0;  // xkb's
    std::uint32_t code = 0;    // the key's number as X11 counts
    std::uint32_t zustand = 0; // the modifiers, X11's mask
    std::uint32_t zeit = 0;    // ms
    std::string text;          // UTF-8: what it types, else the keysym's name
    bool tippt = false;
};

class Zugangsbaum {
public:
    // The root: the application, named by the program (the desktop name it runs under).
    explicit Zugangsbaum(std::string_view anwendung);

    const Zugangsknoten* Suchen(ZugangsId id) const;
    const Zugangsknoten& Wurzel() const { return *Suchen(kZugangWurzel); }
    // The child's place among its parent's children, -1 if it has none.
    int Stelle(const Zugangsknoten& knoten) const;
    // Whether the child is at that place among its parent's children: without a search.
    bool AnStelle(const Zugangsknoten& knoten, int stelle) const;
    // The frame a node lies in (itself for a frame), nullptr for the root.
    const Zugangsknoten* RahmenVon(const Zugangsknoten& knoten) const;
    std::size_t Anzahl() const { return knoten_.size(); }
    // Calls f for every node, the parents before their children.
    template <class F> void Durchlaufen(F&& f) const { Durchlaufen(Wurzel(), f); }

    // ---- For the program: "this node changed" -------------------------------------------------
    // Inserts the node (its id new and not 0, its parent in the tree) at stelle among the parent's
    // children (-1: the end). What it was given counts as changed: readers hear of the new child.
    // False (nothing done) for an id in use, 0 or an unknown parent.
    bool Einfuegen(Zugangsknoten knoten, int stelle = -1);
    // Removes the node with its descendants; readers hear of the removal.
    void Entfernen(ZugangsId id);
    // Each records a change only when the value differs.
    void NameSetzen(ZugangsId id, std::string_view name);
    void TextSetzen(ZugangsId id, std::string_view text);
    void ZustandSetzen(ZugangsId id, std::uint32_t bits, bool an);
    void GrenzenSetzen(ZugangsId id, const Grenzen& grenzen);
    // The keyboard focus to this node (0: to none): the one that had it loses it.
    void FokusSetzen(ZugangsId id);
    ZugangsId Fokus() const { return fokus_; }
    // Says the text politely, from the node (a change of a node with Ansage::Hoeflich is said by
    // itself).
    void Ankuendigen(ZugangsId id, std::string_view text);
    // Whether the frames' places on the screen are known (X11), or only their client areas (Wayland).
    void BildschirmBekanntSetzen(bool bekannt) { bildschirmBekannt_ = bekannt; }
    bool BildschirmBekannt() const { return bildschirmBekannt_; }
    // The language of the program's texts as a locale ("de_DE"): readers choose their voice by it.
    void SpracheSetzen(std::string_view sprache) { sprache_ = sprache; }
    const std::string& Sprache() const { return sprache_; }

    // ---- For the adapter -------------------------------------------------------------------------
    // The events since the last call, in order; afterwards the readers are taken to know the tree
    // as it is.
    std::vector<Zugangsereignis> Abholen();
    bool HatAenderungen() const { return !strukturell_.empty() || !vorgemerkt_.empty(); }
    void HandlungSetzen(Zugangshandlung* handlung) { handlung_ = handlung; }
    Zugangshandlung* Handlung() const { return handlung_; }

private:
    template <class F> void Durchlaufen(const Zugangsknoten& k, F& f) const {
        f(k);
        for (ZugangsId kind : k.kinder)
            if (const Zugangsknoten* c = Suchen(kind)) Durchlaufen(*c, f);
    }
    Zugangsknoten* Veraenderbar(ZugangsId id);
    void Vormerken(Zugangsknoten& k);
    void Sammeln(ZugangsId id, std::vector<ZugangsId>& ids) const;

    std::unordered_map<ZugangsId, Zugangsknoten> knoten_;
    std::vector<Zugangsereignis> strukturell_; // insertions, removals, announcements, in order
    std::vector<ZugangsId> vorgemerkt_;        // nodes whose values may have changed, in order
    ZugangsId fokus_ = 0;
    bool bildschirmBekannt_ = false;
    std::string sprache_;
    Zugangshandlung* handlung_ = nullptr;
};

// The text with every byte that is not part of a well-formed UTF-8 character replaced by U+FFFD:
// the bus carries nothing else. Every text the tree is given passes through it.
std::string GueltigesUtf8(std::string_view text);

// Characters of a UTF-8 text (code points), and the byte where character n begins (the end for n
// past it).
std::int32_t Zeichenzahl(std::string_view utf8);
std::size_t ZeichenVersatz(std::string_view utf8, std::int32_t n);

// ---- The adapter module ---------------------------------------------------------------------------
// zk_zugang.so (found beside the program or in its helper directory, as the hosts are, kern.h)
// exports
//
//     extern "C" Zugangsadapter* ZkZugangErzeugen();   // a new adapter; the caller owns it
//
// and nothing else. The adapter runs on the thread of the window system that owns the tree and
// waits in that system's one wait: its descriptor and steps are a Wartender's (kern.h).
class Zugangsadapter {
public:
    virtual ~Zugangsadapter() = default;
    // Connects to the accessibility bus at adresse (a D-Bus address) and puts the tree on it; the
    // registration with the desktop's registry completes in the wait. Error or "".
    virtual std::string Starten(Zugangsbaum& baum, const std::string& adresse) = 0;
    // The connection's descriptor.
    virtual int Anschluss() = 0;
    // Before the sleep: sends the tree's changes (Zugangsbaum::Abholen) and what is buffered. The
    // poll() events to sleep for, or -1 (the core's kZurHand) when work is at hand.
    virtual short VorDemWarten() = 0;
    // Its own next deadline, CLOCK_MONOTONIC ms (-1: none): a call awaiting its answer.
    virtual std::int64_t Termin() = 0;
    // After it: the poll() events that came (0: none). Answers the readers' calls.
    virtual void NachDemWarten(short angekommen) = 0;
    // Shows the key to the readers; their answer comes in the wait, as TasteEntschieden with the
    // same nummer, also when there is none in time (then: not taken).
    virtual void TasteVorlegen(std::uint32_t nummer, const Tastendruck& taste) = 0;
};

inline constexpr const char* kZugangsmodulFabrik = "ZkZugangErzeugen";
inline constexpr const char* kZugangsmodulDatei = "zk_zugang.so";

// A new adapter from the module, loaded at the first call and kept (found as the hosts are,
// kern.h); nullptr with the reason in fehler when it cannot be loaded.
std::unique_ptr<Zugangsadapter> ZugangsadapterLaden(std::string& fehler);
