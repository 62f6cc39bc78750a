// Asking the session bus whether the accessibility bus is enabled (zugangsfrage.h): the D-Bus
// wire format for the few messages of the question, the authentication, and the state of the
// exchange.
#include "platform/zugangsfrage.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstring>

namespace {

constexpr std::string_view kStatusPfad = "/org/a11y/bus";
constexpr std::string_view kStatusDienst = "org.a11y.Bus";
constexpr std::string_view kEigenschaften = "org.freedesktop.DBus.Properties";
// The largest message taken: the answers asked for are a few hundred bytes.
constexpr std::size_t kGroessteNachricht = std::size_t{64} * 1024;
// Bounds the recursion in Ueberspringen and Typ. A nested variant costs only three bytes ("v" with
// its length and zero), so a message of 64 KB could otherwise drive more than twenty thousand
// nested calls.
constexpr int kGroessteTiefe = 32;

enum : std::uint8_t { kAufruf = 1, kAntwort = 2, kFehler = 3, kSignal = 4 };
enum : std::uint8_t { kKeinStart = 0x2 };
// Codes of the header fields this exchange writes or reads. Nachricht steps over fields with other
// codes by their signature.
enum : std::uint8_t {
    kPfad = 1,
    kSchnittstelle = 2,
    kMitglied = 3,
    kAntwortAuf = 5,
    kZiel = 6,
    kSignatur = 8
};

// Next multiple of auf, or n itself if it is one: 13 to 8 gives 20 / 8 * 8 = 16, and 16 stays 16.
std::size_t Aufgerundet(std::size_t n, std::size_t auf) { return (n + auf - 1) / auf * auf; }

// Writes in the wire format, little-endian; alignment counts from the message's first byte.
struct Schreiber {
    std::vector<std::uint8_t>& b;
    // The login text may still stand before the message in the same buffer, so alignment can't
    // count from b's start. Must stay declared after b, since members are initialised in that
    // order.
    std::size_t anfang = b.size();
    void Ausrichten(std::size_t n) {
        while ((b.size() - anfang) % n) b.push_back(0);
    }
    void U8(std::uint8_t v) { b.push_back(v); }
    void U32(std::uint32_t v) {
        Ausrichten(4);
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    // Fills in a length known only afterwards. stelle is an index into b, not into the message,
    // and its four bytes must already have been written as a placeholder.
    void Setzen(std::size_t stelle, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) b[stelle + i] = static_cast<std::uint8_t>(v >> (8 * i));
    }
    void Text(std::string_view s) { // s and o
        U32(static_cast<std::uint32_t>(s.size()));
        b.insert(b.end(), s.begin(), s.end());
        b.push_back(0);
    }
    void Signatur(std::string_view s) {
        U8(static_cast<std::uint8_t>(s.size()));
        b.insert(b.end(), s.begin(), s.end());
        b.push_back(0);
    }
    // One header field: a structure of code and variant, hence the start on 8. Code, length 1,
    // type letter and zero take four bytes, so a string's length follows without padding.
    void Feld(std::uint8_t code, std::string_view typ, std::string_view wert) {
        Ausrichten(8);
        U8(code);
        Signatur(typ);
        if (typ == "g")
            Signatur(wert);
        else
            Text(wert);
    }
};

// Reads the wire format in either byte order; a read past the end or a malformed value clears ok.
struct Leser {
    std::span<const std::uint8_t> d;
    bool gross = false; // big-endian ('B')
    std::size_t pos = 0;
    bool ok = true;

    // Each read asks here first. pos must not exceed d.size(), or the subtraction would wrap to a
    // huge number. Once cleared, ok stays cleared, so callers can read several values and check
    // once at the end.
    bool Da(std::size_t n) {
        if (ok && d.size() - pos >= n) return true;
        ok = false;
        return false;
    }
    void Ausrichten(std::size_t n) {
        const std::size_t neu = Aufgerundet(pos, n);
        if (Da(neu - pos)) pos = neu;
    }
    std::uint8_t U8() { return Da(1) ? d[pos++] : 0; }
    std::uint32_t U32() {
        Ausrichten(4);
        if (!Da(4)) return 0;
        std::uint32_t v = 0;
        // Byte i of the value comes from the mirrored place when big-endian: for 00 00 01 02, i =
        // 0 takes the 2 and i = 1 the 1, giving 258.
        for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(d[pos + (gross ? 3 - i : i)]) << (8 * i);
        pos += 4;
        return v;
    }
    // The text with its closing zero, which laenge doesn't count. The result points into d and is
    // valid only while that buffer is unchanged.
    std::string_view Stueck(std::size_t laenge) {
        if (!Da(laenge + 1) || d[pos + laenge] != 0) {
            ok = false;
            return {};
        }
        std::string_view s(reinterpret_cast<const char*>(d.data() + pos), laenge);
        pos += laenge + 1;
        return s;
    }
    std::string_view Text() { return Stueck(U32()); }
    std::string_view Signatur() { return Stueck(U8()); }

