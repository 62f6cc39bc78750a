// The accessibility module zk_zugang.so: the program's accessibility tree (zugang.h) on the
// desktop's accessibility bus as AT-SPI2 objects, through sd-bus. One object path per node;
// each D-Bus interface a table of methods and properties answered from the tree; the tree's
// changes sent as the events readers follow.
#include "platform/kern.h"
#include "platform/zugang.h"

#include <atspi/atspi-constants.h>
#include <systemd/sd-bus.h>

#include <poll.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Serves the program's accessibility tree to screen readers over D-Bus, with the tree as the only
// store: handlers look their node up anew in each call and build the answer from it. An incoming
// path passes through `Finden`, which asks `Bietet` whether the node has that interface, and then
// reaches a handler in one of the tables. Outgoing events start as changes queued in the tree,
// which `Melden` fetches and `Senden` turns into signals. Keys travel a third way: offered to the
// registry, remembered by cookie, decided when the answer, an error or the loss of the bus
// arrives. `Starten` must succeed first, then the event loop drives everything through
// `VorDemWarten`, `Termin` and `NachDemWarten`.
constexpr const char* kPfadAnfang = "/org/a11y/atspi/accessible";
constexpr const char* kWurzelPfad = "/org/a11y/atspi/accessible/root";
constexpr const char* kNullPfad = "/org/a11y/atspi/null";
constexpr const char* kCachePfad = "/org/a11y/atspi/cache";
constexpr const char* kRegistry = "org.a11y.atspi.Registry";
constexpr const char* kObjektEreignis = "org.a11y.atspi.Event.Object";
constexpr const char* kFensterEreignis = "org.a11y.atspi.Event.Window";
// The politeness of an announcement as AT-SPI numbers it (polite 1, assertive 2).
constexpr int kHoeflich = 1;

// One row ties a role of the tree to both its AT-SPI number and its AT-SPI name, so `GetRole`,
// `GetRoleName` and the cache entry cannot disagree about a node.
struct Rollenbild {
    Rolle rolle;
    AtspiRole atspi;
    const char* name; // AT-SPI's name of the role
};
constexpr std::array<Rollenbild, 15> kRollen{{
    {Rolle::Anwendung, ATSPI_ROLE_APPLICATION, "application"},
    {Rolle::Rahmen, ATSPI_ROLE_FRAME, "frame"},
    {Rolle::Beschriftung, ATSPI_ROLE_LABEL, "label"},
    {Rolle::Knopf, ATSPI_ROLE_PUSH_BUTTON, "push button"},
    {Rolle::Radioknopf, ATSPI_ROLE_RADIO_BUTTON, "radio button"},
    {Rolle::Gruppe, ATSPI_ROLE_PANEL, "panel"},
    {Rolle::Menue, ATSPI_ROLE_MENU, "menu"},
    {Rolle::Menuepunkt, ATSPI_ROLE_MENU_ITEM, "menu item"},
    {Rolle::Trenner, ATSPI_ROLE_SEPARATOR, "separator"},
    {Rolle::Dokument, ATSPI_ROLE_DOCUMENT_FRAME, "document frame"},
    {Rolle::Ueberschrift, ATSPI_ROLE_HEADING, "heading"},
    {Rolle::Absatz, ATSPI_ROLE_PARAGRAPH, "paragraph"},
    {Rolle::Verweis, ATSPI_ROLE_LINK, "link"},
    {Rolle::Eingabefeld, ATSPI_ROLE_ENTRY, "entry"},
    {Rolle::Meldung, ATSPI_ROLE_NOTIFICATION, "notification"},
}};

const Rollenbild& RolleVon(Rolle r) {
    for (const Rollenbild& b : kRollen)
        if (b.rolle == r) return b;
    // A role without a row is reported as a label, the third entry of `kRollen`. The fallback goes
    // by position, so inserting or reordering rows above it changes what unknown roles become.
    return kRollen[2];
}

// Each state of the tree with the AT-SPI states it stands for and their names in the events.
struct Zustandsbild {
    // A single bit, since `Melden` compares it for equality with the state of an event, while
    // `Zustaende` tests it against the node's whole mask.
    std::uint32_t bit;
    // Room for two because one bit of the tree may stand for a pair, as `kSichtbar` does for
    // showing and visible. An unused second place holds `ATSPI_STATE_INVALID` here and a null
    // pointer in `namen`; both loops skip these fillers.
    AtspiStateType atspi[2];
    const char* namen[2];
};
constexpr std::array<Zustandsbild, 10> kZustaende{{
    {zustand::kFokussiert, {ATSPI_STATE_FOCUSED, ATSPI_STATE_INVALID}, {"focused", nullptr}},
    {zustand::kFokussierbar, {ATSPI_STATE_FOCUSABLE, ATSPI_STATE_INVALID}, {"focusable", nullptr}},
    {zustand::kMarkiert, {ATSPI_STATE_CHECKED, ATSPI_STATE_INVALID}, {"checked", nullptr}},
    {zustand::kSichtbar, {ATSPI_STATE_SHOWING, ATSPI_STATE_VISIBLE}, {"showing", "visible"}},
    {zustand::kBedienbar, {ATSPI_STATE_ENABLED, ATSPI_STATE_SENSITIVE}, {"enabled", "sensitive"}},
    {zustand::kAktiv, {ATSPI_STATE_ACTIVE, ATSPI_STATE_INVALID}, {"active", nullptr}},
    {zustand::kGedrueckt, {ATSPI_STATE_PRESSED, ATSPI_STATE_INVALID}, {"pressed", nullptr}},
    {zustand::kBesucht, {ATSPI_STATE_VISITED, ATSPI_STATE_INVALID}, {"visited", nullptr}},
    {zustand::kBearbeitbar, {ATSPI_STATE_EDITABLE, ATSPI_STATE_INVALID}, {"editable", nullptr}},
    {zustand::kMehrzeilig, {ATSPI_STATE_MULTI_LINE, ATSPI_STATE_INVALID}, {"multi-line", nullptr}},
}};

constexpr std::array<std::pair<Aktion, const char*>, 3> kAktionen{
    {{Aktion::Klicken, "click"}, {Aktion::Druecken, "press"}, {Aktion::Springen, "jump"}}};

// Decides three things at once: whether a node offers the Text interface, whether it may offer
// Hypertext, and whether `Zustaende` adds the selectable-text and single-line states. A role added
// here changes all of them together.
bool Textrolle(Rolle r) {
    return r == Rolle::Beschriftung || r == Rolle::Absatz || r == Rolle::Ueberschrift ||
           r == Rolle::Verweis || r == Rolle::Eingabefeld;
}

// Looks at direct children only, and an id that the tree no longer knows counts as no link.
bool HatVerweise(const Zugangsbaum& baum, const Zugangsknoten& k) {
    return std::any_of(k.kinder.begin(), k.kinder.end(), [&](ZugangsId kind) {
        const Zugangsknoten* c = baum.Suchen(kind);
        return c && c->rolle == Rolle::Verweis;
    });
}

// The interfaces a node offers, each with the test whether it does.
enum class Schnittstelle { Accessible, Application, Component, Action, Text, Hypertext, Hyperlink, Document };
constexpr std::array<std::pair<Schnittstelle, const char*>, 8> kSchnittstellen{{
    {Schnittstelle::Accessible, "org.a11y.atspi.Accessible"},
    {Schnittstelle::Application, "org.a11y.atspi.Application"},
    {Schnittstelle::Component, "org.a11y.atspi.Component"},
    {Schnittstelle::Action, "org.a11y.atspi.Action"},
    {Schnittstelle::Text, "org.a11y.atspi.Text"},
    {Schnittstelle::Hypertext, "org.a11y.atspi.Hypertext"},
    {Schnittstelle::Hyperlink, "org.a11y.atspi.Hyperlink"},
    {Schnittstelle::Document, "org.a11y.atspi.Document"},
}};

// The single source for which interfaces a node has: `Schnittstellen` lists them by it and
// `Finden` dispatches by it, so a reader is not told of an interface that then refuses its calls.
// A paragraph with a link among its children and no actions gets Accessible, Component, Text and
// Hypertext. The root is the one node with Application and the one without Component, having no
// place of its own.
bool Bietet(const Zugangsbaum& baum, const Zugangsknoten& k, Schnittstelle s) {
    const bool wurzel = k.id == kZugangWurzel;
    switch (s) {
    case Schnittstelle::Accessible: return true;
    case Schnittstelle::Application: return wurzel;
    case Schnittstelle::Component: return !wurzel;
    case Schnittstelle::Action: return k.aktionen != 0;
    case Schnittstelle::Text: return Textrolle(k.rolle);
    case Schnittstelle::Hypertext: return Textrolle(k.rolle) && HatVerweise(baum, k);
    case Schnittstelle::Hyperlink: return k.rolle == Rolle::Verweis;
    case Schnittstelle::Document: return k.rolle == Rolle::Dokument;
    }
    return false;
}

// The inverse of `Pfad`; 0 stands for a path that names no node. The path ending in
// `/accessible/12` gives 12, `/accessible/12a` gives 0 because the parse must reach the end of the
// string, and `/accessiblefoo` gives 0 because a slash must follow the prefix.
ZugangsId IdVon(const char* pfad) {
    if (!pfad) return 0;
    if (std::strcmp(pfad, kWurzelPfad) == 0) return kZugangWurzel;
    const std::size_t n = std::strlen(kPfadAnfang);
    if (std::strncmp(pfad, kPfadAnfang, n) != 0 || pfad[n] != '/') return 0;
    char* ende = nullptr;
    const unsigned long id = std::strtoul(pfad + n + 1, &ende, 10);
    // The root's number is refused here, as are smaller ones: the root is reachable under
    // `kWurzelPfad` alone, so each node has one path and readers don't see it twice. The upper
    // bound keeps the cast to 32 bits from folding a large number onto some other node.
    return ende && *ende == '\0' && id > kZugangWurzel && id <= 0xFFFFFFFFul ? static_cast<ZugangsId>(id) : 0;
}

// Formats the path into its own buffer, so `text` lives as long as the object; a temporary
// `Pfad(id).text` lasts until the end of the full expression, long enough for an append or a
// `Senden` call. The longest result is 26 characters of prefix, a slash and ten digits, 37 in all,
// which fits the 48 with its terminator.
struct Pfad {
    char text[48];
    explicit Pfad(ZugangsId id) {
        if (id == kZugangWurzel)
            std::snprintf(text, sizeof text, "%s", kWurzelPfad);
        else
            std::snprintf(text, sizeof text, "%s/%u", kPfadAnfang, id);
    }
};

