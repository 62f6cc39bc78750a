// The question whether the accessibility bus is enabled, against a bus played by the test on a
// socket pair: the answers a desktop gives, a change while the clock runs, and hostile bytes.
#include "platform/zugangsfrage.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

namespace {

// The tests play the bus for a Zugangsfrage and check what it asks and what it concludes. Bytes,
// Status, Geaendert and Nachricht put messages together by hand; the fixture Bus sends them over a
// socket pair and steps the question after each piece, all in one thread. Replies must name the
// serial of a call, and these follow the order of sending: Hello 1, AddMatch 2, GetAll 3,
// GetAddress 4. Two tests need no connection and check how the switches and the bus addresses are
// read.
TEST(Zugangsfrage, DieSchalterDerToolkits) {
    EXPECT_EQ(ZugangsvorgabeLesen(nullptr, nullptr, nullptr), Zugangsvorgabe::Fragen);
    EXPECT_EQ(ZugangsvorgabeLesen("1", nullptr, nullptr), Zugangsvorgabe::Nie);
    // "0" counts like an unset variable, and so does any GTK_A11Y-style value in the second place
    // that is tried here other than "none".
    EXPECT_EQ(ZugangsvorgabeLesen("0", nullptr, nullptr), Zugangsvorgabe::Fragen);
    EXPECT_EQ(ZugangsvorgabeLesen(nullptr, "none", nullptr), Zugangsvorgabe::Nie);
    EXPECT_EQ(ZugangsvorgabeLesen(nullptr, "atspi", nullptr), Zugangsvorgabe::Fragen);
    EXPECT_EQ(ZugangsvorgabeLesen(nullptr, nullptr, "1"), Zugangsvorgabe::Immer);
    EXPECT_EQ(ZugangsvorgabeLesen("1", nullptr, "1"), Zugangsvorgabe::Nie); // off wins
}

TEST(Zugangsfrage, BusadressenLesen) {
    using V = std::vector<std::string>;
    EXPECT_EQ(BusSockel("unix:path=/run/user/1000/bus"), V{"/run/user/1000/bus"});
    // An abstract socket is marked by a leading "@"; keys such as guid are passed over.
    EXPECT_EQ(BusSockel("unix:abstract=/tmp/dbus-AbC,guid=0123"), V{"@/tmp/dbus-AbC"});
    // Entries are separated by semicolons and keep their order. The tcp one is left out, and %20
    // becomes a blank.
    EXPECT_EQ(BusSockel("tcp:host=localhost,port=1;unix:guid=1,path=/a%20b;unix:path=/c"), (V{"/a b", "/c"}));
    // A broken escape, with wrong digits here and cut short below, drops the entry instead of
    // giving half a path.
    EXPECT_EQ(BusSockel("unix:path=%zz"), V{});
    EXPECT_EQ(BusSockel("unix:path=%4"), V{});
    EXPECT_EQ(BusSockel("unix:tmpdir=/tmp"), V{});
    EXPECT_EQ(BusSockel("unix:path="), V{});
    EXPECT_EQ(BusSockel(""), V{});
    EXPECT_EQ(BusSockel("autolaunch:"), V{});
}

// The bus's side of the wire format, as far as the test needs it.
struct Bytes {
    std::vector<std::uint8_t> b;
    // True writes numbers with the highest byte first.
    bool gross = false;
    // Pads with zeros up to a multiple of n, counted from the start of b. A body built on its own
    // therefore fits only where it begins at a multiple of 8, which Nachricht sees to.
    void Aus(std::size_t n) {
        while (b.size() % n) b.push_back(0);
    }
    void U8(std::uint8_t v) { b.push_back(v); }
    void U32(std::uint32_t v) {
        Aus(4);
        // 0x01020304 becomes 04 03 02 01, or 01 02 03 04 when gross is set.
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * (gross ? 3 - i : i))));
    }
    void Text(std::string_view s) {
        // The length leaves out the zero byte that ends the string.
        U32(static_cast<std::uint32_t>(s.size()));
        b.insert(b.end(), s.begin(), s.end());
        b.push_back(0);
    }
    void Sig(std::string_view s) {
        // A signature has a length of one byte and no padding, so it can hold at most 255
        // characters.
        U8(static_cast<std::uint8_t>(s.size()));
        b.insert(b.end(), s.begin(), s.end());
        b.push_back(0);
    }
};

using Werte = std::vector<std::pair<std::string, bool>>;