    // Needed for the padding between an array's length and its first element, which is there even
    // if the array is empty. The default covers the 32-bit values, strings, object paths and
    // arrays, which all start with a four-byte quantity.
    static std::size_t Ausrichtung(char typ) {
        switch (typ) {
        case 'y':
        case 'g':
        case 'v': return 1;
        case 'n':
        case 'q': return 2;
        case 'x':
        case 't':
        case 'd':
        case '(':
        case '{': return 8;
        default: return 4;
        }
    }
    // Skips one value of the first complete type in sig and takes that type off sig.
    void Ueberspringen(std::string_view& sig, int tiefe) {
        if (sig.empty() || tiefe > kGroessteTiefe) {
            ok = false;
            return;
        }
        const char typ = sig.front();
        sig.remove_prefix(1);
        switch (typ) {
        case 'y': U8(); return;
        case 'n':
        case 'q':
            Ausrichten(2);
            if (Da(2)) pos += 2;
            return;
        // A boolean takes four bytes on the wire, like the integers.
        case 'b':
        case 'i':
        case 'u':
        case 'h': U32(); return;
        case 'x':
        case 't':
        case 'd':
            Ausrichten(8);
            if (Da(8)) pos += 8;
            return;
        case 's':
        case 'o': Text(); return;
        case 'g': Signatur(); return;
        // A variant brings its own signature in the data, which must name exactly one complete
        // type: anything left of innen after the skip is an error.
        case 'v': {
            std::string_view innen = Signatur();
            Ueberspringen(innen, tiefe + 1);
            if (!innen.empty()) ok = false;
            return;
        }
        case 'a': {
            const std::uint32_t laenge = U32();
            if (sig.empty()) {
                ok = false;
                return;
            }
            // This padding isn't part of laenge, so it has to be skipped before ende is worked
            // out.
            Ausrichten(Ausrichtung(sig.front()));
            std::string_view element = sig;
            std::string_view probe = sig;
            // The element's type, taken off sig without reading: skipped once over no data.
            Typ(probe, tiefe + 1);
            sig = probe;
            // What Typ took off is the element's type: with sig "{sv}u", probe is left as "u" and
            // element is the first 5 - 1 = 4 characters, "{sv}".
            element = element.substr(0, element.size() - probe.size());
            if (!Da(laenge)) return;
            const std::size_t ende = pos + laenge;
            while (ok && pos < ende) {
                // A fresh copy for each element, as Ueberspringen uses up the signature it is
                // given.
                std::string_view e = element;
                Ueberspringen(e, tiefe + 1);
            }
            // The last element has to end exactly at the array's end; one that reads beyond it
            // makes the message malformed.
            if (pos != ende) ok = false;
            return;
        }
        case '(':
        case '{': {
            Ausrichten(8);
            const char zu = typ == '(' ? ')' : '}';
            while (ok && !sig.empty() && sig.front() != zu) Ueberspringen(sig, tiefe + 1);
            if (sig.empty())
                ok = false;
            else
                sig.remove_prefix(1);
            return;
        }
        default: ok = false; return;
        }
    }
    // Takes one complete type off sig without reading any data.
    void Typ(std::string_view& sig, int tiefe) {
        if (sig.empty() || tiefe > kGroessteTiefe) {
            ok = false;
            return;
        }
        const char typ = sig.front();
        sig.remove_prefix(1);
        if (typ == 'a') {
            Typ(sig, tiefe + 1);
        } else if (typ == '(' || typ == '{') {
            const char zu = typ == '(' ? ')' : '}';
            while (ok && !sig.empty() && sig.front() != zu) Typ(sig, tiefe + 1);
            if (sig.empty())
                ok = false;
            else
                sig.remove_prefix(1);
        }
    }
};

// The status properties in an a{sv}: true when IsEnabled or ScreenReaderEnabled is true.
bool StatusAn(Leser& l) {
    const std::uint32_t laenge = l.U32();
    // Entries start on 8, and the padding before the first isn't counted in laenge.
    l.Ausrichten(8);
    if (!l.Da(laenge)) return false;
    const std::size_t ende = l.pos + laenge;
    bool an = false;
    while (l.ok && l.pos < ende) {
        l.Ausrichten(8);
        const std::string_view name = l.Text();
        std::string_view typ = l.Signatur();
        if (typ == "b") {
            // Read whatever the property's name, since pos must move past the value to reach the
            // next entry.
            const bool wert = l.U32() != 0;
            if (name == "IsEnabled" || name == "ScreenReaderEnabled") an = an || wert;
        } else {
            l.Ueberspringen(typ, 1);
        }
    }
    // A yes found before a malformed entry doesn't count. Callers look at l.ok to tell a broken
    // message from a plain no.
    return l.ok && an;
}

// Connects to the first socket that answers; -1 if none does.
int Verbinden(const std::vector<std::string>& sockel) {
    for (const std::string& pfad : sockel) {
        sockaddr_un ort{};
        ort.sun_family = AF_UNIX;
        const bool abstrakt = pfad.front() == '@';
        const std::size_t laenge = pfad.size() - (abstrakt ? 1 : 0);
        // The extra byte is the closing zero of a path or the leading zero of an abstract name.
        // With Linux's 108 bytes of sun_path, 107 characters fit; a longer name is passed over.
        if (laenge + 1 > sizeof ort.sun_path) continue;
        std::memcpy(ort.sun_path + (abstrakt ? 1 : 0), pfad.data() + (abstrakt ? 1 : 0), laenge);
        // The length counts for abstract names, where every byte given belongs to the name: "@abc"
        // is sent as a zero and three characters, four bytes, with no zero after them.
        const auto groesse = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + laenge + 1);
        const int s = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (s < 0) return -1;
        // A connect still in progress counts as success; Weiter learns from POLLOUT when it is
        // done.
        if (connect(s, reinterpret_cast<const sockaddr*>(&ort), groesse) == 0 || errno == EINPROGRESS)
            return s;
        close(s);
    }
    return -1;
}

} // namespace