class AtspiAdapter final : public Zugangsadapter {
public:
    // Flushes before closing, so that signals still queued in sd-bus go out. A null bus, before
    // `Starten` or after the connection was lost, is accepted by sd-bus and does nothing.
    ~AtspiAdapter() override { sd_bus_flush_close_unref(bus_); }

    std::string Starten(Zugangsbaum& baum, const std::string& adresse) override;
    // The descriptor still belongs to the bus; the caller may wait on it but must not close it. It
    // becomes -1 once `NachDemWarten` has dropped the bus, so it has to be asked for again rather
    // than kept.
    int Anschluss() override { return bus_ ? sd_bus_get_fd(bus_) : -1; }
    short VorDemWarten() override;
    std::int64_t Termin() override;
    void NachDemWarten(short angekommen) override;
    void TasteVorlegen(std::uint32_t nummer, const Tastendruck& taste) override;

    // ---- For the tables' functions --------------------------------------------------------------
    Zugangsbaum& baum() { return *baum_; }
    const Zugangsknoten* Knoten(sd_bus_message* m) {
        return baum_->Suchen(IdVon(sd_bus_message_get_path(m)));
    }
    const Zugangsknoten* Knoten(const char* pfad) { return baum_->Suchen(IdVon(pfad)); }
    int Verweis(sd_bus_message* m, ZugangsId id);
    int Eltern(sd_bus_message* m, const Zugangsknoten& k);
    // D-Bus has no null reference and an object path may not be empty, so "no object" is an empty
    // bus name together with the agreed null path.
    int Nullverweis(sd_bus_message* m) { return sd_bus_message_append(m, "(so)", "", kNullPfad); }
    int Zustaende(sd_bus_message* m, const Zugangsknoten& k);
    int Schnittstellen(sd_bus_message* m, const Zugangsknoten& k);
    int Cacheeintrag(sd_bus_message* m, const Zugangsknoten& k);
    // The node's place: on the screen (ATSPI_COORD_TYPE_SCREEN), in its window or in its parent.
    Grenzen Ort(const Zugangsknoten& k, std::uint32_t bezug);
    int& anwendungsnummer() { return anwendungsnummer_; }

private:
    void Melden();
    void Senden(const char* pfad, const char* schnittstelle, const char* art, const char* detail, int d1,
                int d2, char typ, const void* wert);
    static int Eingebettet(sd_bus_message* m, void* selbst, sd_bus_error*);
    static int TasteBeantwortet(sd_bus_message* m, void* selbst, sd_bus_error*);
    void TastenAufgeben();

    sd_bus* bus_ = nullptr;
    // Borrowed, not owned: set by `Starten`, it must stay alive as long as this adapter, whose
    // handlers reach the tree through it.
    Zugangsbaum* baum_ = nullptr;
    std::string name_;                    // our unique name on the bus
    // The registry's own root serves as the parent until the answer to `Embed` names the desktop,
    // and it stays in use if that answer is an error. A reader that asks for the root's parent
    // early thus still gets a valid reference.
    std::string desktopName_ = kRegistry; // the desktop's object, our root's parent
    std::string desktopPfad_ = kWurzelPfad;
    int anwendungsnummer_ = 0; // set by the registry
    // The keys shown to the readers and not answered yet: the call's cookie, the key's number.
    std::vector<std::pair<std::uint64_t, std::uint32_t>> tasten_;
};

AtspiAdapter* Adapter(void* selbst) { return static_cast<AtspiAdapter*>(selbst); }

// References go out with our unique bus name, so a reader can call the object directly. An id that
// isn't in the tree becomes the null object rather than a path that would answer with an error.
int AtspiAdapter::Verweis(sd_bus_message* m, ZugangsId id) {
    if (!baum_->Suchen(id)) return Nullverweis(m);
    return sd_bus_message_append(m, "(so)", name_.c_str(), Pfad(id).text);
}

// The root's parent lies in another process, the desktop's object, so it carries that process's
// bus name and can't go through `Verweis`, which knows only our own nodes.
int AtspiAdapter::Eltern(sd_bus_message* m, const Zugangsknoten& k) {
    if (k.id == kZugangWurzel)
        return sd_bus_message_append(m, "(so)", desktopName_.c_str(), desktopPfad_.c_str());
    return Verweis(m, k.eltern);
}

// Builds the complete set as one 64-bit mask, in which the number of an AT-SPI state is its bit
// position, and sends it as two 32-bit words, the low one first. State 5 becomes bit 5 of the
// first word, state 35 bit 3 of the second.
int AtspiAdapter::Zustaende(sd_bus_message* m, const Zugangsknoten& k) {
    std::uint64_t bits = 0;
    for (const Zustandsbild& z : kZustaende)
        if (k.zustaende & z.bit)
            for (AtspiStateType s : z.atspi)
                if (s != ATSPI_STATE_INVALID) bits |= std::uint64_t{1} << s;
    // These states have no bit in the tree and follow from the role. A radio button is checkable
    // even while it isn't checked, which lets readers announce it as unselected instead of leaving
    // the state out. Since `Melden` sends only changes listed in `kZustaende`, the derived ones
    // show up only when a reader asks.
    if (k.rolle == Rolle::Radioknopf) bits |= std::uint64_t{1} << ATSPI_STATE_CHECKABLE;
    if (Textrolle(k.rolle) && !(k.zustaende & zustand::kMehrzeilig))
        bits |= std::uint64_t{1} << ATSPI_STATE_SINGLE_LINE;
    if (Textrolle(k.rolle)) bits |= std::uint64_t{1} << ATSPI_STATE_SELECTABLE_TEXT;
    return sd_bus_message_append(m, "au", 2, static_cast<std::uint32_t>(bits),
                                 static_cast<std::uint32_t>(bits >> 32));
}

int AtspiAdapter::Schnittstellen(sd_bus_message* m, const Zugangsknoten& k) {
    int r = sd_bus_message_open_container(m, 'a', "s");
    for (const auto& [s, name] : kSchnittstellen)
        if (r >= 0 && Bietet(*baum_, k, s)) r = sd_bus_message_append(m, "s", name);
    // The container is closed only after success. After a failure the error goes up and the
    // half-built message is released by `Antworten`, so it need not be brought into a valid shape.
    return r < 0 ? r : sd_bus_message_close_container(m);
}

// One node as the cache protocol's structure, in its fixed order: the object, its application, its
// parent, its index and child count, interfaces, name, role, description and states. The signature
// here must agree with the one in `CAlle` and in `kCache`; sd-bus refuses an append that doesn't
// fit the open container.
int AtspiAdapter::Cacheeintrag(sd_bus_message* m, const Zugangsknoten& k) {
    int r = sd_bus_message_open_container(m, 'r', "(so)(so)(so)iiassusau");
    if (r >= 0) r = Verweis(m, k.id);
    if (r >= 0) r = Verweis(m, kZugangWurzel);
    if (r >= 0) r = Eltern(m, k);
    if (r >= 0) r = sd_bus_message_append(m, "ii", baum_->Stelle(k), static_cast<int>(k.kinder.size()));
    if (r >= 0) r = Schnittstellen(m, k);
    if (r >= 0)
        r = sd_bus_message_append(m, "sus", k.name.c_str(), RolleVon(k.rolle).atspi, k.beschreibung.c_str());
    if (r >= 0) r = Zustaende(m, k);
    return r < 0 ? r : sd_bus_message_close_container(m);
}

// A frame's bounds are stored in screen coordinates, those of other nodes relative to their frame.
// With a frame at 100,50, a group in it at 8,15 and a button in the group at 10,20, the button is
// at 110,70 on the screen, at 10,20 in the window and at 2,5 in its parent. A node outside any
// frame, such as the root, gets an empty rectangle.
Grenzen AtspiAdapter::Ort(const Zugangsknoten& k, std::uint32_t bezug) {
    const Zugangsknoten* rahmen = baum_->RahmenVon(k);
    if (!rahmen) return {};
    Grenzen g = k.grenzen;
    if (rahmen == &k) {
        // A frame's own place is on the screen where it is known; in its window it is the window.
        if (bezug != ATSPI_COORD_TYPE_SCREEN || !baum_->BildschirmBekannt()) g.x = g.y = 0;
        return g;
    }
    // Where the desktop doesn't tell windows their position, a question for screen coordinates is
    // answered with window coordinates, the nearest thing that is known.
    if (bezug == ATSPI_COORD_TYPE_SCREEN && baum_->BildschirmBekannt()) {
        g.x += rahmen->grenzen.x;
        g.y += rahmen->grenzen.y;
    } else if (bezug == ATSPI_COORD_TYPE_PARENT) {
        const Zugangsknoten* eltern = baum_->Suchen(k.eltern);
        // A child directly in the frame already has coordinates relative to it. Subtracting the
        // frame's bounds would be wrong, because those are measured on the screen.
        if (eltern && eltern != rahmen) {
            g.x -= eltern->grenzen.x;
            g.y -= eltern->grenzen.y;
        }
    }
    return g;
}

// ---- org.a11y.atspi.Accessible --------------------------------------------------------------------

#define ZK_KNOTEN(m)                                                                                         \
    const Zugangsknoten* k = Adapter(selbst)->Knoten(m);                                                     \
    if (!k) return sd_bus_error_set(fehler, SD_BUS_ERROR_UNKNOWN_OBJECT, "no such object")
// Like `ZK_KNOTEN`, this declares `k` in the handler and may return from it, so it has to stand as
// a statement of its own, and the handler's parameters must be called `selbst` and `fehler`, here
// also `pfad`. Property getters receive the path as an argument; methods take it from the message.
#define ZK_EIGENSCHAFT_KNOTEN                                                                                \
    const Zugangsknoten* k = Adapter(selbst)->Knoten(pfad);                                                  \
    if (!k) return sd_bus_error_set(fehler, SD_BUS_ERROR_UNKNOWN_OBJECT, "no such object")

// Creates the reply, has it filled and sends it, stopping at the first failure. A negative result
// goes back to sd-bus, which then sends the caller an error, so the caller isn't left waiting.
int Antworten(sd_bus_message* m, int (*fuellen)(sd_bus_message*, void*), void* daten) {
    sd_bus_message* antwort = nullptr;
    int r = sd_bus_message_new_method_return(m, &antwort);
    if (r >= 0) r = fuellen(antwort, daten);
    // With a null bus, sd-bus uses the one the message belongs to. The reference is dropped on
    // success too, since sending takes its own; unref also accepts the null left by a failed
    // creation.
    if (r >= 0) r = sd_bus_send(nullptr, antwort, nullptr);
    sd_bus_message_unref(antwort);
    return r;
}

