// Reading --geometry and turning its place into the window system's coordinates.
#include "shell/geometrie.h"

#include <cassert>

#include "basis/meldung.h"
#include "basis/uebersetzung.h"
#include "platform/pm.h"

namespace {

constexpr int kGroessteZahl = 32767; // X's coordinates are 16 bits wide

// Reads digits from p on and leaves p at the first character it did not take. The limit is checked
// after each digit, so n never passes 327679 and cannot overflow; without a digit the result is
// false.
bool ZahlLesen(const char*& p, int& wert) {
    const char* anfang = p;
    long n = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        n = n * 10 + (*p - '0');
        if (n > kGroessteZahl) return false;
    }
    wert = static_cast<int>(n);
    return p > anfang;
}

// "+X" or "-X" from p on.
bool VersatzLesen(const char*& p, int& wert, bool& negativ) {
    if (*p != '+' && *p != '-') return false;
    negativ = *p++ == '-';
    return ZahlLesen(p, wert);
}

// For "510x338-10+40" this gives breite 510, hoehe 338, x 10 with vonRechts set and y 40 without
// vonUnten. On false, g may be partly filled.
bool FormLesen(const char* p, Geometrie& g) {
    if (*p == '=') ++p;
    if (*p >= '0' && *p <= '9') {
        if (!ZahlLesen(p, g.breite) || (*p != 'x' && *p != 'X')) return false;
        ++p;
        if (!ZahlLesen(p, g.hoehe) || g.breite == 0 || g.hoehe == 0) return false;
        g.groesseGegeben = true;
    }
    if (*p == '+' || *p == '-') {
        if (!VersatzLesen(p, g.x, g.vonRechts) || !VersatzLesen(p, g.y, g.vonUnten)) return false;
        g.ortGegeben = true;
    }
    // Trailing characters are refused, and so is an empty text or a lone "=", which sets neither
    // flag.
    return *p == '\0' && (g.groesseGegeben || g.ortGegeben);
}

} // namespace

bool GeometrieLesen(const char* text, Geometrie& geometrie, std::string& fehler) {
    // Parsed into a local, so a refused text leaves the caller's geometrie untouched.
    Geometrie g;
    if (!FormLesen(text, g)) {
        fehler = Einsetzen(Uebersetzt("%s is not of the form [WxH][+X+Y] (such as 510x338, +0+0 or -10+40), "
                                      "numbers up to 32767"),
                           Zitiert(text).c_str());
        return false;
    }
    geometrie = g;
    return true;
}

Rahmenort OrtNachGeometrie(const Geometrie& g, int skala, int bildschirmCx, int bildschirmCy,
                           Rahmenort rahmen) {
    if (!g.ortGegeben) return rahmen;
    assert(skala >= 1 && "a place computed before the window system chose its scale");
    const int x = g.x / skala, y = g.y / skala;
    const int innenCx = AnwendungBreite(rahmen.cx), innenCy = AnwendungHoehe(rahmen.cy);
    // At scale 2, "-10" on a screen 960 wide with an inside of 255 puts the inside's left edge at
    // 960 - 255 - 5 = 700; taking off RAHMEN_RAND leads to the frame's own corner.
    rahmen.x = (g.vonRechts ? bildschirmCx - innenCx - x : x) - RAHMEN_RAND;
    rahmen.y = (g.vonUnten ? y : bildschirmCy - innenCy - y) - RAHMEN_RAND;
    return rahmen;
}