// Off wins over on when both are set. Only the exact values count: "true" or "yes" leaves the
// decision to the bus.
Zugangsvorgabe ZugangsvorgabeLesen(const char* noAtBridge, const char* gtkA11y, const char* qtImmer) {
    if ((noAtBridge && std::strcmp(noAtBridge, "1") == 0) || (gtkA11y && std::strcmp(gtkA11y, "none") == 0))
        return Zugangsvorgabe::Nie;
    if (qtImmer && std::strcmp(qtImmer, "1") == 0) return Zugangsvorgabe::Immer;
    return Zugangsvorgabe::Fragen;
}

// Splits at ';' into addresses, then at ',' into key=value pairs.
// "unix:path=/tmp/a%20b,guid=1f;tcp:host=x" gives the one entry "/tmp/a b": the guid pair and the
// tcp address are skipped.
std::vector<std::string> BusSockel(std::string_view adresse) {
    std::vector<std::string> sockel;
    while (!adresse.empty()) {
        const std::size_t ende = adresse.find(';');
        std::string_view eintrag = adresse.substr(0, ende);
        // The end is tested for because npos + 1 wraps to 0: substr would return the whole text
        // again and the loop would never finish.
        adresse = ende == std::string_view::npos ? std::string_view{} : adresse.substr(ende + 1);
        if (!eintrag.starts_with("unix:")) continue;
        eintrag.remove_prefix(5);
        while (!eintrag.empty()) {
            const std::size_t komma = eintrag.find(',');
            std::string_view paar = eintrag.substr(0, komma);
            eintrag = komma == std::string_view::npos ? std::string_view{} : eintrag.substr(komma + 1);
            const std::size_t gleich = paar.find('=');
            if (gleich == std::string_view::npos) continue;
            const std::string_view schluessel = paar.substr(0, gleich), wert = paar.substr(gleich + 1);
            if (schluessel != "path" && schluessel != "abstract") continue;
            std::string pfad = schluessel == "abstract" ? "@" : "";
            bool gut = true;
            for (std::size_t i = 0; i < wert.size(); ++i) {
                if (wert[i] != '%') {
                    pfad += wert[i];
                    continue;
                }
                unsigned zeichen = 0;
                // Two characters must follow the '%'. An escape that is cut short or unreadable
                // drops this path, not the rest of the address.
                gut = i + 2 < wert.size() &&
                      std::sscanf(std::string(wert.substr(i + 1, 2)).c_str(), "%2x", &zeichen) == 1;
                if (!gut) break;
                pfad += static_cast<char>(zeichen);
                i += 2;
            }
            // An empty value is dropped; for an abstract name the '@' alone is already one
            // character.
            if (gut && pfad.size() > (schluessel == "abstract" ? 1u : 0u)) sockel.push_back(std::move(pfad));
        }
    }
    return sockel;
}

