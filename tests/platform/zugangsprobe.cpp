// A small program for the accessibility tests: it asks whether the desktop's accessibility bus is
// enabled as the window system asks (zugangsfrage.h), and with "baum" offers a tree of two frames
// through the accessibility module, answering what readers ask of it.
//
//   zk_zugangsprobe frage [MS]   prints "an ADDRESS" or "aus" (within MS, default 5000 ms)
//   zk_zugangsprobe baum         prints "aus" while the bus is off and listens on; once it is on,
//                                loads the module, offers the tree and prints "bereit"
//
// The tree: a frame "Probe - Uhr" with the time (ticking every second), a period announced when
// it changes, a button "Zählen" that changes the period, a radio group of two zones and a button
// "Schließen" that ends the program (status 0); a frame "Probe - Hilfe" with a document whose
// paragraph has a link that, followed, adds a paragraph.
#include "platform/host.h"
#include "platform/zugang.h"
#include "platform/zugangsfrage.h"

#include <poll.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

enum : ZugangsId {
    kUhr = 10,
    kZeit,
    kTarif,
    kZaehlen,
    kZonen,
    kCity,
    kFern,
    kSchliessen,
    kHilfe = 20,
    kSeite,
    kAbsatz,
    kVerweis,
    kZiel,
};

std::int64_t JetztMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<std::int64_t>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

Zugangsknoten Knoten(ZugangsId id, ZugangsId eltern, Rolle rolle, const char* name, const char* text,
                     std::uint32_t zustaende, Grenzen grenzen, std::uint8_t aktionen = 0) {
    Zugangsknoten k;
    k.id = id;
    k.eltern = eltern;
    k.rolle = rolle;
    k.name = name;
    k.text = text;
    k.zustaende = zustaende | zustand::kSichtbar | zustand::kBedienbar;
    k.grenzen = grenzen;
    k.aktionen = aktionen;
    return k;
}

class Probe final : public Zugangshandlung {
public:
    explicit Probe(Zugangsbaum& baum) : baum_(baum) {
        using namespace zustand;
        const auto klick = static_cast<std::uint8_t>(Aktion::Klicken);
        baum.Einfuegen(
            Knoten(kUhr, kZugangWurzel, Rolle::Rahmen, "Probe - Uhr", "", kAktiv, {100, 50, 400, 300}));
        baum.Einfuegen(Knoten(kZeit, kUhr, Rolle::Beschriftung, "Uhrzeit", "10:30:00", 0, {10, 10, 80, 16}));
        Zugangsknoten tarif =
            Knoten(kTarif, kUhr, Rolle::Beschriftung, "Tarifzeit", "Vormittagstarif", 0, {10, 30, 150, 16});
        tarif.ansage = Ansage::Hoeflich;
        baum.Einfuegen(tarif);
        baum.Einfuegen(
            Knoten(kZaehlen, kUhr, Rolle::Knopf, "Zählen", "", kFokussierbar, {10, 60, 100, 30}, klick));
        baum.Einfuegen(Knoten(kZonen, kUhr, Rolle::Gruppe, "Zone", "", 0, {10, 100, 200, 30}));
        baum.Einfuegen(Knoten(kCity, kZonen, Rolle::Radioknopf, "City", "", kFokussierbar | kMarkiert,
                              {10, 100, 90, 30}, klick));
        baum.Einfuegen(
            Knoten(kFern, kZonen, Rolle::Radioknopf, "Fern", "", kFokussierbar, {110, 100, 90, 30}, klick));
        baum.Einfuegen(Knoten(kSchliessen, kUhr, Rolle::Knopf, "Schließen", "", kFokussierbar,
                              {10, 140, 100, 30}, klick));
        baum.Einfuegen(
            Knoten(kHilfe, kZugangWurzel, Rolle::Rahmen, "Probe - Hilfe", "", 0, {600, 50, 300, 200}));
        baum.Einfuegen(Knoten(kSeite, kHilfe, Rolle::Dokument, "Zonaklok", "", 0, {0, 0, 300, 200}));
        baum.Einfuegen(
            Knoten(kAbsatz, kSeite, Rolle::Absatz, "", "Siehe Kapitel Zwei.", kMehrzeilig, {0, 0, 190, 16}));
        Zugangsknoten verweis =
            Knoten(kVerweis, kAbsatz, Rolle::Verweis, "Kapitel Zwei", "Kapitel Zwei", kFokussierbar,
                   {60, 0, 120, 16}, static_cast<std::uint8_t>(Aktion::Springen));
        verweis.von = 6;
        verweis.bis = 18;
        baum.Einfuegen(verweis);
        baum.FokusSetzen(kZaehlen);
        baum.HandlungSetzen(this);
    }

