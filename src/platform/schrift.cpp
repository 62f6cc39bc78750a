// The font: rendered by the drawing module (zeichenmodul.h) at the first window; measured here.
#include "platform/schrift.h"

#include "platform/zeichenmodul.h"

#include <algorithm>

std::string SchriftLaden(Schrift& schrift, int skala, const char* familie, int pixel) {
    std::string fehler;
    const Zeichenmodul* modul = ZeichenmodulLaden(fehler);
    return modul ? modul->schriftLaden(schrift, skala, familie, pixel) : fehler;
}