// A reply built by a lambda.
template <class F> int Antwort(sd_bus_message* m, F&& f) {
    // The lambda travels as a `void*` and is called back with its type restored, so `Antworten`
    // needs no template. Captures by reference are fine because the call finishes before this
    // function returns. Pass a temporary lambda: with a named one `F` would become a reference
    // type and the pointer cast wouldn't compile.
    return Antworten(
        m, [](sd_bus_message* a, void* d) { return (*static_cast<F*>(d))(a); }, &f);
}

int AName(sd_bus*, const char* pfad, const char*, const char*, sd_bus_message* r, void* selbst,
          sd_bus_error* fehler) {
    ZK_EIGENSCHAFT_KNOTEN;
    return sd_bus_message_append(r, "s", k->name.c_str());
}
int ABeschreibung(sd_bus*, const char* pfad, const char*, const char*, sd_bus_message* r, void* selbst,
                  sd_bus_error* fehler) {
    ZK_EIGENSCHAFT_KNOTEN;
    return sd_bus_message_append(r, "s", k->beschreibung.c_str());
}
int AEltern(sd_bus*, const char* pfad, const char*, const char*, sd_bus_message* r, void* selbst,
            sd_bus_error* fehler) {
    ZK_EIGENSCHAFT_KNOTEN;
    return Adapter(selbst)->Eltern(r, *k);
}
int AKinderzahl(sd_bus*, const char* pfad, const char*, const char*, sd_bus_message* r, void* selbst,
                sd_bus_error* fehler) {
    ZK_EIGENSCHAFT_KNOTEN;
    return sd_bus_message_append(r, "i", static_cast<int>(k->kinder.size()));
}
int ASprache(sd_bus*, const char* pfad, const char*, const char*, sd_bus_message* r, void* selbst,
             sd_bus_error* fehler) {
    ZK_EIGENSCHAFT_KNOTEN;
    return sd_bus_message_append(r, "s", Adapter(selbst)->baum().Sprache().c_str());
}
int AKennung(sd_bus*, const char* pfad, const char*, const char*, sd_bus_message* r, void* selbst,
             sd_bus_error* fehler) {
    // The node's number serves as its identifier, the same number that ends its path. Ten digits
    // and the terminator fit the 16 characters.
    ZK_EIGENSCHAFT_KNOTEN;
    char kennung[16];
    std::snprintf(kennung, sizeof kennung, "%u", k->id);
    return sd_bus_message_append(r, "s", kennung);
}

int AKindAn(sd_bus_message* m, void* selbst, sd_bus_error* fehler) {
    ZK_KNOTEN(m);
    int stelle = 0;
    if (int r = sd_bus_message_read(m, "i", &stelle); r < 0) return r;
    // The index comes from another process, so both ends are checked before it is used; with three
    // children, -1 and 3 give an error and 2 the last child.
    if (stelle < 0 || stelle >= static_cast<int>(k->kinder.size()))
        return sd_bus_error_set(fehler, SD_BUS_ERROR_INVALID_ARGS, "no child at that index");
    const ZugangsId kind = k->kinder[static_cast<std::size_t>(stelle)];
    return Antwort(m, [&](sd_bus_message* a) { return Adapter(selbst)->Verweis(a, kind); });
}
int AKinder(sd_bus_message* m, void* selbst, sd_bus_error* fehler) {
    ZK_KNOTEN(m);
    // The reply lists the children in the tree's order. A child id that no longer resolves still
    // takes its place as the null object, so positions agree with `ChildCount` and
    // `GetChildAtIndex`.
    return Antwort(m, [&](sd_bus_message* a) {
        int r = sd_bus_message_open_container(a, 'a', "(so)");
        for (ZugangsId kind : k->kinder)
            if (r >= 0) r = Adapter(selbst)->Verweis(a, kind);
        return r < 0 ? r : sd_bus_message_close_container(a);
    });
}
int AStelle(sd_bus_message* m, void* selbst, sd_bus_error* fehler) {
    ZK_KNOTEN(m);
    return sd_bus_reply_method_return(m, "i", Adapter(selbst)->baum().Stelle(*k));
}
// Radio buttons and menu lines belong to the group of their siblings of the same role.
int ABeziehungen(sd_bus_message* m, void* selbst, sd_bus_error* fehler) {
    ZK_KNOTEN(m);
    Zugangsbaum& baum = Adapter(selbst)->baum();
    const Zugangsknoten* eltern = baum.Suchen(k->eltern);
    // Only radio buttons get a relation here; for other roles, menu items included, the reply is
    // an empty array.
    const bool gruppe = eltern && (k->rolle == Rolle::Radioknopf);
    return Antwort(m, [&](sd_bus_message* a) {
        int r = sd_bus_message_open_container(a, 'a', "(ua(so))");
        if (gruppe) {
            if (r >= 0) r = sd_bus_message_open_container(a, 'r', "ua(so)");
            if (r >= 0) r = sd_bus_message_append(a, "u", ATSPI_RELATION_MEMBER_OF);
            if (r >= 0) r = sd_bus_message_open_container(a, 'a', "(so)");
            // The group includes the asking button itself. The condition tests `r` again for each
            // sibling, so that after a failed append the loop runs on without touching the
            // message.
            for (ZugangsId g : eltern->kinder)
                if (const Zugangsknoten* c = baum.Suchen(g); r >= 0 && c && c->rolle == k->rolle)
                    r = Adapter(selbst)->Verweis(a, g);
            if (r >= 0) r = sd_bus_message_close_container(a);
            if (r >= 0) r = sd_bus_message_close_container(a);
        }
        return r < 0 ? r : sd_bus_message_close_container(a);
    });
}
int ARolle(sd_bus_message* m, void* selbst, sd_bus_error* fehler) {
    ZK_KNOTEN(m);
    return sd_bus_reply_method_return(m, "u", static_cast<std::uint32_t>(RolleVon(k->rolle).atspi));
}
int ARollenname(sd_bus_message* m, void* selbst, sd_bus_error* fehler) {
    ZK_KNOTEN(m);
    return sd_bus_reply_method_return(m, "s", RolleVon(k->rolle).name);
}
int AZustand(sd_bus_message* m, void* selbst, sd_bus_error* fehler) {
    ZK_KNOTEN(m);
    return Antwort(m, [&](sd_bus_message* a) { return Adapter(selbst)->Zustaende(a, *k); });
}
// The position in a group of siblings of the same role (a radio group, a menu), as readers say it:
// "2 of 4".
int AAttribute(sd_bus_message* m, void* selbst, sd_bus_error* fehler) {
    ZK_KNOTEN(m);
    Zugangsbaum& baum = Adapter(selbst)->baum();
    int stelle = 0, anzahl = 0;
    if (const Zugangsknoten* eltern = baum.Suchen(k->eltern);
        eltern && (k->rolle == Rolle::Radioknopf || k->rolle == Rolle::Menuepunkt)) {
        // Counts the siblings with the same role and notes the count at the node itself, which
        // gives a position from 1. Among a label and three radio buttons, the second button comes
        // out as 2 of 3, the label not counted. For roles other than the two tested above,
        // `anzahl` stays 0 and no position is sent.
        for (ZugangsId g : eltern->kinder) {
            const Zugangsknoten* c = baum.Suchen(g);
            if (!c || c->rolle != k->rolle) continue;
            ++anzahl;
            if (g == k->id) stelle = anzahl;
        }
    }
    return Antwort(m, [&](sd_bus_message* a) {
        int r = sd_bus_message_open_container(a, 'a', "{ss}");
        // Marks the node as a polite live region in the attribute names browsers use, so that
        // readers speak a change of its content without moving the focus there.
        if (r >= 0 && k->ansage == Ansage::Hoeflich)
            r = sd_bus_message_append(a, "{ss}{ss}{ss}", "live", "polite", "container-live", "polite",
                                      "atomic", "true");
        if (r >= 0 && anzahl > 0) {
            const std::string s = std::to_string(stelle), n = std::to_string(anzahl);
            r = sd_bus_message_append(a, "{ss}{ss}", "posinset", s.c_str(), "setsize", n.c_str());
        }
        return r < 0 ? r : sd_bus_message_close_container(a);
    });
}
// Needs no node lookup: the application is the root whichever object was asked.
int AAnwendung(sd_bus_message* m, void* selbst, sd_bus_error*) {
    return Antwort(m, [&](sd_bus_message* a) { return Adapter(selbst)->Verweis(a, kZugangWurzel); });
}
int ASchnittstellen(sd_bus_message* m, void* selbst, sd_bus_error* fehler) {
    ZK_KNOTEN(m);
    return Antwort(m, [&](sd_bus_message* a) { return Adapter(selbst)->Schnittstellen(a, *k); });
}

// The handler pointers are followed by an offset of 0 for properties. sd-bus adds that offset to
// the pointer `Finden` returned, so it must stay 0 for `selbst` to be the adapter that `Adapter`
// casts it to. The signature strings must match what each handler reads and appends.
const sd_bus_vtable kAccessible[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_PROPERTY("Name", "s", AName, 0, 0),
    SD_BUS_PROPERTY("Description", "s", ABeschreibung, 0, 0),
    SD_BUS_PROPERTY("Parent", "(so)", AEltern, 0, 0),
    SD_BUS_PROPERTY("ChildCount", "i", AKinderzahl, 0, 0),
    SD_BUS_PROPERTY("Locale", "s", ASprache, 0, 0),
    SD_BUS_PROPERTY("AccessibleId", "s", AKennung, 0, 0),
    SD_BUS_METHOD("GetChildAtIndex", "i", "(so)", AKindAn, 0),
    SD_BUS_METHOD("GetChildren", "", "a(so)", AKinder, 0),
    SD_BUS_METHOD("GetIndexInParent", "", "i", AStelle, 0),
    SD_BUS_METHOD("GetRelationSet", "", "a(ua(so))", ABeziehungen, 0),
    SD_BUS_METHOD("GetRole", "", "u", ARolle, 0),
    SD_BUS_METHOD("GetRoleName", "", "s", ARollenname, 0),
    SD_BUS_METHOD("GetLocalizedRoleName", "", "s", ARollenname, 0),
    SD_BUS_METHOD("GetState", "", "au", AZustand, 0),
    SD_BUS_METHOD("GetAttributes", "", "a{ss}", AAttribute, 0),
    SD_BUS_METHOD("GetApplication", "", "(so)", AAnwendung, 0),
    SD_BUS_METHOD("GetInterfaces", "", "as", ASchnittstellen, 0),
    SD_BUS_VTABLE_END,
};