    bool Ausloesen(ZugangsId id, Aktion aktion) override {
        switch (id) {
        case kZaehlen:
            baum_.TextSetzen(kTarif, ++zaehler_ % 2 ? "Nachmittagstarif" : "Vormittagstarif");
            return true;
        case kCity:
        case kFern:
            baum_.ZustandSetzen(kCity, zustand::kMarkiert, id == kCity);
            baum_.ZustandSetzen(kFern, zustand::kMarkiert, id == kFern);
            return true;
        case kSchliessen: ende_ = true; return true;
        case kVerweis:
            if (aktion != Aktion::Springen || baum_.Suchen(kZiel)) return false;
            baum_.ZustandSetzen(kVerweis, zustand::kBesucht, true);
            baum_.Einfuegen(
                Knoten(kZiel, kSeite, Rolle::Ueberschrift, "", "Kapitel Zwei", 0, {0, 20, 120, 16}));
            baum_.FokusSetzen(kZiel);
            return true;
        default: return false;
        }
    }
    bool Fokussieren(ZugangsId id) override {
        const Zugangsknoten* k = baum_.Suchen(id);
        if (!k || !(k->zustaende & zustand::kFokussierbar)) return false;
        baum_.FokusSetzen(id);
        return true;
    }
    void TasteEntschieden(std::uint32_t, bool) override {} // the probe shows no keys
    // The time moves on by a second.
    void Ticken() {
        ++sekunden_;
        char text[16];
        std::snprintf(text, sizeof text, "10:%02d:%02d", 30 + sekunden_ / 60 % 30, sekunden_ % 60);
        baum_.TextSetzen(kZeit, text);
    }
    bool Ende() const { return ende_; }

private:
    Zugangsbaum& baum_;
    int zaehler_ = 0, sekunden_ = 0;
    bool ende_ = false;
};

void Fragen(Zugangsfrage& frage) {
    const Zugangsvorgabe vorgabe = ZugangsvorgabeLesen(std::getenv("NO_AT_BRIDGE"), std::getenv("GTK_A11Y"),
                                                       std::getenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"));
    frage.Beginnen(vorgabe, std::getenv("DBUS_SESSION_BUS_ADDRESS"), std::getenv("XDG_RUNTIME_DIR"));
}

// Waits on the question until it is answered (or, bisAn, until it is on); false past the limit.
bool Warten(Zugangsfrage& frage, std::int64_t bisMs, bool bisAn) {
    for (;;) {
        if (frage.Lage() == Zugangslage::An ||
            (frage.Lage() == Zugangslage::Aus && (!bisAn || frage.Anschluss() < 0)))
            return true;
        const std::int64_t rest = bisMs < 0 ? -1 : bisMs - JetztMs();
        if (bisMs >= 0 && rest <= 0) return false;
        pollfd p{frage.Anschluss(), frage.Ereignisse(), 0};
        const int n = poll(&p, 1, static_cast<int>(rest));
        frage.Weiter(n > 0 ? p.revents : 0);
    }
}

int Baum() {
    Zugangsfrage frage;
    Fragen(frage);
    Warten(frage, -1, false);
    if (frage.Lage() != Zugangslage::An) {
        std::printf("aus\n");
        std::fflush(stdout);
        // As the window system does: it listens on while the answer is no.
        Warten(frage, -1, true);
        if (frage.Lage() != Zugangslage::An) return 3;
    }
    std::string fehler;
    std::unique_ptr<Zugangsadapter> adapter = ZugangsadapterLaden(fehler);
    Zugangsbaum baum("zk_zugangsprobe");
    baum.BildschirmBekanntSetzen(true);
    baum.SpracheSetzen("de_DE");
    Probe probe(baum);
    if (adapter) fehler = adapter->Starten(baum, frage.Adresse());
    if (!fehler.empty()) {
        std::fprintf(stderr, "zk_zugangsprobe: %s\n", fehler.c_str());
        return 1;
    }
    std::printf("bereit\n");
    std::fflush(stdout);
    std::int64_t tick = JetztMs() + 1000;
    while (!probe.Ende()) {
        const short ereignisse = adapter->VorDemWarten();
        std::int64_t bis = tick;
        if (const std::int64_t t = adapter->Termin(); t >= 0 && t < bis) bis = t;
        short angekommen = 0;
        if (ereignisse > 0) {
            pollfd p{adapter->Anschluss(), ereignisse, 0};
            if (poll(&p, 1, static_cast<int>(std::max<std::int64_t>(0, bis - JetztMs()))) > 0)
                angekommen = p.revents;
        }
        adapter->NachDemWarten(angekommen);
        if (adapter->Anschluss() < 0) return 2;
        if (JetztMs() >= tick) {
            probe.Ticken();
            tick += 1000;
        }
    }
    adapter->VorDemWarten(); // the last changes go out
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    PlattformHelferVerzeichnis(ZK_HOST_VERZEICHNIS);
    if (argc >= 2 && std::strcmp(argv[1], "frage") == 0) {
        Zugangsfrage frage;
        Fragen(frage);
        if (!Warten(frage, JetztMs() + (argc >= 3 ? std::atoi(argv[2]) : 5000), false)) {
            std::printf("offen\n");
            return 1;
        }
        std::printf(frage.Lage() == Zugangslage::An ? "an %s\n" : "aus\n", frage.Adresse().c_str());
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "baum") == 0) return Baum();
    std::fprintf(stderr, "usage: zk_zugangsprobe frage [MS] | baum\n");
    return 2;
}