void Nichts(Bytes&) {}

// A body a{sv} of booleans after what k holds, and any extra entry written by extra.
template <class F = void (*)(Bytes&)>
Bytes Status(bool gross, const Werte& werte, F extra = Nichts, Bytes k = {}) {
    // k may already hold the start of a body; appending to it keeps the padding right for the
    // whole.
    k.gross = gross;
    k.U32(0);
    // Taken from the end, since U32 may have padded before it wrote the placeholder.
    const std::size_t laenge = k.b.size() - 4;
    k.Aus(8);
    // The array length does not count the padding before the first entry. For IsEnabled alone the
    // entry runs from byte 8 to 32, so the length is 24.
    const std::size_t anfang = k.b.size();
    for (const auto& [name, wert] : werte) {
        k.Aus(8);
        k.Text(name);
        k.Sig("b");
        // A boolean takes four bytes on the wire, 0 or 1.
        k.U32(wert);
    }
    // Before the length is worked out, so that the extra entry is counted in it.
    extra(k);
    const auto n = static_cast<std::uint32_t>(k.b.size() - anfang);
    for (int i = 0; i < 4; ++i)
        k.b[laenge + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(n >> (8 * (gross ? 3 - i : i)));
    return k;
}

// The signal of a status property changing.
Bytes Geaendert(const Werte& werte) {
    Bytes k;
    k.Text("org.a11y.Status");
    // The interface name ends at byte 20, so the dictionary's length stands there and its entries
    // start at 24.
    k = Status(false, werte, Nichts, k);
    // The empty list of invalidated properties that ends the signal's body.
    k.U32(0);
    return k;
}

// A message from the bus: a reply (or error) to serie, or a signal from the status object.
std::vector<std::uint8_t> Nachricht(std::uint8_t art, std::uint32_t antwortAuf, std::string_view signatur,
                                    const Bytes& koerper, bool gross = false) {
    Bytes m{{}, gross};
    // The first byte tells the reader the byte order of all that follows; type, flags and protocol
    // version come after it.
    m.U8(gross ? 'B' : 'l');
    m.U8(art);
    m.U8(0);
    m.U8(1);
    m.U32(static_cast<std::uint32_t>(koerper.b.size()));
    // The bus's own serial, which must not be zero.
    m.U32(900 + antwortAuf);
    // Placeholder at byte 12 for the length of the header fields, filled in below.
    m.U32(0);
    const std::size_t anfang = m.b.size();
    if (antwortAuf) {
        // Each header field is a struct that starts at a multiple of 8: its code, a signature and
        // the value. Code 5 is the serial being answered.
        m.Aus(8), m.U8(5), m.Sig("u"), m.U32(antwortAuf);
    } else {
        // Codes 1, 2 and 3 are the path, interface and member of a signal.
        m.Aus(8), m.U8(1), m.Sig("o"), m.Text("/org/a11y/bus");
        m.Aus(8), m.U8(2), m.Sig("s"), m.Text("org.freedesktop.DBus.Properties");
        m.Aus(8), m.U8(3), m.Sig("s"), m.Text("PropertiesChanged");
    }
    // 3 is the type kFehler; an error must carry its name, code 4.
    if (art == 3) m.Aus(8), m.U8(4), m.Sig("s"), m.Text("org.freedesktop.DBus.Error.ServiceUnknown");
    if (!signatur.empty()) m.Aus(8), m.U8(8), m.Sig("g"), m.Sig(signatur);
    Bytes l{{}, gross};
    // Measured before the header is padded to 8, as that padding does not belong to the field
    // array.
    l.U32(static_cast<std::uint32_t>(m.b.size() - anfang));
    std::copy(l.b.begin(), l.b.end(), m.b.begin() + 12);
    m.Aus(8);
    m.b.insert(m.b.end(), koerper.b.begin(), koerper.b.end());
    return m.b;
}

constexpr std::uint8_t kAntwort = 2, kFehler = 3, kSignal = 4;

// The question on one end of a socket pair, the test as the bus on the other.
struct Bus : ::testing::Test {
    Zugangsfrage frage;
    // -1 when the test holds no open end. A test that closes it early sets it back, or TearDown
    // would close the number a second time.
    int bus = -1;

    void Beginnen(bool immer = false) {
        int paar[2];
        // Non-blocking, so Lesen returns once nothing is left instead of hanging.
        ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, paar), 0);
        bus = paar[1];
        // The question takes over this end; the test closes only its own.
        frage.BeginnenAuf(paar[0], immer);
        // Lets the question write its opening, which it does without waiting for an answer.
        frage.Weiter(POLLOUT);
    }
    void TearDown() override {
        if (bus >= 0) close(bus);
    }
    // What the question wrote so far.
    std::string Lesen() {
        std::string s;
        char puffer[4096];
        for (ssize_t n; (n = read(bus, puffer, sizeof puffer)) > 0;)
            s.append(puffer, static_cast<std::size_t>(n));
        return s;
    }
    void Schreiben(const std::vector<std::uint8_t>& daten, std::size_t stueck = SIZE_MAX) {
        // With the default piece size, i jumps past the end after one round, so everything goes
        // out in one send.
        for (std::size_t i = 0; i < daten.size(); i += stueck) {
            const std::size_t n = std::min(stueck, daten.size() - i);
            // The question may have hung up on what came before.
            if (send(bus, daten.data() + i, n, MSG_NOSIGNAL) != static_cast<ssize_t>(n)) return;
            frage.Weiter(POLLIN);
        }
    }
    void Schreiben(std::string_view text) { Schreiben(std::vector<std::uint8_t>(text.begin(), text.end())); }
    void Angemeldet() { Schreiben("OK 0123456789abcdef0123456789abcdef\r\n"); }
};