Zugangsfrage::~Zugangsfrage() {
    if (sockel_ >= 0) close(sockel_);
}

// Also the reset before a new start. It clears eingang_, so views into a message are dead
// afterwards, and callers up the chain check sockel_ before going on. adresse_ is kept for
// Adresse().
void Zugangsfrage::Beenden(Zugangslage lage) {
    if (sockel_ >= 0) close(sockel_);
    sockel_ = -1;
    ausgang_.clear();
    eingang_.clear();
    lage_ = lage;
}

// Only appends the call to ausgang_; Weiter sends it. An empty argument means a call without a
// body, and an empty schnittstelle leaves that field out.
void Zugangsfrage::Senden(std::string_view ziel, std::string_view pfad, std::string_view schnittstelle,
                          std::string_view methode, std::string_view argument, bool starten) {
    Schreiber s{ausgang_};
    s.U8('l');
    s.U8(kAufruf);
    s.U8(starten ? 0 : kKeinStart);
    s.U8(1);
    // Taken before U32 writes, which is right only because offset 4 (and 12 for feldLaenge) needs
    // no padding.
    const std::size_t koerperLaenge = ausgang_.size();
    s.U32(0);
    // Counts up first, so the first serial is 1 and 0 can mean "no question pending". Callers find
    // the serial of their call in serie_ right after Senden.
    s.U32(++serie_);
    const std::size_t feldLaenge = ausgang_.size();
    s.U32(0);
    s.Ausrichten(8);
    const std::size_t felder = ausgang_.size();
    s.Feld(kPfad, "o", pfad);
    s.Feld(kZiel, "s", ziel);
    if (!schnittstelle.empty()) s.Feld(kSchnittstelle, "s", schnittstelle);
    s.Feld(kMitglied, "s", methode);
    if (!argument.empty()) s.Feld(kSignatur, "g", "s");
    // Measured before the padding to 8, which belongs neither to the fields' length nor to the
    // body's.
    s.Setzen(feldLaenge, static_cast<std::uint32_t>(ausgang_.size() - felder));
    s.Ausrichten(8);
    const std::size_t koerper = ausgang_.size();
    if (!argument.empty()) s.Text(argument);
    s.Setzen(koerperLaenge, static_cast<std::uint32_t>(ausgang_.size() - koerper));
}

void Zugangsfrage::Beginnen(Zugangsvorgabe vorgabe, const char* sitzungsbus, const char* laufzeit) {
    if (vorgabe == Zugangsvorgabe::Nie) return Beenden(Zugangslage::Aus);
    std::vector<std::string> sockel;
    // A named address is final: if none of its sockets can be reached, the runtime directory isn't
    // tried instead.
    if (sitzungsbus && *sitzungsbus) {
        sockel = BusSockel(sitzungsbus);
    } else if (laufzeit && *laufzeit) {
        // Where a desktop with systemd keeps the session bus, named nowhere else.
        struct stat info {};
        const std::string pfad = std::string(laufzeit) + "/bus";
        if (stat(pfad.c_str(), &info) == 0 && S_ISSOCK(info.st_mode)) sockel.push_back(pfad);
    }
    const int verbunden = sockel.empty() ? -1 : Verbinden(sockel);
    if (verbunden < 0) return Beenden(Zugangslage::Aus);
    BeginnenAuf(verbunden, vorgabe == Zugangsvorgabe::Immer);
}