// ---- org.a11y.atspi.Application -------------------------------------------------------------------

int PToolkit(sd_bus*, const char*, const char*, const char*, sd_bus_message* r, void*, sd_bus_error*) {
    return sd_bus_message_append(r, "s", "Zonaklok");
}
int PVersion(sd_bus*, const char*, const char*, const char*, sd_bus_message* r, void*, sd_bus_error*) {
    return sd_bus_message_append(r, "s", ZK_VERSION);
}
int PAtspi(sd_bus*, const char*, const char*, const char*, sd_bus_message* r, void*, sd_bus_error*) {
    return sd_bus_message_append(r, "s", "2.1");
}
int PNummer(sd_bus*, const char*, const char*, const char*, sd_bus_message* r, void* selbst, sd_bus_error*) {
    return sd_bus_message_append(r, "i", Adapter(selbst)->anwendungsnummer());
}
int PNummerSetzen(sd_bus*, const char*, const char*, const char*, sd_bus_message* wert, void* selbst,
                  sd_bus_error*) {
    // The registry assigns this number by writing the property. The value is read straight into
    // the adapter's field, which `PNummer` then returns; a value of another type gives a negative
    // result and so an error to the writer.
    return sd_bus_message_read(wert, "i", &Adapter(selbst)->anwendungsnummer());
}
int PSprache(sd_bus_message* m, void* selbst, sd_bus_error*) {
    return sd_bus_reply_method_return(m, "s", Adapter(selbst)->baum().Sprache().c_str());
}

const sd_bus_vtable kApplication[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_PROPERTY("ToolkitName", "s", PToolkit, 0, 0),
    SD_BUS_PROPERTY("Version", "s", PVersion, 0, 0),
    SD_BUS_PROPERTY("AtspiVersion", "s", PAtspi, 0, 0),
    SD_BUS_WRITABLE_PROPERTY("Id", "i", PNummer, PNummerSetzen, 0, 0),
    SD_BUS_METHOD("GetLocale", "u", "s", PSprache, 0),
    SD_BUS_VTABLE_END,
};

// ---- org.a11y.atspi.Component ---------------------------------------------------------------------

bool Enthaelt(const Grenzen& g, int x, int y) {
    // The right and bottom edges are outside: a box at x 5 with width 10 covers 5 to 14. Two boxes
    // side by side therefore never claim the same point, and one without width or height contains
    // nothing.
    return x >= g.x && y >= g.y && x < g.x + g.breite && y < g.y + g.hoehe;
}

int KAusdehnung(sd_bus_message* m, void* selbst, sd_bus_error* fehler) {
    ZK_KNOTEN(m);
    std::uint32_t bezug = 0;
    if (int r = sd_bus_message_read(m, "u", &bezug); r < 0) return r;
    const Grenzen g = Adapter(selbst)->Ort(*k, bezug);
    return Antwort(m, [&](sd_bus_message* a) {
        return sd_bus_message_append(a, "(iiii)", g.x, g.y, g.breite, g.hoehe);
    });
}
int KPosition(sd_bus_message* m, void* selbst, sd_bus_error* fehler) {
    ZK_KNOTEN(m);
    std::uint32_t bezug = 0;
    if (int r = sd_bus_message_read(m, "u", &bezug); r < 0) return r;
    const Grenzen g = Adapter(selbst)->Ort(*k, bezug);
    return sd_bus_reply_method_return(m, "ii", g.x, g.y);
}
int KGroesse(sd_bus_message* m, void* selbst, sd_bus_error* fehler) {
    ZK_KNOTEN(m);
    // Width and height are the same in each coordinate system, so the stored bounds are used
    // without going through `Ort`.
    return sd_bus_reply_method_return(m, "ii", k->grenzen.breite, k->grenzen.hoehe);
}
int KEnthaelt(sd_bus_message* m, void* selbst, sd_bus_error* fehler) {
    ZK_KNOTEN(m);
    int x = 0, y = 0;
    std::uint32_t bezug = 0;
    if (int r = sd_bus_message_read(m, "iiu", &x, &y, &bezug); r < 0) return r;
    return sd_bus_reply_method_return(m, "b", Enthaelt(Adapter(selbst)->Ort(*k, bezug), x, y));
}
// The deepest descendant under the point, none (the null object) when the point is outside all.
int KAmPunkt(sd_bus_message* m, void* selbst, sd_bus_error* fehler) {
    ZK_KNOTEN(m);
    int x = 0, y = 0;
    std::uint32_t bezug = 0;
    if (int r = sd_bus_message_read(m, "iiu", &x, &y, &bezug); r < 0) return r;
    AtspiAdapter& a = *Adapter(selbst);
    ZugangsId treffer = 0;
    // Goes down one level per round, into a child that contains the point, until none does. Among
    // overlapping siblings the last one in the list wins. The starting node's own bounds aren't
    // tested and it is never the answer itself, so `treffer` stays 0 when no child lies under the
    // point.
    for (const Zugangsknoten* ort = k; ort;) {
        const Zugangsknoten* tiefer = nullptr;
        for (ZugangsId kind : ort->kinder)
            if (const Zugangsknoten* c = a.baum().Suchen(kind); c && Enthaelt(a.Ort(*c, bezug), x, y))
                tiefer = c;
        if (tiefer) treffer = tiefer->id;
        ort = tiefer;
    }
    return Antwort(m, [&](sd_bus_message* r) { return treffer ? a.Verweis(r, treffer) : a.Nullverweis(r); });
}
int KSchicht(sd_bus_message* m, void* selbst, sd_bus_error* fehler) {
    ZK_KNOTEN(m);
    const AtspiComponentLayer schicht = k->rolle == Rolle::Rahmen  ? ATSPI_LAYER_WINDOW
                                        : k->rolle == Rolle::Menue ? ATSPI_LAYER_POPUP
                                                                   : ATSPI_LAYER_WIDGET;
    // The number tells readers how the node is stacked: frames as windows, menus as popups above
    // them, the rest as ordinary widgets.
    return sd_bus_reply_method_return(m, "u", static_cast<std::uint32_t>(schicht));
}
int KStapel(sd_bus_message* m, void*, sd_bus_error*) {
    return sd_bus_reply_method_return(m, "n", std::int16_t{0});
}
int KFokussieren(sd_bus_message* m, void* selbst, sd_bus_error* fehler) {
    ZK_KNOTEN(m);
    Zugangshandlung* h = Adapter(selbst)->baum().Handlung();
    // Without a handler in the tree the answer is false. The resulting change of focus isn't
    // reported here; it reaches readers as a state event once the tree has it.
    return sd_bus_reply_method_return(m, "b", h && h->Fokussieren(k->id));
}
int KDeckkraft(sd_bus_message* m, void*, sd_bus_error*) { return sd_bus_reply_method_return(m, "d", 1.0); }
// Nothing of the program is moved, resized or scrolled by a reader.
int KNein(sd_bus_message* m, void*, sd_bus_error*) { return sd_bus_reply_method_return(m, "b", 0); }

const sd_bus_vtable kComponent[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_METHOD("Contains", "iiu", "b", KEnthaelt, 0),
    SD_BUS_METHOD("GetAccessibleAtPoint", "iiu", "(so)", KAmPunkt, 0),
    SD_BUS_METHOD("GetExtents", "u", "(iiii)", KAusdehnung, 0),
    SD_BUS_METHOD("GetPosition", "u", "ii", KPosition, 0),
    SD_BUS_METHOD("GetSize", "", "ii", KGroesse, 0),
    SD_BUS_METHOD("GetLayer", "", "u", KSchicht, 0),
    SD_BUS_METHOD("GetMDIZOrder", "", "n", KStapel, 0),
    SD_BUS_METHOD("GrabFocus", "", "b", KFokussieren, 0),
    SD_BUS_METHOD("GetAlpha", "", "d", KDeckkraft, 0),
    SD_BUS_METHOD("SetExtents", "iiiiu", "b", KNein, 0),
    SD_BUS_METHOD("SetPosition", "iiu", "b", KNein, 0),
    SD_BUS_METHOD("SetSize", "ii", "b", KNein, 0),
    SD_BUS_METHOD("ScrollTo", "u", "b", KNein, 0),
    SD_BUS_METHOD("ScrollToPoint", "uii", "b", KNein, 0),
    SD_BUS_VTABLE_END,
};

// ---- org.a11y.atspi.Action ------------------------------------------------------------------------

// The node's actions in order, as many as it has.
int Aktionen(const Zugangsknoten& k, std::array<std::pair<Aktion, const char*>, 3>& liste) {
    // An action's index counts only the actions the node has, in the order of `kAktionen`: with
    // click and jump set, click is 0 and jump is 1. `GetName`, `GetActions` and `DoAction` all
    // number through this function, so an index a reader got from one is valid in the others while
    // the node's actions stay the same. The list has as many places as the table has entries, so
    // `n` can't run past it.
    int n = 0;
    for (const auto& a : kAktionen)
        if (k.aktionen & static_cast<std::uint8_t>(a.first)) liste[static_cast<std::size_t>(n++)] = a;
    return n;
}