// The methods called, in order, each with its serial and flags.
std::vector<std::string> Aufrufe(const std::string& s) {
    std::vector<std::string> namen;
    // The names come out grouped in the order of this list. The zero byte after each makes it
    // match only at the end of a string.
    for (const char* m : {"Hello", "AddMatch", "GetAll", "GetAddress"})
        for (std::size_t p = s.find(std::string(m) + '\0'); p != std::string::npos;
             p = s.find(std::string(m) + '\0', p + 1))
            namen.push_back(m);
    return namen;
}

TEST_F(Bus, EinAngeschalteterBusNenntSeineAdresse) {
    Beginnen();
    const std::string geschrieben = Lesen();
    const std::string uid = std::to_string(getuid());
    std::string hex;
    // The login sends the decimal digits of the user id as hex of their characters: 1000 becomes
    // 31303030.
    for (char c : uid) {
        char zwei[3];
        std::snprintf(zwei, sizeof zwei, "%02x", static_cast<unsigned char>(c));
        hex += zwei;
    }
    // 24 is 15 bytes up to the hex and 9 for the two line ends and BEGIN. The literal's length is
    // given because its leading zero byte would otherwise end it.
    EXPECT_EQ(geschrieben.substr(0, 24 + hex.size()),
              std::string("\0AUTH EXTERNAL ", 15) + hex + "\r\nBEGIN\r\n");
    EXPECT_EQ(Aufrufe(geschrieben), (std::vector<std::string>{"Hello", "AddMatch", "GetAll"}));
    // The status is asked without starting a launcher that is not running.
    const std::size_t getAll = geschrieben.rfind("l\x01", geschrieben.find("GetAll"));
    EXPECT_EQ(geschrieben[getAll + 2], '\x02');
    Angemeldet();
    EXPECT_EQ(frage.Lage(), Zugangslage::Offen);
    Schreiben(Nachricht(kAntwort, 1, "s", [] {
        Bytes b;
        b.Text(":1.7");
        return b;
    }()));
    // AddMatch, serial 2, is never answered here, and the question goes on without it. One of the
    // two properties being true is enough to ask for the address.
    Schreiben(Nachricht(kAntwort, 3, "a{sv}",
                        Status(false, {{"IsEnabled", true}, {"ScreenReaderEnabled", false}})));
    EXPECT_EQ(Aufrufe(Lesen()), (std::vector<std::string>{"GetAddress"}));
    Bytes adresse;
    adresse.Text("unix:path=/tmp/at-spi/bus,guid=1");
    Schreiben(Nachricht(kAntwort, 4, "s", adresse));
    EXPECT_EQ(frage.Lage(), Zugangslage::An);
    EXPECT_EQ(frage.Adresse(), "unix:path=/tmp/at-spi/bus,guid=1");
    EXPECT_EQ(frage.Anschluss(), -1); // the question is done with the session bus
}