// The socket must be non-blocking, since Weiter reads until EAGAIN.
void Zugangsfrage::BeginnenAuf(int sockel, bool immer) {
    // Closes a connection from an earlier start and empties both buffers, so no old bytes precede
    // the login.
    Beenden(Zugangslage::Offen);
    sockel_ = sockel;
    immer_ = immer;
    verbunden_ = angemeldet_ = false;
    serie_ = statusFrage_ = adressFrage_ = 0;
    // Everything up to the first question at once, as the protocol allows a client: the
    // authentication by the user's id, then the greeting the bus expects first.
    const std::string uid = std::to_string(getuid());
    // The length is given because the text starts with a zero byte, at which a plain C string
    // would end: 1 + 4 + 1 + 8 + 1 = 15.
    std::string anmeldung("\0AUTH EXTERNAL ", 15);
    // The id's decimal digits as characters, each in hex: user 1000 becomes "31303030".
    for (unsigned char c : uid) {
        static constexpr char kHex[] = "0123456789abcdef";
        anmeldung += kHex[c >> 4];
        anmeldung += kHex[c & 15];
    }
    anmeldung += "\r\nBEGIN\r\n";
    ausgang_.assign(anmeldung.begin(), anmeldung.end());
    Senden("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "Hello", "", true);
    if (immer_) {
        Statusgelesen(true);
        return;
    }
    // Subscribed before the status is asked for, so that no change can slip between the answer and
    // the start of listening.
    Senden("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "AddMatch",
           "type='signal',sender='org.a11y.Bus',path='/org/a11y/bus',"
           "interface='org.freedesktop.DBus.Properties',member='PropertiesChanged'",
           true);
    Senden(kStatusDienst, kStatusPfad, kEigenschaften, "GetAll", "org.a11y.Status", false);
    statusFrage_ = serie_;
}

// Reached from the status answer, from a change signal and directly when always on. A yes leaves
// lage_ as it is until the address has arrived.
void Zugangsfrage::Statusgelesen(bool an) {
    if (!an && !immer_) {
        lage_ = Zugangslage::Aus; // and listens on
        return;
    }
    // A further signal while GetAddress is under way must not ask a second time.
    if (adressFrage_) return;
    // Asked to be always on, the launcher may be started for it.
    Senden(kStatusDienst, kStatusPfad, kStatusDienst, "GetAddress", "", immer_);
    adressFrage_ = serie_;
}

short Zugangsfrage::Ereignisse() const {
    if (sockel_ < 0) return 0;
    // POLLOUT is wanted only while connecting or with bytes left to send. An idle socket is nearly
    // always writable, so asking for it constantly would wake the wait again and again.
    return static_cast<short>(POLLIN | (ausgang_.empty() && verbunden_ ? 0 : POLLOUT));
}

void Zugangsfrage::Weiter(short angekommen) {
    if (sockel_ < 0) return;
    if (angekommen & POLLOUT) verbunden_ = true;
    if (angekommen & (POLLIN | POLLHUP | POLLERR)) {
        std::uint8_t puffer[4096];
        for (;;) {
            const ssize_t n = recv(sockel_, puffer, sizeof puffer, 0);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && errno == EAGAIN) break;
            // 0 means the bus closed the connection.
            if (n <= 0) return Beenden(Zugangslage::Aus);
            Verarbeiten({puffer, static_cast<std::size_t>(n)});
            // Verarbeiten may have ended the exchange and closed the socket, on success as well as
            // on failure.
            if (sockel_ < 0) return;
        }
    }
    // What the answers asked for next goes out at once.
    while (verbunden_ && !ausgang_.empty()) {
        const ssize_t n = send(sockel_, ausgang_.data(), ausgang_.size(), MSG_NOSIGNAL);
        // What wasn't sent stays in ausgang_, so Ereignisse asks for POLLOUT again.
        if (n < 0 && (errno == EAGAIN || errno == EINTR)) break;
        if (n <= 0) return Beenden(Zugangslage::Aus);
        ausgang_.erase(ausgang_.begin(), ausgang_.begin() + n);
    }
}

