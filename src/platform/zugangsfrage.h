// Whether the desktop's accessibility bus is enabled, and where it is: the question a program asks
// before it loads its accessibility module (zugang.h), asked without any library.
//
// The toolkits' switches decide first: NO_AT_BRIDGE=1 (GTK 3's) or GTK_A11Y=none (GTK 4's) keep
// it off without asking; QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 (Qt's) turns it on whatever the
// desktop says. Otherwise the session bus is asked, as Qt asks it: org.a11y.Bus's properties
// org.a11y.Status.IsEnabled and ScreenReaderEnabled (either on: enabled), then its GetAddress.
// The session bus is the one DBUS_SESSION_BUS_ADDRESS names (its unix: addresses), else
// $XDG_RUNTIME_DIR/bus; none is ever started for the question, nor is the accessibility bus's
// launcher (the call is sent with NO_AUTO_START: no launcher running, nobody reads). While the
// answer is no, the connection stays and listens for the status to change (a screen reader that
// starts sets IsEnabled), costing no wake-up until it does.
//
// The exchange is a handful of fixed messages, written and read here by hand: a D-Bus library
// loaded only to ask would cost the clock more than its whole start-up and a third more memory
// at its peak. It runs in the program's one wait, like a host's connection: Anschluss, Ereignisse,
// Weiter.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

enum class Zugangslage {
    Offen, // asking
    Aus,   // not enabled (or no bus to ask): the connection may stay to listen for a change
    An,    // enabled: Adresse() is the accessibility bus's address
};

// The toolkits' switches, from the values of NO_AT_BRIDGE, GTK_A11Y and
// QT_LINUX_ACCESSIBILITY_ALWAYS_ON (nullptr: not set).
enum class Zugangsvorgabe { Fragen, Nie, Immer };
Zugangsvorgabe ZugangsvorgabeLesen(const char* noAtBridge, const char* gtkA11y, const char* qtImmer);

// The unix socket paths a D-Bus address names, in order ("unix:path=..." and "unix:abstract=...",
// the latter with a leading '@'); values unescaped. Others (tcp:, launchd:, autolaunch:) are left.
std::vector<std::string> BusSockel(std::string_view adresse);

class Zugangsfrage {
public:
    Zugangsfrage() = default;
    Zugangsfrage(const Zugangsfrage&) = delete;
    Zugangsfrage& operator=(const Zugangsfrage&) = delete;
    ~Zugangsfrage();

    // Starts asking the session bus at sitzungsbus (a D-Bus address; nullptr or "": the socket
    // "bus" in laufzeit, XDG_RUNTIME_DIR, if there is one). Zugangsvorgabe::Immer: enabled
    // whatever the status says, only the address is asked; Nie, or no bus: Aus at once.
    void Beginnen(Zugangsvorgabe vorgabe, const char* sitzungsbus, const char* laufzeit);
    // The same on a socket already connected to a bus; the question owns it from now on.
    void BeginnenAuf(int sockel, bool immer);
    Zugangslage Lage() const { return lage_; }
    const std::string& Adresse() const { return adresse_; }

    // In the wait: the descriptor (-1: nothing to wait for), the poll() events to wait for, and the
    // step after it with the events that came.
    int Anschluss() const { return sockel_; }
    short Ereignisse() const;
    void Weiter(short angekommen);

private:
    void Verarbeiten(std::span<const std::uint8_t> daten);
    void Senden(std::string_view ziel, std::string_view pfad, std::string_view schnittstelle,
                std::string_view methode, std::string_view argument, bool starten);
    void Nachricht(std::span<const std::uint8_t> nachricht, std::size_t felder);
    void Statusgelesen(bool an);
    void Beenden(Zugangslage lage);

    int sockel_ = -1;
    bool verbunden_ = false;  // the socket's connect() completed
    bool angemeldet_ = false; // the server's "OK" line came
    bool immer_ = false;
    Zugangslage lage_ = Zugangslage::Offen;
    std::uint32_t serie_ = 0;
    std::uint32_t statusFrage_ = 0, adressFrage_ = 0; // serials of the calls awaiting answers
    std::vector<std::uint8_t> ausgang_, eingang_;
    std::string adresse_;
};
