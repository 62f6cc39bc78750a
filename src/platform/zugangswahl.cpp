// Whether anybody reads, asked in the window system's wait, and once the desktop's accessibility
// bus is on, the module that speaks to the readers, served from the same wait (zugangsstelle.h).
#include "basis/uebersetzung.h"
#include "platform/zugangsfrage.h"
#include "platform/zugangsstelle.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace {

// The adapter in the wait: before each sleep the tree follows the windows and its changes go out.
class Leser final : public Wartender {
public:
    explicit Leser(std::unique_ptr<Zugangsadapter> adapter) : adapter_(std::move(adapter)) {}
    int Anschluss() override { return adapter_->Anschluss(); }
    short VorDemWarten(Fenstersystem& system) override {
        system.zugang->Abgleichen();
        return adapter_->VorDemWarten();
    }
    void NachDemWarten(Fenstersystem&, short angekommen) override { adapter_->NachDemWarten(angekommen); }
    std::int64_t Termin() override { return adapter_->Termin(); }

private:
    std::unique_ptr<Zugangsadapter> adapter_;
};

// The question in the wait; answered yes, it loads the module and hands the wait to it.
class Frage final : public Wartender {
public:
    Frage() {
        frage_.Beginnen(ZugangsvorgabeLesen(std::getenv("NO_AT_BRIDGE"), std::getenv("GTK_A11Y"),
                                            std::getenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON")),
                        std::getenv("DBUS_SESSION_BUS_ADDRESS"), std::getenv("XDG_RUNTIME_DIR"));
    }
    int Anschluss() override { return frage_.Anschluss(); }
    short VorDemWarten(Fenstersystem&) override { return frage_.Ereignisse(); }
    void NachDemWarten(Fenstersystem& system, short angekommen) override {
        frage_.Weiter(angekommen);
        if (frage_.Lage() != Zugangslage::An) return;
        WartenAbmelden(system, *this); // answered: kept, but out of the wait
        Anschalten(system);
    }

private:
    void Anschalten(Fenstersystem& system) {
        std::string fehler;
        std::unique_ptr<Zugangsadapter> adapter = ZugangsadapterLaden(fehler);
        if (adapter)
            fehler =
                adapter->Starten(system.zugang->Einschalten(program_invocation_short_name), frage_.Adresse());
        if (fehler.empty()) {
            system.zugang->AdapterSetzen(adapter.get());
            system.zugang->leser = std::make_unique<Leser>(std::move(adapter));
            if (WartenAnmelden(system, *system.zugang->leser)) return;
            fehler = Uebersetzt("no room left in the wait");
        }
        // The user runs a screen reader and should know why it hears nothing of the program.
        std::fprintf(
            stderr, "%s: %s\n", program_invocation_short_name,
            Einsetzen(Uebersetzt("screen readers cannot read the windows: %s"), fehler.c_str()).c_str());
    }

    Zugangsfrage frage_;
};

} // namespace

void ZugangBeginnen(Fenstersystem& system) {
    system.zugang.reset(new Zugangsstelle(system));
    system.zugang->frage = std::make_unique<Frage>();
    if (system.zugang->frage->Anschluss() < 0 || !WartenAnmelden(system, *system.zugang->frage))
        system.zugang.reset(); // nobody to ask (no session bus, or switched off): nothing more of it
}