// Bytes arrive in arbitrary pieces, so they are gathered in eingang_: first the login's answer
// line, then whole messages. One call may complete none or several.
void Zugangsfrage::Verarbeiten(std::span<const std::uint8_t> daten) {
    eingang_.insert(eingang_.end(), daten.begin(), daten.end());
    if (!angemeldet_) {
        const std::string_view text(reinterpret_cast<const char*>(eingang_.data()), eingang_.size());
        const std::size_t zeile = text.find("\r\n");
        if (zeile == std::string_view::npos) {
            // Limits what is gathered while waiting for the end of the line.
            if (eingang_.size() > 512) Beenden(Zugangslage::Aus);
            return;
        }
        if (!text.starts_with("OK ")) return Beenden(Zugangslage::Aus);
        angemeldet_ = true;
        eingang_.erase(eingang_.begin(), eingang_.begin() + static_cast<std::ptrdiff_t>(zeile + 2));
    }
    // 16 bytes are the fixed header: byte order, type, flags and version, then body length, serial
    // and the length of the fields.
    while (sockel_ >= 0 && eingang_.size() >= 16) {
        Leser l{eingang_, eingang_[0] == 'B'};
        if (eingang_[0] != 'l' && eingang_[0] != 'B') return Beenden(Zugangslage::Aus);
        l.pos = 4;
        const std::uint32_t koerper = l.U32();
        l.U32();
        const std::uint32_t felder = l.U32();
        // Fields of 61 bytes end at 77, padded to 80; a body of 20 makes 100. felder is widened
        // first so that the sum isn't formed in 32 bits.
        const std::size_t laenge = Aufgerundet(16 + std::size_t{felder}, 8) + koerper;
        if (felder > kGroessteNachricht || koerper > kGroessteNachricht || laenge > kGroessteNachricht)
            return Beenden(Zugangslage::Aus);
        if (eingang_.size() < laenge) return;
        // The message is a view into eingang_, so nothing called from Nachricht may append there;
        // Senden writes to ausgang_ only.
        Nachricht(std::span<const std::uint8_t>(eingang_).first(laenge), felder);
        if (sockel_ < 0) return;
        eingang_.erase(eingang_.begin(), eingang_.begin() + static_cast<std::ptrdiff_t>(laenge));
    }
}

// Gathers the header fields, then decides by reply serial or signal name. Replies to Hello and
// AddMatch match no pending question and fall through unused.
void Zugangsfrage::Nachricht(std::span<const std::uint8_t> nachricht, std::size_t felder) {
    Leser l{nachricht, nachricht[0] == 'B'};
    const std::uint8_t art = nachricht[1];
    l.pos = 16;
    std::uint32_t antwortAuf = 0;
    std::string_view schnittstelle, mitglied, pfad, signatur;
    while (l.ok && l.pos < 16 + felder) {
        l.Ausrichten(8);
        const std::uint8_t code = l.U8();
        std::string_view typ = l.Signatur();
        if (typ == "u" && code == kAntwortAuf)
            antwortAuf = l.U32();
        else if (typ == "g" && code == kSignatur)
            signatur = l.Signatur();
        else if ((typ == "s" || typ == "o") && code == kSchnittstelle)
            schnittstelle = l.Text();
        else if ((typ == "s" || typ == "o") && code == kMitglied)
            mitglied = l.Text();
        else if ((typ == "s" || typ == "o") && code == kPfad)
            pfad = l.Text();
        else
            l.Ueberspringen(typ, 1);
    }
    if (!l.ok) return Beenden(Zugangslage::Aus);
    // The body starts on the next multiple of 8 after the fields.
    l.pos = Aufgerundet(16 + felder, 8);
    if (antwortAuf && antwortAuf == statusFrage_) {
        statusFrage_ = 0;
        // No launcher answering, or no status: not enabled, for now.
        const bool an = art == kAntwort && signatur == "a{sv}" && StatusAn(l);
        if (!l.ok) return Beenden(Zugangslage::Aus);
        Statusgelesen(an);
    } else if (antwortAuf && antwortAuf == adressFrage_) {
        adressFrage_ = 0;
        const std::string_view adresse = art == kAntwort && signatur == "s" ? l.Text() : std::string_view{};
        // Without an address it stays off, but the connection is kept and adressFrage_ is 0 again,
        // so a later signal can ask anew.
        if (!l.ok || adresse.empty()) {
            lage_ = Zugangslage::Aus;
            return;
        }
        // Copied before Beenden, which clears the buffer that adresse points into.
        adresse_ = adresse;
        Beenden(Zugangslage::An);
    } else if (art == kSignal && pfad == kStatusPfad && schnittstelle == kEigenschaften &&
               mitglied == "PropertiesChanged" && signatur == "sa{sv}as" && lage_ == Zugangslage::Aus) {
        // The order matters: the interface name stands before the properties in the body, and
        // reading it moves l to where StatusAn starts.
        const bool an = l.Text() == "org.a11y.Status" && StatusAn(l);
        if (!l.ok) return Beenden(Zugangslage::Aus);
        if (an) Statusgelesen(true);
    }
}
