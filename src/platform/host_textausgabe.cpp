// The host of a run that writes text as the clock ticks and opens no window (--follow): the
// queue, the timers and the core's one wait in real time, the output its connection.
#include "platform/kern.h"

namespace {

class TextausgabeHost final : public Host {
public:
    explicit TextausgabeHost(int ausgabe) : ausgabe_(ausgabe) {}

    std::string Starten(LONG& cx, LONG& cy, int&) override {
        cx = cy = 0; // no screen
        return {};
    }
    std::string RahmenAktualisieren(Fenstersystem&, Rahmenbild&) override { return "no screen: text only"; }
    void RahmenEntfernen(Rahmenbild&) override {}
    void Darstellen(Rahmenbild&) override {}
    void Abholen(Fenstersystem&) override {}

    // The output is watched for its reader going away alone (a pipe's last reader closed it, a
    // terminal hung up): no events asked, an error or a hang-up wakes the wait.
    int Anschluss() override { return ausgabe_; }
    short VorDemWarten(Fenstersystem&) override { return 0; }
    void NachDemWarten(Fenstersystem& system, short angekommen) override {
        if (angekommen & (POLLERR | POLLHUP | POLLNVAL)) NachrichtEinreihen(system, 0, WM_QUIT, 0, 0);
    }

private:
    int ausgabe_;
};

} // namespace

std::unique_ptr<Host> TextausgabeHostErzeugen(int ausgabe) {
    return std::make_unique<TextausgabeHost>(ausgabe);
}