int HAnzahl(sd_bus*, const char* pfad, const char*, const char*, sd_bus_message* r, void* selbst,
            sd_bus_error* fehler) {
    ZK_EIGENSCHAFT_KNOTEN;
    std::array<std::pair<Aktion, const char*>, 3> liste{};
    return sd_bus_message_append(r, "i", Aktionen(*k, liste));
}
int HName(sd_bus_message* m, void* selbst, sd_bus_error* fehler) {
    ZK_KNOTEN(m);
    int i = 0;
    if (int r = sd_bus_message_read(m, "i", &i); r < 0) return r;
    std::array<std::pair<Aktion, const char*>, 3> liste{};
    const int n = Aktionen(*k, liste);
    // An index outside the node's actions yields an empty name, not an error.
    return sd_bus_reply_method_return(m, "s",
                                      i >= 0 && i < n ? liste[static_cast<std::size_t>(i)].second : "");
}
int HLeer(sd_bus_message* m, void*, sd_bus_error*) { return sd_bus_reply_method_return(m, "s", ""); }
int HAlle(sd_bus_message* m, void* selbst, sd_bus_error* fehler) {
    ZK_KNOTEN(m);
    std::array<std::pair<Aktion, const char*>, 3> liste{};
    const int n = Aktionen(*k, liste);
    return Antwort(m, [&](sd_bus_message* a) {
        int r = sd_bus_message_open_container(a, 'a', "(sss)");
        for (int i = 0; i < n && r >= 0; ++i)
            r = sd_bus_message_append(a, "(sss)", liste[static_cast<std::size_t>(i)].second, "", "");
        return r < 0 ? r : sd_bus_message_close_container(a);
    });
}
int HTun(sd_bus_message* m, void* selbst, sd_bus_error* fehler) {
    ZK_KNOTEN(m);
    int i = 0;
    if (int r = sd_bus_message_read(m, "i", &i); r < 0) return r;
    std::array<std::pair<Aktion, const char*>, 3> liste{};
    const int n = Aktionen(*k, liste);
    Zugangshandlung* h = Adapter(selbst)->baum().Handlung();
    // The checks run from left to right, so the list is read only with a valid index and the
    // handler is called only if there is one. Otherwise the reader gets false.
    const bool getan = h && i >= 0 && i < n && h->Ausloesen(k->id, liste[static_cast<std::size_t>(i)].first);
    return sd_bus_reply_method_return(m, "b", getan);
}

const sd_bus_vtable kAction[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_PROPERTY("NActions", "i", HAnzahl, 0, 0),
    SD_BUS_METHOD("GetDescription", "i", "s", HLeer, 0),
    SD_BUS_METHOD("GetName", "i", "s", HName, 0),
    SD_BUS_METHOD("GetLocalizedName", "i", "s", HName, 0),
    SD_BUS_METHOD("GetKeyBinding", "i", "s", HLeer, 0),
    SD_BUS_METHOD("GetActions", "", "a(sss)", HAlle, 0),
    SD_BUS_METHOD("DoAction", "i", "b", HTun, 0),
    SD_BUS_VTABLE_END,
};

// ---- org.a11y.atspi.Text --------------------------------------------------------------------------
// Offsets count characters. The texts are drawn in one monospaced font on one line (a paragraph
// wraps, but its lines are not kept here): a character's place is its share of the node's width.

struct Textstueck {
    std::string text;
    std::int32_t von = 0, bis = 0;
};

// Takes offsets in characters and cuts in bytes, so a multi-byte character isn't split. Offsets
// from outside are pulled into range: in a text of five characters, 2 to -1 means 2 to 5, 4 to 99
// means 4 to 5, and 4 to 2 is empty.
std::string Teil(const std::string& text, std::int32_t von, std::int32_t bis) {
    const std::int32_t n = Zeichenzahl(text);
    von = std::clamp(von, 0, n);
    bis = bis < 0 ? n : std::clamp(bis, von, n);
    const std::size_t a = ZeichenVersatz(text, von), b = ZeichenVersatz(text, bis);
    return text.substr(a, b - a);
}

bool Leer(char32_t c) { return c == ' ' || c == '\t' || c == '\n'; }

// Decodes UTF-8 into one element per character, so that `StueckAn` and `TZeichen` can index by
// offset.
std::u32string Zeichen(const std::string& text) {
    std::u32string z;
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        // The first byte tells the length, and the mask keeps its payload bits. For the two bytes
        // C3 A4 the length is 2 and the mask 1F, leaving 3; shifted by six and joined with 24 from
        // the second byte this is E4, the letter ä.
        const int laenge = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        char32_t c = laenge == 1 ? b : b & (0x7F >> laenge);
        // The bound on the text's size stops a sequence cut off at the end from reading past the
        // string.
        for (int j = 1; j < laenge && i + static_cast<std::size_t>(j) < text.size(); ++j)
            c = (c << 6) | (static_cast<unsigned char>(text[i + static_cast<std::size_t>(j)]) & 0x3F);
        z.push_back(c);
        i += static_cast<std::size_t>(laenge);
    }
    return z;
}

// The stretch at the offset for an AT-SPI text boundary (ATSPI_TEXT_BOUNDARY_...): a character, a
// word with the blanks after it (WORD_START) or before it (WORD_END), a line; a sentence is the line.
Textstueck StueckAn(const std::string& text, std::int32_t stelle, std::uint32_t grenze) {
    const std::u32string z = Zeichen(text);
    const auto n = static_cast<std::int32_t>(z.size());
    // An offset equal to the length stays allowed, as the caret stands there at the end of a text.
    // The loops below look at `von - 1` only while `von` is above 0 and advance `bis` only while
    // it is below `n`.
    stelle = std::clamp(stelle, 0, n);
    std::int32_t von = stelle, bis = stelle;
    switch (grenze) {
    // At the end of the text this is an empty stretch from `n` to `n`.
    case ATSPI_TEXT_BOUNDARY_CHAR: bis = std::min(n, stelle + 1); break;
    case ATSPI_TEXT_BOUNDARY_WORD_START:
        while (von > 0 &&
               !(Leer(z[static_cast<std::size_t>(von - 1)]) && !Leer(z[static_cast<std::size_t>(von)])))
            --von;
        while (bis < n && Leer(z[static_cast<std::size_t>(bis)])) ++bis;
        while (bis < n && !Leer(z[static_cast<std::size_t>(bis)])) ++bis;
        while (bis < n && Leer(z[static_cast<std::size_t>(bis)])) ++bis;
        break;
    // Inside a word the two word boundaries differ in which blanks they take along. In "foo bar
    // baz" at offset 5, `WORD_START` gives "bar " from 4 to 8 and `WORD_END` gives " bar" from 3
    // to 7.
    case ATSPI_TEXT_BOUNDARY_WORD_END:
        while (von > 0 && !Leer(z[static_cast<std::size_t>(von - 1)])) --von;
        while (von > 0 && Leer(z[static_cast<std::size_t>(von - 1)])) --von;
        while (bis < n && !Leer(z[static_cast<std::size_t>(bis)])) ++bis;
        break;
    default: // sentences and lines
        while (von > 0 && z[static_cast<std::size_t>(von - 1)] != '\n') --von;
        while (bis < n && z[static_cast<std::size_t>(bis)] != '\n') ++bis;
        // The line break belongs to the line it ends, so the next line starts where this one
        // stops. In "ab", a break and "cd", offset 1 gives 0 to 3 and offset 3 gives 3 to 5.
        if (bis < n) ++bis;
        break;
    }
    return {Teil(text, von, bis), von, bis};
}

// The granularities of GetStringAtOffset (ATSPI_TEXT_GRANULARITY_...) in boundaries.
std::uint32_t GrenzeVon(std::uint32_t koernung) {
    switch (koernung) {
    case 0: return ATSPI_TEXT_BOUNDARY_CHAR;
    case 1: return ATSPI_TEXT_BOUNDARY_WORD_START;
    // Sentences, lines and paragraphs, as well as numbers it doesn't know, are treated as the
    // line, in agreement with the default case of `StueckAn`.
    default: return ATSPI_TEXT_BOUNDARY_LINE_START;
    }
}

// Spreads the characters evenly over the node's width and keeps its full height. With a node 80
// wide and 10 characters, character 3 lies from 24 to 32.
Grenzen Zeichenort(AtspiAdapter& a, const Zugangsknoten& k, std::int32_t von, std::int32_t bis,
                   std::uint32_t bezug) {
    const Grenzen g = a.Ort(k, bezug);
    // At least 1, because it is the divisor below; an empty text then counts as one character as
    // wide as the node.
    const std::int32_t n = std::max(1, Zeichenzahl(k.text));
    von = std::clamp(von, 0, n);
    bis = std::clamp(bis, von, n);
    // Both edges come from the same formula, and the width is their difference. Rounding thus
    // leaves no gaps: at width 100 and three characters the pieces are 33, 33 and 34 wide and fill
    // the node exactly.
    const std::int32_t links = g.x + g.breite * von / n, rechts = g.x + g.breite * bis / n;
    return {links, g.y, rechts - links, g.hoehe};
}

