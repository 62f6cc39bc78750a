// The accessibility tree (zugang.h): its nodes, the changes the program makes, and the events
// they come to for the readers.
#include "platform/zugang.h"

#include <algorithm>
#include <cassert>

namespace {

// UTF-8 continuation bytes have the top bits 10. In "ä" (C3 A4), C3 & C0 is C0, so it starts a
// character; A4 & C0 is 80, so it continues one.
bool Folgebyte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The first event of a text's change: where the old and the new text part, counted in
// characters, and what of each lies between their common beginning and common end. Readers
// hear "10:30:00" becoming "10:30:01" as one character replaced, not the whole line.
Zugangsereignis TextAenderung(ZugangsId id, std::string_view alt, std::string_view neu) {
    // Both texts must already be valid UTF-8, because the steps back below look only for
    // continuation bytes. The callers' strings have passed through GueltigesUtf8.
    std::size_t anfang = 0;
    while (anfang < alt.size() && anfang < neu.size() && alt[anfang] == neu[anfang]) ++anfang;
    // The bytewise comparison can stop inside a character: "ä" (C3 A4) and "ö" (C3 B6) share their
    // first byte. Stepping back to 0 reports the whole letter instead of half of one. The size
    // check covers a beginning that uses up one of the texts.
    const auto mitten = [](std::string_view s, std::size_t i) { return i < s.size() && Folgebyte(s[i]); };
    while (anfang > 0 && (mitten(alt, anfang) || mitten(neu, anfang))) --anfang;
    std::size_t ende = 0;
    // The bound keeps the common end from overlapping the common beginning. From "aa" to "aaa" the
    // beginning takes 2, nothing of the old text remains, and the result is "a" inserted at 2.
    while (ende < alt.size() - anfang && ende < neu.size() - anfang &&
           alt[alt.size() - 1 - ende] == neu[neu.size() - 1 - ende])
        ++ende;
    // The common end starts at a character's first byte in both.
    while (ende > 0 && Folgebyte(alt[alt.size() - ende])) --ende;
    Zugangsereignis e;
    e.art = Ereignisart::Text;
    e.id = id;
    // The position counts characters, not bytes. For "10:30:00" to "10:30:01" it is 7, with "0" as
    // the old part and "1" as the new.
    e.stelle = Zeichenzahl(alt.substr(0, anfang));
    e.alt = std::string(alt.substr(anfang, alt.size() - anfang - ende));
    e.neu = std::string(neu.substr(anfang, neu.size() - anfang - ende));
    return e;
}

} // namespace

// Copies well-formed characters and puts U+FFFD in place of each byte that belongs to none, so the
// result is valid whatever comes in. The result can be longer than the input, since one bad byte
// becomes three.
std::string GueltigesUtf8(std::string_view text) {
    std::string gut;
    gut.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        // The length of the character that starts here, 0 for a byte that starts none.
        std::size_t laenge = b < 0x80                ? 1
                             : b >= 0xC2 && b < 0xE0 ? 2
                             : b >= 0xE0 && b < 0xF0 ? 3
                             : b >= 0xF0 && b < 0xF5 ? 4
                                                     : 0;
        // A character cut off by the end of the text or by a byte that doesn't continue it counts
        // as bad. Setting laenge to 0 also ends the loop.
        for (std::size_t j = 1; j < laenge; ++j)
            if (i + j >= text.size() || !Folgebyte(text[i + j])) laenge = 0;
        if (laenge >= 3) {
            // Reading text[i + 1] is within bounds here: a length of 3 or more survives only if
            // the loop above found all its bytes.
            const auto c = static_cast<unsigned char>(text[i + 1]);
            // Overlong forms, surrogates and code points past U+10FFFF.
            if ((b == 0xE0 && c < 0xA0) || (b == 0xED && c >= 0xA0) || (b == 0xF0 && c < 0x90) ||
                (b == 0xF4 && c >= 0x90))
                laenge = 0;
        }
        if (laenge == 0) {
            gut += "\xEF\xBF\xBD";
            // Only one byte is skipped, so that a good character right after a broken one
            // survives: E2 82 41 becomes two U+FFFD and "A".
            ++i;
        } else {
            gut.append(text.substr(i, laenge));
            i += laenge;
        }
    }
    return gut;
}

