// The clock's place for the windows it opens and in the help viewer's environment.
#include "shell/hilfeort.h"

#include "platform/host.h"
#include "shell/layout.h"
#include "shell/nebenfenster.h"

#include <cstring>
#include <memory>

extern char** environ;

// Writes uhr and freiHoehe only when it returns true; on false the caller's values stay as they
// were.
bool UhrOrtLesen(HWND rahmen, Kasten& uhr, int& freiHoehe) {
    SWP swp{};
    PlattformArbeitsplatz platz;
    if (!WinQueryWindowPos(rahmen, &swp) || !(swp.fl & SWP_SHOW) ||
        !PlattformArbeitsplatzLesen(rahmen, platz) || platz.selbstPlatziert)
        return false;
    // The client area with the decoration the desktop draws around it.
    const LONG links = swp.x + RAHMEN_RAND, unten = swp.y + RAHMEN_RAND;
    const LONG breite = AnwendungBreite(swp.cx), hoehe = AnwendungHoehe(swp.cy);
    uhr = {static_cast<int>(links - platz.links), static_cast<int>(unten - platz.unten),
           static_cast<int>(links + breite + platz.rechts), static_cast<int>(unten + hoehe + platz.oben)};
    // The clock's upper panels end at the tariff period's lower edge.
    const Rechteck& tarif = Innenlayout.rahmenTarif;
    // Measured from the decoration's top down to the panel's lower edge, as y counts from the
    // bottom: with oben 20, hoehe 300 and tarif.y 180 it is 140.
    freiHoehe = rahmen == hwndRahmen && tarif.cy > 0 ? static_cast<int>(platz.oben + hoehe - tarif.y) : 0;
    return true;
}

void* UhrPlatzPacken(HWND rahmen) {
    Kasten uhr;
    int frei = 0;
    if (!UhrOrtLesen(rahmen, uhr, frei)) return nullptr;
    // In the screen's pixels.
    const int s = PlattformSkala();
    const auto echt = [s](const Kasten& k) {
        return Kasten{k.links * s, k.unten * s, k.rechts * s, k.oben * s};
    };
    std::vector<Kasten> andere = NebenfensterOrte();
    for (Kasten& k : andere) k = echt(k);
    // The caller owns this string through an untyped pointer, so it must go to exactly one of
    // UhrPlatzFreigeben or UmgebungMitUhrPlatz.
    return new std::string(UhrPlatzText(echt(uhr), frei * s, andere));
}

void UhrPlatzFreigeben(void* gepackt) { delete static_cast<std::string*>(gepackt); }

std::string UmgebungMitUhrPlatz(void* gepackt) {
    const std::unique_ptr<std::string> platz(static_cast<std::string*>(gepackt));
    const std::size_t laenge = std::strlen(kUhrPlatzName);
    std::string block;
    for (char** e = environ; e && *e; ++e) {
        // Testing for '=' right after the name keeps variables whose longer names merely begin
        // with it.
        if (std::strncmp(*e, kUhrPlatzName, laenge) == 0 && (*e)[laenge] == '=') continue;
        block += *e;
        block += '\0';
    }
    if (platz) {
        block += std::string(kUhrPlatzName) + '=' + *platz;
        block += '\0';
    }
    // The empty string that ends the block; readers such as HilfeUmgebung's loop stop at it.
    block += '\0';
    return block;
}

namespace {

struct Hilfestart {
    void* platz = nullptr;
    std::string aktivierung; // "NAME=value" or ""
};

} // namespace

void* HilfestartPacken(HWND rahmen) {
    auto start =
        std::make_unique<Hilfestart>(Hilfestart{UhrPlatzPacken(rahmen), PlattformAktivierungWeitergeben()});
    // Nothing leaks here: platz is null, and the unique_ptr frees the record itself.
    if (!start->platz && start->aktivierung.empty()) return nullptr;
    return start.release();
}

// The record holds platz as a bare pointer, so its string has to be freed separately before the
// record goes.
void HilfestartFreigeben(void* gepackt) {
    const std::unique_ptr<Hilfestart> start(static_cast<Hilfestart*>(gepackt));
    if (start) UhrPlatzFreigeben(start->platz);
}

std::string HilfeUmgebung(void* gepackt) {
    const std::unique_ptr<Hilfestart> start(static_cast<Hilfestart*>(gepackt));
    // This call takes over and frees platz; start then frees just the record, so calling
    // UhrPlatzFreigeben here as well would free the string twice.
    std::string block = UmgebungMitUhrPlatz(start ? start->platz : nullptr);
    if (!start || start->aktivierung.empty()) return block;
    // The entries end at the empty string: the one of the same name goes, the new one comes last.
    const std::string name = start->aktivierung.substr(0, start->aktivierung.find('=') + 1);
    std::string neu;
    // i steps from one entry's start to the next: in "A=1", NUL, "B=2", NUL, NUL it takes 0 and 4,
    // then stops at 8, the empty string.
    for (std::size_t i = 0; i < block.size() && block[i]; i = block.find('\0', i) + 1) {
        const std::string eintrag(block.c_str() + i);
        if (!eintrag.starts_with(name)) neu += eintrag + '\0';
    }
    neu += start->aktivierung + '\0';
    neu += '\0';
    return neu;
}