int TAnzahl(sd_bus*, const char* pfad, const char*, const char*, sd_bus_message* r, void* selbst,
            sd_bus_error* fehler) {
    ZK_EIGENSCHAFT_KNOTEN;
    return sd_bus_message_append(r, "i", Zeichenzahl(k->text));
}
int TSchreibmarke(sd_bus*, const char* pfad, const char*, const char*, sd_bus_message* r, void* selbst,
                  sd_bus_error* fehler) {
    ZK_EIGENSCHAFT_KNOTEN;
    // The caret is reported at the end of an entry's text; other text nodes have none and report
    // 0.
    return sd_bus_message_append(r, "i", k->rolle == Rolle::Eingabefeld ? Zeichenzahl(k->text) : 0);
}
int TText(sd_bus_message* m, void* selbst, sd_bus_error* fehler) {
    ZK_KNOTEN(m);
    std::int32_t von = 0, bis = 0;
    if (int r = sd_bus_message_read(m, "ii", &von, &bis); r < 0) return r;
    return sd_bus_reply_method_return(m, "s", Teil(k->text, von, bis).c_str());
}
// GetTextAtOffset, Before and After: the stretch at, before or after the offset.
template <int Richtung> int TStueck(sd_bus_message* m, void* selbst, sd_bus_error* fehler) {
    ZK_KNOTEN(m);
    std::int32_t stelle = 0;
    std::uint32_t grenze = 0;
    if (int r = sd_bus_message_read(m, "iu", &stelle, &grenze); r < 0) return r;
    Textstueck s = StueckAn(k->text, stelle, grenze);
    // The neighbour is found by asking for the stretch that holds the last character before this
    // one, or the first character after it. Before the first stretch the answer is empty at 0 to
    // 0, after the last one empty at the end of the text. By lines in "ab", a break and "cd",
    // offset 4 lies in 3 to 5 and its predecessor is 0 to 3.
    if (Richtung < 0) s = s.von > 0 ? StueckAn(k->text, s.von - 1, grenze) : Textstueck{};
    if (Richtung > 0)
        s = s.bis < Zeichenzahl(k->text) ? StueckAn(k->text, s.bis, grenze) : Textstueck{{}, s.bis, s.bis};
    return sd_bus_reply_method_return(m, "sii", s.text.c_str(), s.von, s.bis);
}
int TKoernung(sd_bus_message* m, void* selbst, sd_bus_error* fehler) {
    ZK_KNOTEN(m);
    std::int32_t stelle = 0;
    std::uint32_t koernung = 0;
    if (int r = sd_bus_message_read(m, "iu", &stelle, &koernung); r < 0) return r;
    const Textstueck s = StueckAn(k->text, stelle, GrenzeVon(koernung));
    return sd_bus_reply_method_return(m, "sii", s.text.c_str(), s.von, s.bis);
}
int TZeichen(sd_bus_message* m, void* selbst, sd_bus_error* fehler) {
    ZK_KNOTEN(m);
    std::int32_t stelle = 0;
    if (int r = sd_bus_message_read(m, "i", &stelle); r < 0) return r;
    const std::u32string z = Zeichen(k->text);
    // The character is returned as its code point, and an offset outside the text gives 0.
    const std::int32_t c = stelle >= 0 && stelle < static_cast<std::int32_t>(z.size())
                               ? static_cast<std::int32_t>(z[static_cast<std::size_t>(stelle)])
                               : 0;
    return sd_bus_reply_method_return(m, "i", c);
}
// Reads no arguments, which is why the same function can stand in the Text table with an offset
// and a name and in the Document table with a name alone.
int TWert(sd_bus_message* m, void*, sd_bus_error*) { return sd_bus_reply_method_return(m, "s", ""); }
int TAttribute(sd_bus_message* m, void* selbst, sd_bus_error* fehler) {
    ZK_KNOTEN(m);
    // The first 0 is the number of dictionary entries sd-bus should read, the other two values are
    // the run's start and end: the whole text is a single run without attributes.
    return sd_bus_reply_method_return(m, "a{ss}ii", 0, 0, Zeichenzahl(k->text));
}
int TStandard(sd_bus_message* m, void*, sd_bus_error*) { return sd_bus_reply_method_return(m, "a{ss}", 0); }
int TZeichenort(sd_bus_message* m, void* selbst, sd_bus_error* fehler) {
    ZK_KNOTEN(m);
    std::int32_t stelle = 0;
    std::uint32_t bezug = 0;
    if (int r = sd_bus_message_read(m, "iu", &stelle, &bezug); r < 0) return r;
    const Grenzen g = Zeichenort(*Adapter(selbst), *k, stelle, stelle + 1, bezug);
    return sd_bus_reply_method_return(m, "iiii", g.x, g.y, g.breite, g.hoehe);
}
int TBereichsort(sd_bus_message* m, void* selbst, sd_bus_error* fehler) {
    ZK_KNOTEN(m);
    std::int32_t von = 0, bis = 0;
    std::uint32_t bezug = 0;
    if (int r = sd_bus_message_read(m, "iiu", &von, &bis, &bezug); r < 0) return r;
    const Grenzen g = Zeichenort(*Adapter(selbst), *k, von, bis, bezug);
    return sd_bus_reply_method_return(m, "iiii", g.x, g.y, g.breite, g.hoehe);
}
int TStelleAm(sd_bus_message* m, void* selbst, sd_bus_error* fehler) {
    ZK_KNOTEN(m);
    std::int32_t x = 0, y = 0;
    std::uint32_t bezug = 0;
    if (int r = sd_bus_message_read(m, "iiu", &x, &y, &bezug); r < 0) return r;
    const Grenzen g = Adapter(selbst)->Ort(*k, bezug);
    const std::int32_t n = Zeichenzahl(k->text);
    // The reverse of `Zeichenort`: 25 pixels into a node 80 wide with 10 characters gives 250 /
    // 80, character 3. As the right edge is outside, the result stays below the length of a text
    // that isn't empty. A point outside gives -1, and the test of the width keeps the division
    // from having 0 below it.
    const std::int32_t stelle = Enthaelt(g, x, y) && g.breite > 0 ? (x - g.x) * n / g.breite : -1;
    return sd_bus_reply_method_return(m, "i", stelle);
}
int TKeineAuswahl(sd_bus_message* m, void*, sd_bus_error*) { return sd_bus_reply_method_return(m, "i", 0); }
int TAuswahl(sd_bus_message* m, void*, sd_bus_error*) { return sd_bus_reply_method_return(m, "ii", 0, 0); }
int TBereiche(sd_bus_message* m, void*, sd_bus_error*) { return sd_bus_reply_method_return(m, "a(iisv)", 0); }
int TLauf(sd_bus_message* m, void* selbst, sd_bus_error* fehler) {
    ZK_KNOTEN(m);
    return sd_bus_reply_method_return(m, "a{ss}ii", 0, 0, Zeichenzahl(k->text));
}

const sd_bus_vtable kText[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_PROPERTY("CharacterCount", "i", TAnzahl, 0, 0),
    SD_BUS_PROPERTY("CaretOffset", "i", TSchreibmarke, 0, 0),
    SD_BUS_METHOD("GetStringAtOffset", "iu", "sii", TKoernung, 0),
    SD_BUS_METHOD("GetText", "ii", "s", TText, 0),
    SD_BUS_METHOD("SetCaretOffset", "i", "b", KNein, 0),
    SD_BUS_METHOD("GetTextBeforeOffset", "iu", "sii", TStueck<-1>, 0),
    SD_BUS_METHOD("GetTextAtOffset", "iu", "sii", TStueck<0>, 0),
    SD_BUS_METHOD("GetTextAfterOffset", "iu", "sii", TStueck<1>, 0),
    SD_BUS_METHOD("GetCharacterAtOffset", "i", "i", TZeichen, 0),
    SD_BUS_METHOD("GetAttributeValue", "is", "s", TWert, 0),
    SD_BUS_METHOD("GetAttributes", "i", "a{ss}ii", TAttribute, 0),
    SD_BUS_METHOD("GetDefaultAttributes", "", "a{ss}", TStandard, 0),
    SD_BUS_METHOD("GetCharacterExtents", "iu", "iiii", TZeichenort, 0),
    SD_BUS_METHOD("GetOffsetAtPoint", "iiu", "i", TStelleAm, 0),
    SD_BUS_METHOD("GetNSelections", "", "i", TKeineAuswahl, 0),
    SD_BUS_METHOD("GetSelection", "i", "ii", TAuswahl, 0),
    SD_BUS_METHOD("AddSelection", "ii", "b", KNein, 0),
    SD_BUS_METHOD("RemoveSelection", "i", "b", KNein, 0),
    SD_BUS_METHOD("SetSelection", "iii", "b", KNein, 0),
    SD_BUS_METHOD("GetRangeExtents", "iiu", "iiii", TBereichsort, 0),
    SD_BUS_METHOD("GetBoundedRanges", "iiiiuuu", "a(iisv)", TBereiche, 0),
    SD_BUS_METHOD("GetAttributeRun", "ib", "a{ss}ii", TLauf, 0),
    SD_BUS_METHOD("GetDefaultAttributeSet", "", "a{ss}", TStandard, 0),
    SD_BUS_METHOD("ScrollSubstringTo", "iiu", "b", KNein, 0),
    SD_BUS_METHOD("ScrollSubstringToPoint", "iiuii", "b", KNein, 0),
    SD_BUS_VTABLE_END,
};

// ---- org.a11y.atspi.Hypertext and Hyperlink: a paragraph's links ----------------------------------

std::vector<ZugangsId> Verweise(const Zugangsbaum& baum, const Zugangsknoten& k) {
    // Collects the links in child order, which defines the link index that `GetLink` and
    // `GetLinkIndex` share. The children are resolved here, so callers may use the ids without
    // testing for missing nodes, as `YVerweisAn` does within the same call.
    std::vector<ZugangsId> v;
    for (ZugangsId kind : k.kinder)
        if (const Zugangsknoten* c = baum.Suchen(kind); c && c->rolle == Rolle::Verweis) v.push_back(kind);
    return v;
}

int YAnzahl(sd_bus_message* m, void* selbst, sd_bus_error* fehler) {
    ZK_KNOTEN(m);
    return sd_bus_reply_method_return(m, "i", static_cast<int>(Verweise(Adapter(selbst)->baum(), *k).size()));
}
int YVerweis(sd_bus_message* m, void* selbst, sd_bus_error* fehler) {
    ZK_KNOTEN(m);
    int i = 0;
    if (int r = sd_bus_message_read(m, "i", &i); r < 0) return r;
    const std::vector<ZugangsId> v = Verweise(Adapter(selbst)->baum(), *k);
    // An index out of range becomes id 0, the value `IdVon` also uses for no node, and `Verweis`
    // turns an id the tree doesn't know into the null object.
    const ZugangsId id = i >= 0 && i < static_cast<int>(v.size()) ? v[static_cast<std::size_t>(i)] : 0;
    return Antwort(m, [&](sd_bus_message* a) { return Adapter(selbst)->Verweis(a, id); });
}
int YVerweisAn(sd_bus_message* m, void* selbst, sd_bus_error* fehler) {
    ZK_KNOTEN(m);
    std::int32_t stelle = 0;
    if (int r = sd_bus_message_read(m, "i", &stelle); r < 0) return r;
    const std::vector<ZugangsId> v = Verweise(Adapter(selbst)->baum(), *k);
    int index = -1;
    // A link covers the characters from `von` up to but not including `bis`: with 4 and 9, offset
    // 8 is in the link and 9 is not. If no link holds the offset, the answer is -1.
    for (std::size_t i = 0; i < v.size(); ++i)
        if (const Zugangsknoten* c = Adapter(selbst)->baum().Suchen(v[i]);
            stelle >= c->von && stelle < c->bis)
            index = static_cast<int>(i);
    return sd_bus_reply_method_return(m, "i", index);
}

const sd_bus_vtable kHypertext[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_METHOD("GetNLinks", "", "i", YAnzahl, 0),
    SD_BUS_METHOD("GetLink", "i", "(so)", YVerweis, 0),
    SD_BUS_METHOD("GetLinkIndex", "i", "i", YVerweisAn, 0),
    SD_BUS_VTABLE_END,
};