// Counts the bytes that start a character, which is the number of code points in valid text: "aä"
// has three bytes and gives 2.
std::int32_t Zeichenzahl(std::string_view utf8) {
    return static_cast<std::int32_t>(
        std::count_if(utf8.begin(), utf8.end(), [](char c) { return !Folgebyte(c); }));
}

// The byte offset at which character n starts, counted from 0: in "aäb" character 2 starts at byte
// 3. A negative n, or one at or past the character count, gives the size of the text.
std::size_t ZeichenVersatz(std::string_view utf8, std::int32_t n) {
    std::size_t i = 0;
    for (std::int32_t gezaehlt = 0; i < utf8.size(); ++i) {
        if (Folgebyte(utf8[i])) continue;
        if (gezaehlt++ == n) return i;
    }
    return utf8.size();
}

Zugangsbaum::Zugangsbaum(std::string_view anwendung) {
    Zugangsknoten wurzel;
    wurzel.id = kZugangWurzel;
    wurzel.rolle = Rolle::Anwendung;
    // Name and reported name start equal, so the root's first name doesn't come out as a change.
    wurzel.name = wurzel.gemeldeterName = GueltigesUtf8(anwendung);
    knoten_.emplace(kZugangWurzel, std::move(wurzel));
}

const Zugangsknoten* Zugangsbaum::Suchen(ZugangsId id) const {
    auto it = knoten_.find(id);
    return it == knoten_.end() ? nullptr : &it->second;
}

Zugangsknoten* Zugangsbaum::Veraenderbar(ZugangsId id) {
    auto it = knoten_.find(id);
    return it == knoten_.end() ? nullptr : &it->second;
}

// Searches the parent's child list, so the cost grows with the number of siblings. Gives -1 if
// there is no parent or it doesn't list the node.
int Zugangsbaum::Stelle(const Zugangsknoten& knoten) const {
    const Zugangsknoten* eltern = Suchen(knoten.eltern);
    if (!eltern) return -1;
    auto it = std::find(eltern->kinder.begin(), eltern->kinder.end(), knoten.id);
    return it == eltern->kinder.end() ? -1 : static_cast<int>(it - eltern->kinder.begin());
}

// Tests a supposed position by looking at that one entry, without the search through the siblings
// that Stelle makes.
bool Zugangsbaum::AnStelle(const Zugangsknoten& knoten, int stelle) const {
    const Zugangsknoten* eltern = Suchen(knoten.eltern);
    return eltern && stelle >= 0 && static_cast<std::size_t>(stelle) < eltern->kinder.size() &&
           eltern->kinder[static_cast<std::size_t>(stelle)] == knoten.id;
}

// Climbs from the node to the one directly below the root, which may be the node itself.
const Zugangsknoten* Zugangsbaum::RahmenVon(const Zugangsknoten& knoten) const {
    for (const Zugangsknoten* k = &knoten; k; k = Suchen(k->eltern))
        if (k->eltern == kZugangWurzel) return k;
    return nullptr;
}

// The flag keeps a node from entering the list twice, however often it changes before the next
// Abholen. Its place in the list is that of its first change.
void Zugangsbaum::Vormerken(Zugangsknoten& k) {
    if (k.vorgemerkt) return;
    k.vorgemerkt = true;
    vorgemerkt_.push_back(k.id);
}