TEST_F(Bus, AusgeschaltetHoertSieWeiterBisEinLeserKommt) {
    Beginnen();
    Lesen();
    Angemeldet();
    Schreiben(Nachricht(kAntwort, 3, "a{sv}",
                        Status(false, {{"IsEnabled", false}, {"ScreenReaderEnabled", false}})));
    EXPECT_EQ(frage.Lage(), Zugangslage::Aus);
    // Off as an answer keeps the connection, since a later signal may turn it on.
    EXPECT_GE(frage.Anschluss(), 0);
    EXPECT_EQ(frage.Ereignisse(), POLLIN); // nothing to send: it sleeps until the bus speaks
    EXPECT_TRUE(Lesen().empty());
    // Another property changing says nothing.
    Schreiben(Nachricht(kSignal, 0, "sa{sv}as", Geaendert({{"IsEnabled", false}})));
    EXPECT_EQ(frage.Lage(), Zugangslage::Aus);
    Schreiben(Nachricht(kSignal, 0, "sa{sv}as", Geaendert({{"ScreenReaderEnabled", true}})));
    EXPECT_EQ(Aufrufe(Lesen()), (std::vector<std::string>{"GetAddress"}));
    Bytes adresse;
    adresse.Text("unix:path=/a");
    // Still serial 4: no call was made while the question was listening.
    Schreiben(Nachricht(kAntwort, 4, "s", adresse));
    EXPECT_EQ(frage.Lage(), Zugangslage::An);
}

TEST_F(Bus, KeinStatusdienstHeisstAus) {
    Beginnen();
    Lesen();
    Angemeldet();
    Bytes grund;
    grund.Text("The name org.a11y.Bus was not provided by any .service files");
    Schreiben(Nachricht(kFehler, 3, "s", grund));
    // An error to GetAll counts as off, but the connection stays open, unlike after broken bytes.
    EXPECT_EQ(frage.Lage(), Zugangslage::Aus);
    EXPECT_GE(frage.Anschluss(), 0);
}

TEST_F(Bus, ImmerAnFragtNurDieAdresse) {
    Beginnen(true);
    const std::string geschrieben = Lesen();
    // With the answer fixed to on, neither the status nor its changes are asked for.
    EXPECT_EQ(Aufrufe(geschrieben), (std::vector<std::string>{"Hello", "GetAddress"}));
    // Here the launcher may be started for the call.
    EXPECT_EQ(geschrieben[geschrieben.rfind("l\x01", geschrieben.find("GetAddress")) + 2], '\0');
}