// The protocol's description says "n"; the readers' library reads an "i", as the toolkits send.
int LAnker(sd_bus*, const char*, const char*, const char*, sd_bus_message* r, void*, sd_bus_error*) {
    return sd_bus_message_append(r, "i", 1);
}
int LVon(sd_bus*, const char* pfad, const char*, const char*, sd_bus_message* r, void* selbst,
         sd_bus_error* fehler) {
    ZK_EIGENSCHAFT_KNOTEN;
    // The link's place in its paragraph's text, in the same numbers that `YVerweisAn` compares
    // with a text offset.
    return sd_bus_message_append(r, "i", k->von);
}
int LBis(sd_bus*, const char* pfad, const char*, const char*, sd_bus_message* r, void* selbst,
         sd_bus_error* fehler) {
    ZK_EIGENSCHAFT_KNOTEN;
    return sd_bus_message_append(r, "i", k->bis);
}
int LObjekt(sd_bus_message* m, void* selbst, sd_bus_error* fehler) {
    ZK_KNOTEN(m);
    return Antwort(m, [&](sd_bus_message* a) { return Adapter(selbst)->Verweis(a, k->id); });
}
int LZiel(sd_bus_message* m, void* selbst, sd_bus_error* fehler) {
    ZK_KNOTEN(m);
    // A link's target is kept in its description, so `GetURI` and the `Description` property
    // return the same string. The anchor index in the call isn't read, since a link reports one
    // anchor.
    return sd_bus_reply_method_return(m, "s", k->beschreibung.c_str());
}
int LGueltig(sd_bus_message* m, void*, sd_bus_error*) { return sd_bus_reply_method_return(m, "b", 1); }

const sd_bus_vtable kHyperlink[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_PROPERTY("NAnchors", "i", LAnker, 0, 0),
    SD_BUS_PROPERTY("StartIndex", "i", LVon, 0, 0),
    SD_BUS_PROPERTY("EndIndex", "i", LBis, 0, 0),
    SD_BUS_METHOD("GetObject", "i", "(so)", LObjekt, 0),
    SD_BUS_METHOD("GetURI", "i", "s", LZiel, 0),
    SD_BUS_METHOD("IsValid", "", "b", LGueltig, 0),
    SD_BUS_VTABLE_END,
};

// ---- org.a11y.atspi.Document ----------------------------------------------------------------------

int DSeite(sd_bus*, const char*, const char*, const char*, sd_bus_message* r, void*, sd_bus_error*) {
    // Serves both page properties: the document is a single page and the reader is on it.
    return sd_bus_message_append(r, "i", 1);
}
int DSprache(sd_bus_message* m, void* selbst, sd_bus_error*) {
    return sd_bus_reply_method_return(m, "s", Adapter(selbst)->baum().Sprache().c_str());
}

const sd_bus_vtable kDocument[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_PROPERTY("CurrentPageNumber", "i", DSeite, 0, 0),
    SD_BUS_PROPERTY("PageCount", "i", DSeite, 0, 0),
    SD_BUS_METHOD("GetLocale", "", "s", DSprache, 0),
    SD_BUS_METHOD("GetAttributeValue", "s", "s", TWert, 0),
    SD_BUS_METHOD("GetAttributes", "", "a{ss}", TStandard, 0),
    SD_BUS_VTABLE_END,
};

// ---- org.a11y.atspi.Cache: every node at once, for a reader's first look --------------------------

int CAlle(sd_bus_message* m, void* selbst, sd_bus_error*) {
    AtspiAdapter& a = *Adapter(selbst);
    return Antwort(m, [&](sd_bus_message* antwort) {
        int r = sd_bus_message_open_container(antwort, 'a', "((so)(so)(so)iiassusau)");
        // The walk's callback returns nothing and so can't stop it; after a failed entry the
        // remaining nodes are passed over by the test of `r`, and the first error is the one
        // returned.
        a.baum().Durchlaufen([&](const Zugangsknoten& k) {
            if (r >= 0) r = a.Cacheeintrag(antwort, k);
        });
        return r < 0 ? r : sd_bus_message_close_container(antwort);
    });
}

const sd_bus_vtable kCache[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_METHOD("GetItems", "", "a((so)(so)(so)iiassusau)", CAlle, 0),
    SD_BUS_VTABLE_END,
};

// The object of each node that offers the interface: the tables above serve every path below
// /org/a11y/atspi/accessible, each for the nodes that offer its interface.
template <Schnittstelle S>
int Finden(sd_bus*, const char* pfad, const char*, void* selbst, void** gefunden, sd_bus_error*) {
    // Called by sd-bus for a path below the prefix before it uses a table; 0 means that the object
    // doesn't have this interface, 1 that it does. What is put into `gefunden` reaches the
    // handlers as `selbst`, the adapter and not the node, so handlers look the node up themselves.
    // The question is put afresh each time, so a paragraph gains Hypertext as soon as it has a
    // link.
    const Zugangsknoten* k = Adapter(selbst)->Knoten(pfad);
    if (!k || !Bietet(Adapter(selbst)->baum(), *k, S)) return 0;
    *gefunden = selbst;
    return 1;
}

struct Tabelle {
    const char* schnittstelle;
    const sd_bus_vtable* tabelle;
    sd_bus_object_find_t finden;
};
// The names must match those in `kSchnittstellen`, from which readers learn what a node offers,
// and each row must pair its table with the test for the same interface. The cache is missing here
// because it is one fixed object outside the prefix.
const std::array<Tabelle, 8> kTabellen{{
    {"org.a11y.atspi.Accessible", kAccessible, Finden<Schnittstelle::Accessible>},
    {"org.a11y.atspi.Application", kApplication, Finden<Schnittstelle::Application>},
    {"org.a11y.atspi.Component", kComponent, Finden<Schnittstelle::Component>},
    {"org.a11y.atspi.Action", kAction, Finden<Schnittstelle::Action>},
    {"org.a11y.atspi.Text", kText, Finden<Schnittstelle::Text>},
    {"org.a11y.atspi.Hypertext", kHypertext, Finden<Schnittstelle::Hypertext>},
    {"org.a11y.atspi.Hyperlink", kHyperlink, Finden<Schnittstelle::Hyperlink>},
    {"org.a11y.atspi.Document", kDocument, Finden<Schnittstelle::Document>},
}};

// ---- The adapter ----------------------------------------------------------------------------------

std::string Fehlertext(const char* was, int r) { return std::string(was) + ": " + std::strerror(-r); }

// Returns an empty string on success and otherwise a message for the user. Each step runs only if
// the ones before it succeeded, so `r` holds the first failure. The order matters: the address has
// to be set before the start, and the unique name exists only once the bus has greeted the
// connection.
std::string AtspiAdapter::Starten(Zugangsbaum& baum, const std::string& adresse) {
    baum_ = &baum;
    int r = sd_bus_new(&bus_);
    if (r >= 0) r = sd_bus_set_address(bus_, adresse.c_str());
    if (r >= 0) r = sd_bus_set_bus_client(bus_, 1);
    if (r >= 0) r = sd_bus_start(bus_);
    const char* name = nullptr;
    if (r >= 0) r = sd_bus_get_unique_name(bus_, &name);
    if (r < 0) return Fehlertext("cannot connect to the accessibility bus", r);
    // The name belongs to the bus object, so it is copied; the adapter puts it into each reference
    // to one of its nodes.
    name_ = name;
    // The tables are registered before the call to `Embed`, so that questions the registry or a
    // reader asks about the root in response find their objects. Fallback tables cover the whole
    // subtree below the prefix, which is why nodes may come and go without being registered one by
    // one.
    for (const Tabelle& t : kTabellen)
        if (r >= 0)
            r = sd_bus_add_fallback_vtable(bus_, nullptr, kPfadAnfang, t.schnittstelle, t.tabelle, t.finden,
                                           this);
    if (r >= 0) r = sd_bus_add_object_vtable(bus_, nullptr, kCachePfad, "org.a11y.atspi.Cache", kCache, this);
    if (r < 0) return Fehlertext("cannot offer the accessibility tree", r);
    // The registry lists the program among the desktop's once it has embedded the root; its
    // answer names the desktop, the root's parent.
    r = sd_bus_call_method_async(bus_, nullptr, kRegistry, kWurzelPfad, "org.a11y.atspi.Socket", "Embed",
                                 Eingebettet, this, "(so)", name_.c_str(), kWurzelPfad);
    if (r < 0) return Fehlertext("cannot register with the accessibility registry", r);
    // Throws away the changes gathered while the tree was being built. Left in the queue, they
    // would go out at the next `VorDemWarten` as events about nodes that readers get anyway when
    // they fetch the tree.
    baum.Abholen(); // readers take the tree as it is now
    return {};
}

int AtspiAdapter::Eingebettet(sd_bus_message* m, void* selbst, sd_bus_error*) {
    const char *name = nullptr, *pfad = nullptr;
    // An error or an unexpected answer leaves the defaults in place. The two strings point into
    // the message, which is released after this function, so the fields take copies.
    if (!sd_bus_message_is_method_error(m, nullptr) && sd_bus_message_read(m, "(so)", &name, &pfad) >= 0) {
        Adapter(selbst)->desktopName_ = name;
        Adapter(selbst)->desktopPfad_ = pfad;
    }
    return 0;
}

// Builds one event in the shape AT-SPI gives them: a detail string, two numbers, a variant and a
// dictionary, left empty here. `typ` decides how `wert` is read: for 'r' it points to a
// `ZugangsId`, for 's' it is a C string, and for other types it isn't read and the variant holds
// the integer 0, so null is allowed.
void AtspiAdapter::Senden(const char* pfad, const char* schnittstelle, const char* art, const char* detail,
                          int d1, int d2, char typ, const void* wert) {
    sd_bus_message* m = nullptr;
    int r = sd_bus_message_new_signal(bus_, &m, pfad, schnittstelle, art);
    if (r >= 0) r = sd_bus_message_append(m, "sii", detail, d1, d2);
    if (r >= 0) {
        const char inhalt[2] = {typ, '\0'};
        r = sd_bus_message_open_container(m, 'v', typ == 'r' ? "(so)" : inhalt);
        if (r >= 0 && typ == 'r') {
            // Written directly instead of through `Verweis`: when a child has been removed, the
            // tree no longer finds it and `Verweis` would send the null object, so readers
            // couldn't tell which one went.
            const ZugangsId id = *static_cast<const ZugangsId*>(wert);
            r = sd_bus_message_append(m, "(so)", name_.c_str(), Pfad(id).text);
        } else if (r >= 0 && typ == 's') {
            r = sd_bus_message_append(m, "s", static_cast<const char*>(wert));
        } else if (r >= 0) {
            r = sd_bus_message_append(m, "i", 0);
        }
        if (r >= 0) r = sd_bus_message_close_container(m);
    }
    if (r >= 0) r = sd_bus_message_append(m, "a{sv}", 0);
    // A failed event is dropped and the program goes on. Loss of the connection is noticed in
    // `NachDemWarten`, not here.
    if (r >= 0) sd_bus_send(bus_, m, nullptr);
    sd_bus_message_unref(m);
}