bool Zugangsbaum::Einfuegen(Zugangsknoten knoten, int stelle) {
    Zugangsknoten* eltern = Veraenderbar(knoten.eltern);
    // Id 0 is refused because fokus_ uses it for "no focus".
    if (knoten.id == 0 || !eltern || knoten_.count(knoten.id)) return false;
    auto& kinder = eltern->kinder;
    // A negative position or one past the end appends: with three children, both -1 and 7 become
    // 3. The event carries this corrected position.
    const auto ort =
        stelle < 0 || stelle > static_cast<int>(kinder.size()) ? static_cast<int>(kinder.size()) : stelle;
    kinder.insert(kinder.begin() + ort, knoten.id);
    // Readers ask a new node for what it is: nothing of it is news.
    knoten.name = GueltigesUtf8(knoten.name);
    knoten.text = GueltigesUtf8(knoten.text);
    knoten.beschreibung = GueltigesUtf8(knoten.beschreibung);
    // Children come in through their own Einfuegen calls. Ids brought along here would name nodes
    // that may not be in the tree.
    knoten.kinder.clear();
    knoten.gemeldeterName = knoten.name;
    knoten.gemeldeterText = knoten.text;
    knoten.gemeldeteZustaende = knoten.zustaende & ~zustand::kFokussiert;
    knoten.zustaende &= ~zustand::kFokussiert; // the focus moves by FokusSetzen alone
    knoten.gemeldeteGrenzen = knoten.grenzen;
    // The flag must match vorgemerkt_, which doesn't hold this id. If it came in set, Vormerken
    // would skip the node and its changes would never be reported.
    knoten.vorgemerkt = false;
    Zugangsereignis e;
    e.art = Ereignisart::KindHinzu;
    e.id = knoten.eltern;
    e.kind = knoten.id;
    e.stelle = ort;
    strukturell_.push_back(std::move(e));
    knoten_.emplace(knoten.id, std::move(knoten));
    return true;
}

// Lists the node before its descendants, recursing once per level of the tree.
void Zugangsbaum::Sammeln(ZugangsId id, std::vector<ZugangsId>& ids) const {
    ids.push_back(id);
    if (const Zugangsknoten* k = Suchen(id))
        for (ZugangsId kind : k->kinder) Sammeln(kind, ids);
}

void Zugangsbaum::Entfernen(ZugangsId id) {
    Zugangsknoten* k = Veraenderbar(id);
    if (!k || id == kZugangWurzel) return;
    Zugangsknoten* eltern = Veraenderbar(k->eltern);
    assert(eltern && "every node but the root has its parent in the tree");
    // Taken before the erase, because both the erase and the event need the old position.
    const int stelle = Stelle(*k);
    eltern->kinder.erase(eltern->kinder.begin() + stelle);
    std::vector<ZugangsId> weg;
    // The whole subtree is collected first, since Sammeln reads the child lists that the loop
    // below destroys.
    Sammeln(id, weg);
    for (ZugangsId w : weg) {
        // The focus is dropped without a Zustand event, as the node that had it is gone.
        if (w == fokus_) fokus_ = 0;
        knoten_.erase(w);
    }
    // Without this, an id inserted again before the next Abholen could stand in the list twice.
    std::erase_if(vorgemerkt_,
                  [&](ZugangsId v) { return std::find(weg.begin(), weg.end(), v) != weg.end(); });
    Zugangsereignis e;
    e.art = Ereignisart::KindWeg;
    // eltern is used after the erases above, so knoten_ must be a container that leaves its other
    // elements in place when one is erased.
    e.id = eltern->id;
    e.kind = id;
    e.stelle = stelle;
    strukturell_.push_back(std::move(e));
}

void Zugangsbaum::NameSetzen(ZugangsId id, std::string_view name) {
    Zugangsknoten* k = Veraenderbar(id);
    if (!k) return;
    // Cleaned before comparing, because the stored name is clean too. Otherwise the same malformed
    // name would count as a change each time.
    std::string gut = GueltigesUtf8(name);
    if (k->name == gut) return;
    k->name = std::move(gut);
    Vormerken(*k);
}

