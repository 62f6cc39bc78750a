// The accessibility of one window system: the tree (zugang.h) kept in step with its windows, the
// readers' requests turned into the windows' messages, and the parties to the wait that ask
// whether anybody reads and speak to the readers.
//
// A window system that nobody reads has none of it but the question (zugangswahl.cpp). Once the
// accessibility bus is on, the tree is made from the windows as they are, and before each sleep
// Abgleichen brings it in step: the frames with their titles, the buttons, radio buttons (a group
// as one node) and popup menus with their states, focus and places, and what each other window
// says it draws (WM_LESBAR, lesbar.h). The tree finds what changed.
#pragma once

#include "platform/kern.h"
#include "platform/lesbar.h"
#include "platform/zugang.h"

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// A key as the window system takes it, held back while the readers decide about it.
struct GehalteneTaste {
    HWND rahmen = 0;
    USHORT vk = 0, zeichen = 0, umschalter = 0;
    bool losgelassen = false;
};

class Zugangsstelle final : public Zugangshandlung {
public:
    explicit Zugangsstelle(Fenstersystem& system) : system_(system) {}
    Zugangsstelle(const Zugangsstelle&) = delete;
    Zugangsstelle& operator=(const Zugangsstelle&) = delete;
    ~Zugangsstelle() override;

    // The tree from now on, made from the windows as they are; anwendung names the program.
    Zugangsbaum& Einschalten(std::string_view anwendung);
    Zugangsbaum* Baum() { return baum_.get(); }
    // The tree follows the windows (nothing while it is off).
    void Abgleichen();
    // PlattformLesestueck during Abgleichen's WM_LESBAR.
    void Beschreiben(HWND hwnd, const Lesestueck& stueck);

    bool Ausloesen(ZugangsId id, Aktion aktion) override;
    bool Fokussieren(ZugangsId id) override;
    // While an adapter speaks to the readers: holds the key back and shows it to them (true); it
    // goes on to EingabeTaste, in its order, unless a reader takes it (TasteEntschieden).
    bool TasteVorlegen(const GehalteneTaste& taste, const Tastenherkunft& herkunft);
    void TasteEntschieden(std::uint32_t nummer, bool genommen) override;
    // The adapter of leser, which keys are shown through (zugangswahl.cpp).
    void AdapterSetzen(Zugangsadapter* adapter) { adapter_ = adapter; }

    // The parties to the wait (zugangswahl.cpp): the question while it is asked, the adapter once
    // the bus is on. Added to the wait by whoever sets them; taken out at the end.
    std::unique_ptr<Wartender> frage, leser;

private:
    // A node wanted in the tree, with the nodes wanted below it in reading order.
    struct Glied {
        Zugangsknoten knoten;
        std::vector<Glied> kinder;
    };
    struct Teil {
        HWND hwnd = 0;
        ULONG schluessel = 0; // 0: the node the window system adds itself (a radio group)
    };

    ZugangsId TeilId(HWND hwnd, ULONG schluessel);
    Grenzen Ort(const Fenster& fenster, const RECTL& r) const;
    Glied RahmenGlied(Fenster& rahmen);
    void Teile(Fenster& fenster, std::vector<Glied>& glieder);
    void Einordnen(const Glied& glied, ZugangsId eltern, int stelle);

    struct Vorgelegt {
        std::uint32_t nummer = 0;
        GehalteneTaste taste;
        bool entschieden = false, genommen = false;
    };

    Fenstersystem& system_;
    Zugangsadapter* adapter_ = nullptr;
    std::deque<Vorgelegt> vorgelegt_; // in the order the keys came
    std::uint32_t tastenNummer_ = 0;
    std::unique_ptr<Zugangsbaum> baum_;
    std::map<std::pair<HWND, ULONG>, ZugangsId> teilIds_;
    std::map<ZugangsId, Teil> teile_;
    std::vector<std::pair<HWND, ULONG>> gesehen_; // the parts of this Abgleichen
    ZugangsId naechsteTeilId_ = 0x80000000u;      // past every window handle
    // During WM_LESBAR: the window asked and what it said.
    HWND fragt_ = 0;
    std::vector<std::pair<Lesestueck, std::pair<std::string, std::string>>> gesagt_;
    ZugangsId fokus_ = 0; // what has the keyboard, as Abgleichen found it
    // The last text said politely, since when, and the frame whose notification tells it.
    std::string meldung_;
    std::int64_t meldungSeit_ = 0;
    HWND meldungRahmen_ = 0;
};

// The question whether the desktop's accessibility bus is on, asked in the wait; once it is, the
// module loaded and the tree offered to the readers (zugangswahl.cpp). Does nothing where a
// screen reader cannot be (a web page).
void ZugangBeginnen(Fenstersystem& system);
