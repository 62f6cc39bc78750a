// Measuring text: the advance and the cell of the font the window system draws with.
#include "platform/textmass.h"

#include "platform/kern.h"

namespace {

LONG Logisch(int physisch, int skala) { return (physisch + skala - 1) / skala; }

} // namespace

LONG TextmassBreite(std::string_view text) {
    const Fenstersystem* system = SystemFallsGestartet();
    return system ? TextBreite(system->schrift, system->skala, text) : 0;
}

LONG TextmassAufstieg() {
    const Fenstersystem* system = SystemFallsGestartet();
    return system ? Logisch(system->schrift.aufstieg, system->skala) : 0;
}

LONG TextmassZellenhoehe() {
    const Fenstersystem* system = SystemFallsGestartet();
    return system ? Logisch(system->schrift.aufstieg + system->schrift.abstieg, system->skala) : 0;
}