void Zugangsbaum::TextSetzen(ZugangsId id, std::string_view text) {
    Zugangsknoten* k = Veraenderbar(id);
    if (!k) return;
    std::string gut = GueltigesUtf8(text);
    if (k->text == gut) return;
    k->text = std::move(gut);
    Vormerken(*k);
}

void Zugangsbaum::ZustandSetzen(ZugangsId id, std::uint32_t bits, bool an) {
    Zugangsknoten* k = Veraenderbar(id);
    if (!k) return;
    const std::uint32_t neu = an ? (k->zustaende | bits) : (k->zustaende & ~bits);
    if (neu == k->zustaende) return;
    k->zustaende = neu;
    Vormerken(*k);
}

void Zugangsbaum::GrenzenSetzen(ZugangsId id, const Grenzen& grenzen) {
    Zugangsknoten* k = Veraenderbar(id);
    if (!k || k->grenzen == grenzen) return;
    k->grenzen = grenzen;
    Vormerken(*k);
}

void Zugangsbaum::FokusSetzen(ZugangsId id) {
    // Id 0 takes the focus away from every node; an unknown id leaves it where it is.
    if (id == fokus_ || (id != 0 && !Suchen(id))) return;
    ZustandSetzen(fokus_, zustand::kFokussiert, false);
    fokus_ = id;
    ZustandSetzen(fokus_, zustand::kFokussiert, true);
}

void Zugangsbaum::Ankuendigen(ZugangsId id, std::string_view text) {
    if (!Suchen(id) || text.empty()) return;
    Zugangsereignis e;
    e.art = Ereignisart::Ankuendigung;
    e.id = id;
    e.neu = GueltigesUtf8(text);
    // Queued directly instead of compared with an earlier state, so the same announcement made
    // twice is delivered twice.
    strukturell_.push_back(std::move(e));
}

// Hands over the queued events first, then the changes found by comparing each marked node with
// what was last reported. A name set to "B" and back to "A" between two calls therefore yields no
// event.
std::vector<Zugangsereignis> Zugangsbaum::Abholen() {
    std::vector<Zugangsereignis> ereignisse = std::move(strukturell_);
    strukturell_.clear();
    for (ZugangsId id : vorgemerkt_) {
        Zugangsknoten* k = Veraenderbar(id);
        if (!k) continue;
        k->vorgemerkt = false;
        if (k->name != k->gemeldeterName) {
            ereignisse.push_back({Ereignisart::Name, id, 0, 0, 0, false, {}, k->name});
            k->gemeldeterName = k->name;
        }
        if (k->text != k->gemeldeterText) {
            ereignisse.push_back(TextAenderung(id, k->gemeldeterText, k->text));
            // A polite node has its entire new text announced in addition to the difference, but
            // emptying it announces nothing.
            if (k->ansage == Ansage::Hoeflich && !k->text.empty())
                ereignisse.push_back({Ereignisart::Ankuendigung, id, 0, 0, 0, false, {}, k->text});
            k->gemeldeterText = k->text;
        }
        // The focus lost before the focus gained: vorgemerkt_ keeps the order of the changes.
        for (std::uint32_t bit = 1, anders = k->zustaende ^ k->gemeldeteZustaende; anders; bit <<= 1) {
            if (!(anders & bit)) continue;
            // Clearing each handled bit ends the loop after the last difference. With state 0101
            // and reported 0110, anders is 0011: bit 1 is reported as on, bit 2 as off.
            anders &= ~bit;
            ereignisse.push_back({Ereignisart::Zustand, id, 0, 0, bit, (k->zustaende & bit) != 0, {}, {}});
        }
        k->gemeldeteZustaende = k->zustaende;
        if (!(k->grenzen == k->gemeldeteGrenzen)) {
            ereignisse.push_back({Ereignisart::Grenzen, id, 0, 0, 0, false, {}, {}});
            k->gemeldeteGrenzen = k->grenzen;
        }
    }
    // Goes together with resetting vorgemerkt in the loop: a flag left set without a list entry
    // would silence its node.
    vorgemerkt_.clear();
    return ereignisse;
}