void AtspiAdapter::Melden() {
    for (const Zugangsereignis& e : baum_->Abholen()) {
        const Pfad pfad(e.id);
        // May be null, as the events were queued earlier and the node may have left the tree
        // since. Cases that need the node test it; the path is built from the id alone.
        const Zugangsknoten* k = baum_->Suchen(e.id);
        switch (e.art) {
        case Ereignisart::KindHinzu:
        case Ereignisart::KindWeg: {
            const bool hinzu = e.art == Ereignisart::KindHinzu;
            Senden(pfad.text, kObjektEreignis, "ChildrenChanged", hinzu ? "add" : "remove", e.stelle, 0, 'r',
                   &e.kind);
            // The root's children are the windows, so their coming and going is also told as a
            // window event. A destroyed window may no longer be found, and then its name is sent
            // as empty.
            if (e.id == kZugangWurzel) {
                const Zugangsknoten* rahmen = baum_->Suchen(e.kind);
                Senden(Pfad(e.kind).text, kFensterEreignis, hinzu ? "Create" : "Destroy", "", 0, 0, 's',
                       rahmen ? rahmen->name.c_str() : "");
            }
            break;
        }
        case Ereignisart::Name:
            Senden(pfad.text, kObjektEreignis, "PropertyChange", "accessible-name", 0, 0, 's', e.neu.c_str());
            break;
        case Ereignisart::Text:
            // Replaced text becomes two events at the same offset, the deletion before the
            // insertion, so a reader that applies them in turn ends with the new text. Plain
            // typing has no old part and sends the insertion alone. The second number is the
            // length in characters, not bytes.
            if (!e.alt.empty())
                Senden(pfad.text, kObjektEreignis, "TextChanged", "delete", e.stelle, Zeichenzahl(e.alt), 's',
                       e.alt.c_str());
            if (!e.neu.empty())
                Senden(pfad.text, kObjektEreignis, "TextChanged", "insert", e.stelle, Zeichenzahl(e.neu), 's',
                       e.neu.c_str());
            break;
        case Ereignisart::Zustand:
            for (const Zustandsbild& z : kZustaende) {
                // Expects one state bit per event; a mask of several would match no row and send
                // nothing. A change of `kSichtbar` sends two signals, showing and visible.
                if (z.bit != e.zustand) continue;
                for (const char* name : z.namen)
                    if (name)
                        Senden(pfad.text, kObjektEreignis, "StateChanged", name, e.an ? 1 : 0, 0, 'i',
                               nullptr);
            }
            // Gaining the focus is sent a second time through the separate Focus interface, for
            // readers that listen there; losing it is told by the state event alone.
            if (k && e.zustand == zustand::kFokussiert && e.an)
                Senden(pfad.text, "org.a11y.atspi.Event.Focus", "Focus", "", 0, 0, 'i', nullptr);
            if (k && k->rolle == Rolle::Rahmen && e.zustand == zustand::kAktiv)
                Senden(pfad.text, kFensterEreignis, e.an ? "Activate" : "Deactivate", "", 0, 0, 's',
                       k->name.c_str());
            break;
        case Ereignisart::Grenzen:
            // A page's text moves as it scrolls, all of it at each step: readers ask where it is
            // when they want to know, as they do in the browsers.
            if (k &&
                (k->rolle == Rolle::Absatz || k->rolle == Rolle::Ueberschrift || k->rolle == Rolle::Verweis))
                break;
            Senden(pfad.text, kObjektEreignis, "BoundsChanged", "", 0, 0, 'i', nullptr);
            break;
        case Ereignisart::Ankuendigung:
            Senden(pfad.text, kObjektEreignis, "Announcement", "", kHoeflich, 0, 's', e.neu.c_str());
            break;
        }
    }
}

// The toolkits' way to readers' commands: each key goes to the registry, which asks the readers
// that listen for keys (Orca) whether they take it; the program gets it only if none does. Asked
// without waiting: the answer comes in the wait, and a reader that does not answer in time lets
// the key through.
constexpr std::uint64_t kTastenFristUs = 1000000;

void AtspiAdapter::TasteVorlegen(std::uint32_t nummer, const Tastendruck& taste) {
    sd_bus_message* m = nullptr;
    // Without a bus the key is decided at once as not taken, through the same error path below, so
    // the caller needs no case of its own for a missing connection.
    int r = bus_ ? sd_bus_message_new_method_call(
                       bus_, &m, kRegistry, "/org/a11y/atspi/registry/deviceeventcontroller",
                       "org.a11y.atspi.DeviceEventController", "NotifyListenersSync")
                 : -ENOTCONN;
    if (r >= 0)
        r = sd_bus_message_append(
            m, "(uinnisb)",
            static_cast<std::uint32_t>(taste.losgelassen ? ATSPI_KEY_RELEASED_EVENT
                                                         : ATSPI_KEY_PRESSED_EVENT),
            static_cast<std::int32_t>(taste.keysym), static_cast<std::int16_t>(taste.code),
            static_cast<std::int16_t>(taste.zustand), static_cast<std::int32_t>(taste.zeit),
            taste.text.c_str(), taste.tippt ? 1 : 0);
    // A missing answer comes back after one second as an error made by sd-bus, through the same
    // callback as a real one. The deadline reaches the event loop by way of `Termin`.
    if (r >= 0) r = sd_bus_call_async(bus_, nullptr, m, TasteBeantwortet, this, kTastenFristUs);
    std::uint64_t cookie = 0;
    // The cookie is assigned when the message is sent, so it can only be read after the call
    // above. It is what links the later answer to this key.
    if (r >= 0) r = sd_bus_message_get_cookie(m, &cookie);
    sd_bus_message_unref(m);
    // The decision is given within this call, and the key isn't remembered. Should an answer still
    // arrive for it, `TasteBeantwortet` finds no entry and ignores it, so the key isn't decided
    // twice.
    if (r < 0) {
        baum_->Handlung()->TasteEntschieden(nummer, false);
        return;
    }
    tasten_.emplace_back(cookie, nummer);
}

int AtspiAdapter::TasteBeantwortet(sd_bus_message* m, void* selbst, sd_bus_error*) {
    AtspiAdapter& a = *Adapter(selbst);
    std::uint64_t cookie = 0;
    // Answers are matched by the cookie of the call they reply to, not by order, so several keys
    // can be outstanding at once.
    if (sd_bus_message_get_reply_cookie(m, &cookie) < 0) return 0;
    const auto it =
        std::find_if(a.tasten_.begin(), a.tasten_.end(), [&](const auto& t) { return t.first == cookie; });
    if (it == a.tasten_.end()) return 0;
    const std::uint32_t nummer = it->second;
    // The entry goes before the handler is told, and the number has been copied: the handler may
    // offer another key, which would add to `tasten_` and make `it` invalid.
    a.tasten_.erase(it);
    // An `int` and not a `bool`, because sd-bus writes four bytes for a D-Bus boolean. Errors, the
    // timeout among them, count as not taken, so the program gets the key.
    int genommen = 0;
    if (sd_bus_message_is_method_error(m, nullptr) || sd_bus_message_read(m, "b", &genommen) < 0)
        genommen = 0;
    a.baum_->Handlung()->TasteEntschieden(nummer, genommen != 0);
    return 0;
}

// The bus is gone: no answer will come, and no key is lost for it.
void AtspiAdapter::TastenAufgeben() {
    // The list is taken out first, so the handler can't disturb the loop by offering another key.
    // The clear is needed because a moved-from vector has no guaranteed content.
    const auto offen = std::move(tasten_);
    tasten_.clear();
    for (const auto& [cookie, nummer] : offen) baum_->Handlung()->TasteEntschieden(nummer, false);
}

short AtspiAdapter::VorDemWarten() {
    if (!bus_) return 0;
    // Changes are reported before the wait, so that events don't lie in the queue until something
    // else wakes the program.
    if (baum_->HatAenderungen()) Melden();
    // Messages read with an earlier one wait in sd-bus's queue, not on the descriptor.
    if (sd_bus_process(bus_, nullptr) > 0) return kZurHand;
    // The events depend on what sd-bus has to do, such as writing while output is still queued, so
    // they are asked for anew before each wait.
    const int ereignisse = sd_bus_get_events(bus_);
    return ereignisse < 0 ? short{0} : static_cast<short>(ereignisse);
}

std::int64_t AtspiAdapter::Termin() {
    std::uint64_t us = 0;
    // sd-bus gives the deadline as an absolute time of the monotonic clock in microseconds, or the
    // largest value if there is none, which becomes -1 here. The result is in milliseconds,
    // rounded down: 12345678 becomes 12345.
    if (!bus_ || sd_bus_get_timeout(bus_, &us) < 0 || us == UINT64_MAX) return -1;
    return static_cast<std::int64_t>(us / 1000);
}

// Takes no notice of which events arrived: sd-bus finds out for itself, and deadlines have to be
// handled even when the descriptor stayed quiet.
void AtspiAdapter::NachDemWarten(short) {
    if (!bus_) return;
    // One call handles at most one message, so it is repeated until sd-bus has nothing more to do
    // or reports an error.
    for (int r = 1; r > 0;) {
        r = sd_bus_process(bus_, nullptr);
        if (r == -ECONNRESET || r == -ENOTCONN) {
            // The accessibility bus is gone (the desktop's session ends): nothing more to read.
            bus_ = sd_bus_flush_close_unref(bus_);
            // Comes after `bus_` has been set to null, the value the call above returns. If the
            // handler offers a new key from in here, `TasteVorlegen` sees no connection and
            // decides it at once, and no key is left waiting for a dead bus.
            TastenAufgeben();
            return;
        }
    }
    // Calls just handled, such as `DoAction` or `GrabFocus`, may have changed the tree; their
    // events go out now, without waiting for the next round.
    if (baum_->HatAenderungen()) Melden();
}

} // namespace

// C linkage keeps the name unmangled and the attribute keeps it exported even when the module is
// built with hidden symbols, so it can be looked up by name after loading. The caller owns the
// object, which has no connection until `Starten` is called.
extern "C" __attribute__((visibility("default"))) Zugangsadapter* ZkZugangErzeugen() {
    return new AtspiAdapter();
}
