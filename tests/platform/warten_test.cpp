// The core's one wait (Warten, kern.h) with a host of the test's own on a pipe and parties beside
// it: their steps around one poll(), their own deadlines, input at hand, a hang-up, parties
// coming and going, and the headless host's jump in time.
#include "platform/host.h"
#include "platform/kern.h"
#include "platform/plattform.h"
#include "platform/uhr.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <unistd.h>

#include <functional>
#include <vector>

namespace {

constexpr std::int64_t kMinute = 60000; // a deadline the test never reaches

std::vector<const Wartender*> reihe; // the parties in the order of their steps after the sleep

// A party to the wait whose descriptor is a pipe's reading end; it records what the wait did.
template <class Basis> class Rohr : public Basis {
public:
    Rohr() {
        if (pipe(rohr_) != 0) rohr_[0] = rohr_[1] = -1;
    }
    ~Rohr() override {
        close(rohr_[0]);
        if (rohr_[1] >= 0) close(rohr_[1]);
    }
    int Anschluss() override { return rohr_[0]; }
    short VorDemWarten(Fenstersystem&) override {
        ++vorher;
        return zurHand ? kZurHand : nurAuflegen ? short{0} : short{POLLIN};
    }
    void NachDemWarten(Fenstersystem& system, short angekommen) override {
        ++nachher;
        ereignisse = angekommen;
        aufgewachtMs = UhrMonotonMs();
        reihe.push_back(static_cast<const Wartender*>(this));
        if (danach) danach(system);
    }
    std::int64_t Termin() override { return termin; }

    void Schreiben() { ASSERT_EQ(write(rohr_[1], "x", 1), 1); }
    void Auflegen() { // the writer goes away
        close(rohr_[1]);
        rohr_[1] = -1;
    }

    int vorher = 0, nachher = 0;
    short ereignisse = -1;
    std::int64_t aufgewachtMs = 0;
    std::int64_t termin = -1;
    bool zurHand = false;     // input already read: no sleep
    bool nurAuflegen = false; // no events asked: only an error or a hang-up
    std::function<void(Fenstersystem&)> danach;

private:
    int rohr_[2]{-1, -1};
};

// A host whose connection is such a pipe.
class Probehost final : public Rohr<Host> {
public:
    std::string Starten(LONG&, LONG&, int&) override { return {}; }
    std::string RahmenAktualisieren(Fenstersystem&, Rahmenbild&) override { return {}; }
    void RahmenEntfernen(Rahmenbild&) override {}
    void Darstellen(Rahmenbild&) override {}
    void Abholen(Fenstersystem&) override {}
};
using Partei = Rohr<Wartender>;

struct Wartetest : ::testing::Test {
    Wartetest() {
        auto eigener = std::make_unique<Probehost>();
        host = eigener.get();
        system.host = std::move(eigener);
        reihe.clear();
    }
    Fenstersystem system;
    Probehost* host = nullptr;
};

// A deadline far off: the host's own earlier one ends the wait, never before it.
TEST_F(Wartetest, DerEigeneTerminDesHostsEndetDasWartenWennErZuerstKommt) {
    const std::int64_t start = UhrMonotonMs();
    host->termin = start + 30;
    EXPECT_TRUE(Warten(system, start + kMinute));
    EXPECT_EQ(host->vorher, 1);
    EXPECT_EQ(host->nachher, 1);
    EXPECT_EQ(host->ereignisse, 0) << "nothing came";
    EXPECT_GE(host->aufgewachtMs, host->termin) << "never before the deadline";
    EXPECT_LT(host->aufgewachtMs, start + kMinute) << "the later deadline was not waited for";
}

TEST_F(Wartetest, DerTerminDesZeitgebersEndetDasWartenWennErZuerstKommt) {
    const std::int64_t start = UhrMonotonMs();
    host->termin = start + kMinute;
    EXPECT_TRUE(Warten(system, start + 30));
    EXPECT_GE(host->aufgewachtMs, start + 30);
    EXPECT_LT(host->aufgewachtMs, host->termin);
}

TEST_F(Wartetest, EingabeAmAnschlussEndetDasWartenUndGehtAnDenHost) {
    host->Schreiben();
    EXPECT_TRUE(Warten(system, -1));
    EXPECT_EQ(host->nachher, 1);
    EXPECT_TRUE(host->ereignisse & POLLIN);
}

// Input read earlier (a library's queue): the host is asked to read on without any sleep.
TEST_F(Wartetest, VorliegendeEingabeWirdOhneSchlafGelesen) {
    host->zurHand = true;
    const std::int64_t start = UhrMonotonMs();
    EXPECT_TRUE(Warten(system, start + kMinute));
    EXPECT_EQ(host->nachher, 1);
    EXPECT_EQ(host->ereignisse, 0);
    EXPECT_LT(host->aufgewachtMs, start + kMinute);
}

// A host without a connection (headless): its time jumps to the deadline; without one nothing
// can ever happen.
TEST(Warten, EinHostOhneAnschlussSpringtZumTermin) {
    std::int64_t zeit = 0;
    Fenstersystem system;
    system.host = HeadlessHostErzeugen(100, 100, zeit);
    EXPECT_TRUE(Warten(system, 1234));
    EXPECT_EQ(zeit, 1234);
    EXPECT_TRUE(Warten(system, 1000)) << "time never runs back";
    EXPECT_EQ(zeit, 1234);
    EXPECT_FALSE(Warten(system, -1));
}

// Input on any party's descriptor ends the wait; each party hears what came on its own, the host
// first, then the others in the order they were added.
TEST_F(Wartetest, EingabeBeiEinerParteiEndetDasWartenUndJedeHoertIhreEreignisse) {
    Partei erste, zweite;
    ASSERT_TRUE(WartenAnmelden(system, erste));
    ASSERT_TRUE(WartenAnmelden(system, zweite));
    zweite.Schreiben();
    EXPECT_TRUE(Warten(system, UhrMonotonMs() + kMinute));
    EXPECT_EQ(host->ereignisse, 0);
    EXPECT_EQ(erste.ereignisse, 0);
    EXPECT_TRUE(zweite.ereignisse & POLLIN);
    EXPECT_EQ(reihe, (std::vector<const Wartender*>{host, &erste, &zweite}));
}

// A party's own deadline counts as the host's does; one with input at hand keeps the core from
// sleeping, while the others are still looked at.
TEST_F(Wartetest, TerminUndVorliegendeEingabeEinerPartei) {
    Partei partei;
    ASSERT_TRUE(WartenAnmelden(system, partei));
    const std::int64_t start = UhrMonotonMs();
    partei.termin = start + 30;
    EXPECT_TRUE(Warten(system, start + kMinute));
    EXPECT_GE(partei.aufgewachtMs, partei.termin) << "never before the deadline";
    EXPECT_LT(partei.aufgewachtMs, start + kMinute);

    partei.termin = -1;
    partei.zurHand = true;
    host->Schreiben();
    const std::int64_t wieder = UhrMonotonMs();
    EXPECT_TRUE(Warten(system, wieder + kMinute));
    EXPECT_LT(host->aufgewachtMs, wieder + kMinute) << "no sleep";
    EXPECT_TRUE(host->ereignisse & POLLIN) << "the host's input is read in the same round";
    EXPECT_EQ(partei.ereignisse, 0);
}

// A party that asks for no events hears a hang-up of its descriptor (a reader gone).
TEST_F(Wartetest, EineParteiOhneEreignisseHoertDasAuflegen) {
    Partei partei;
    partei.nurAuflegen = true;
    ASSERT_TRUE(WartenAnmelden(system, partei));
    partei.Schreiben(); // data alone does not wake it
    const std::int64_t start = UhrMonotonMs();
    EXPECT_TRUE(Warten(system, start + 30));
    EXPECT_EQ(partei.ereignisse, 0);
    EXPECT_GE(partei.aufgewachtMs, start + 30);
    partei.Auflegen();
    EXPECT_TRUE(Warten(system, UhrMonotonMs() + kMinute));
    EXPECT_TRUE(partei.ereignisse & POLLHUP);
}

// Parties come and go: one taken out is not asked again, also when an earlier party's step
// takes it out during the wait; the capacity is the host and seven more.
TEST_F(Wartetest, ParteienKommenUndGehen) {
    Partei eine, andere;
    ASSERT_TRUE(WartenAnmelden(system, eine));
    ASSERT_TRUE(WartenAnmelden(system, andere));
    eine.danach = [&](Fenstersystem& s) { WartenAbmelden(s, andere); };
    eine.Schreiben();
    andere.Schreiben();
    EXPECT_TRUE(Warten(system, UhrMonotonMs() + kMinute));
    EXPECT_EQ(eine.nachher, 1);
    EXPECT_EQ(andere.vorher, 1);
    EXPECT_EQ(andere.nachher, 0) << "taken out before its turn";
    EXPECT_TRUE(Warten(system, UhrMonotonMs() + kMinute));
    EXPECT_EQ(andere.vorher, 1) << "not asked again";
    WartenAbmelden(system, eine);

    std::vector<Partei> viele(kWartendeKapazitaet);
    for (int i = 0; i < kWartendeKapazitaet - 1; ++i) EXPECT_TRUE(WartenAnmelden(system, viele[i]));
    EXPECT_FALSE(WartenAnmelden(system, viele.back())) << "the host is one of them";
}

// Beside a host without a connection nothing sleeps: the parties are looked at, and the host's
// time jumps to the earliest deadline, a party's among them.
TEST(Warten, NebenEinemHostOhneAnschlussWirdNurGeschaut) {
    std::int64_t zeit = 0;
    Fenstersystem system;
    system.host = HeadlessHostErzeugen(100, 100, zeit);
    Partei partei;
    ASSERT_TRUE(WartenAnmelden(system, partei));
    partei.Schreiben();
    partei.termin = 500;
    EXPECT_TRUE(Warten(system, 1234));
    EXPECT_TRUE(partei.ereignisse & POLLIN);
    EXPECT_EQ(zeit, 500);
    WartenAbmelden(system, partei);
}

// The host of a run that writes text (--follow): no screen; the timer on the second of no window
// comes to the loop when the clock's second has turned, and the output's reader going away ends
// the loop.
TEST(Warten, DerTextausgabeHostTicktAufDieSekundeBisDerLeserGeht) {
    int rohr[2];
    ASSERT_EQ(pipe(rohr), 0);
    Plattform plattform;
    const PlattformBindung bindung(plattform);
    PlattformTextausgabeWaehlen(rohr[1]);
    const HAB hab = WinInitialize(0);
    ASSERT_NE(hab, 0u);
    EXPECT_EQ(WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN), 0) << "no screen";
    const std::int64_t sekunde = UhrJetzt();
    ASSERT_EQ(PlattformSekundentakt(0, 7), 7u);
    QMSG nachricht{};
    ASSERT_TRUE(WinGetMsg(hab, &nachricht, 0, 0, 0));
    EXPECT_EQ(nachricht.msg, static_cast<ULONG>(WM_TIMER));
    EXPECT_EQ(nachricht.hwnd, 0u);
    EXPECT_EQ(nachricht.mp1, 7u);
    EXPECT_GT(UhrJetzt(), sekunde) << "the tick came before its second";
    close(rohr[0]);
    EXPECT_FALSE(WinGetMsg(hab, &nachricht, 0, 0, 0)) << "the reader went away: WM_QUIT";
    WinTerminate(hab);
    close(rohr[1]);
}

} // namespace