// A big-endian bus, other properties of any type among the two, every byte on its own.
TEST_F(Bus, AndereEigenschaftenGrossEndianStueckweise) {
    Beginnen();
    Lesen();
    // The extra entry is an array of structs with a variant inside, which the question has to step
    // over with the right padding to find the end of the dictionary.
    Bytes b = Status(true, {{"ScreenReaderEnabled", true}}, [](Bytes& k) {
        k.Aus(8);
        k.Text("Anderes");
        k.Sig("a(sv)");
        k.U32(0); // patched below
        const std::size_t laenge = k.b.size() - 4;
        k.Aus(8);
        const std::size_t anfang = k.b.size();
        k.Text("x");
        k.Sig("ad");
        // The length in bytes of an array holding one double, which itself starts at a multiple of
        // 8.
        k.U32(8);
        k.Aus(8);
        for (int i = 0; i < 8; ++i) k.U8(0);
        const auto n = static_cast<std::uint32_t>(k.b.size() - anfang);
        for (int i = 0; i < 4; ++i)
            k.b[laenge + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(n >> (8 * (3 - i)));
    });
    std::vector<std::uint8_t> alles = {'O', 'K', ' ', 'a', '\r', '\n'};
    const std::vector<std::uint8_t> antwort = Nachricht(kAntwort, 3, "a{sv}", b, true);
    alles.insert(alles.end(), antwort.begin(), antwort.end());
    // Login line and message form one stream, so the question has to keep partial input between
    // steps.
    Schreiben(alles, 1);
    // Still open, because the address has been asked for but not yet given.
    EXPECT_EQ(frage.Lage(), Zugangslage::Offen);
    EXPECT_EQ(Aufrufe(Lesen()), (std::vector<std::string>{"GetAddress"}));
}

TEST_F(Bus, EineAntwortAufAnderesZaehltNicht) {
    Beginnen();
    Lesen();
    Angemeldet();
    // The body would say "on", but it answers serial 2, so it must not be taken as the status.
    Schreiben(Nachricht(kAntwort, 2, "a{sv}", Status(false, {{"IsEnabled", true}})));
    EXPECT_EQ(frage.Lage(), Zugangslage::Offen);
    EXPECT_TRUE(Lesen().empty());
}

// Whatever the bus sends, the question ends as "off" with the connection closed, and never reads
// past what came.
TEST_F(Bus, FeindlicheBytes) {
    struct Fall {
        const char* name;
        std::vector<std::uint8_t> daten;
    };
    // Takes the bytes by value, so gut stays intact for the other cases.
    const auto mit = [](std::vector<std::uint8_t> v, std::size_t stelle, std::uint8_t wert) {
        v[stelle] = wert;
        return v;
    };
    const std::vector<std::uint8_t> gut =
        Nachricht(kAntwort, 3, "a{sv}", Status(false, {{"IsEnabled", true}}));
    std::vector<std::uint8_t> riesig = gut;
    riesig[4] = riesig[5] = riesig[6] = 0xFF; // a body of 16 MB
    Bytes tief;
    tief.U32(40);
    tief.Aus(8);
    tief.Text("IsEnabled");
    // 201 characters fit into a signature, but D-Bus allows only 32 nested arrays.
    tief.Sig(std::string(200, 'a') + "y");
    for (int i = 0; i < 8; ++i) tief.U32(0);
    const std::vector<std::uint8_t> verschachtelt = Nachricht(kAntwort, 3, "a{sv}", tief);
    Bytes zulang;
    zulang.U32(1000); // an array longer than the body
    // In the last case, 11 from the end is byte 21 of the 32-byte body: the name's length takes 8
    // to 11, "IsEnabled" 12 to 20, and 21 is its closing zero.
    const Fall faelle[] = {
        {"rejected",
         {'R', 'E', 'J', 'E', 'C', 'T', 'E', 'D', ' ', 'E', 'X', 'T', 'E', 'R', 'N', 'A', 'L', '\r', '\n'}},
        {"no line", std::vector<std::uint8_t>(600, 'O')},
        {"byte order", mit(gut, 0, 'X')},
        {"too large", riesig},
        {"too deep", verschachtelt},
        {"array past the body", Nachricht(kAntwort, 3, "a{sv}", zulang)},
        {"string without its end", mit(gut, gut.size() - 11, 'x')},
    };
    for (const Fall& f : faelle) {
        // The same question object is started anew for each case, so nothing may remain from the
        // one before.
        Beginnen();
        Lesen();
        // These two cases take the place of the login answer, so no OK may come first.
        const bool anmeldung =
            std::string_view(f.name) == "rejected" || std::string_view(f.name) == "no line";
        if (!anmeldung) Angemeldet();
        Schreiben(f.daten);
        EXPECT_EQ(frage.Lage(), Zugangslage::Aus) << f.name;
        EXPECT_EQ(frage.Anschluss(), -1) << f.name;
        close(bus);
        bus = -1;
    }
}

TEST_F(Bus, DasEndeDerVerbindungIstAus) {
    Beginnen();
    Lesen();
    Angemeldet();
    close(bus);
    bus = -1;
    // Passes the events poll would report for a closed peer.
    frage.Weiter(POLLIN | POLLHUP);
    EXPECT_EQ(frage.Lage(), Zugangslage::Aus);
    EXPECT_EQ(frage.Anschluss(), -1);
}

TEST(Zugangsfrage, OhneBusIstEsAus) {
    Zugangsfrage frage;
    const auto f = Zugangsvorgabe::Fragen;
    // Each start below ends as off at once, with no step in between: no address, no usable
    // transport, no socket at the path, or a ban on asking.
    frage.Beginnen(f, nullptr, nullptr);
    EXPECT_EQ(frage.Lage(), Zugangslage::Aus);
    frage.Beginnen(f, "tcp:host=localhost,port=1", nullptr);
    EXPECT_EQ(frage.Lage(), Zugangslage::Aus);
    frage.Beginnen(f, "unix:path=/nonexistent/bus", nullptr);
    EXPECT_EQ(frage.Lage(), Zugangslage::Aus);
    // Even when forced on, the question needs a bus to get the address from.
    frage.Beginnen(Zugangsvorgabe::Immer, "", "/nonexistent");
    EXPECT_EQ(frage.Lage(), Zugangslage::Aus);
    frage.Beginnen(Zugangsvorgabe::Nie, "unix:path=/nonexistent/bus", nullptr);
    EXPECT_EQ(frage.Lage(), Zugangslage::Aus);
    EXPECT_EQ(frage.Anschluss(), -1);
}

} // namespace
