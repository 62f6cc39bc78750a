// The core's one wait (Warten, kern.h) with a host of the test's own on a pipe: the host's steps
// around one poll(), its own deadline, input at hand, and the headless host's jump in time.
#include "platform/kern.h"
#include "platform/uhr.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <unistd.h>

namespace {

constexpr std::int64_t kMinute = 60000; // a deadline the test never reaches

// A host whose connection is a pipe; it records what the wait did.
class Probehost final : public Host {
public:
    Probehost() {
        if (pipe(rohr_) != 0) rohr_[0] = rohr_[1] = -1;
    }
    ~Probehost() override {
        close(rohr_[0]);
        close(rohr_[1]);
    }
    std::string Starten(LONG&, LONG&, int&) override { return {}; }
    std::string RahmenAktualisieren(Fenstersystem&, Rahmenbild&) override { return {}; }
    void RahmenEntfernen(Rahmenbild&) override {}
    void Darstellen(Rahmenbild&) override {}
    void Abholen(Fenstersystem&) override {}

    int Anschluss() override { return rohr_[0]; }
    short VorDemWarten(Fenstersystem&) override {
        ++vorher;
        return zurHand ? short{0} : short{POLLIN};
    }
    void NachDemWarten(Fenstersystem&, short angekommen) override {
        ++nachher;
        ereignisse = angekommen;
        aufgewachtMs = UhrMonotonMs();
    }
    std::int64_t Termin() override { return termin; }

    void Schreiben() { ASSERT_EQ(write(rohr_[1], "x", 1), 1); }

    int vorher = 0, nachher = 0;
    short ereignisse = -1;
    std::int64_t aufgewachtMs = 0;
    std::int64_t termin = -1;
    bool zurHand = false; // input already read: no sleep

private:
    int rohr_[2]{-1, -1};
};

struct Wartetest : ::testing::Test {
    Wartetest() {
        auto eigener = std::make_unique<Probehost>();
        host = eigener.get();
        system.host = std::move(eigener);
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

} // namespace
