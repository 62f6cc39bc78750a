// The clock program's own state, beside the records the 1996 design keeps program-wide (u, v in
// fenster.h; the handles, Layout and Innenlayout in layout.h): what its window last showed, the
// layout choices made at start-up, and the windows open beside the clock. main makes one and
// binds it to the thread that makes the window calls, as it does its Plattform; the window
// procedures, which name no instance, find it through that binding.
#pragma once

#include "platform/pm.h"
#include "shell/fensterliste.h"
#include "shell/geometrie.h"
#include "tarif/textwahl.h"

struct Zaehler; // a call meter (zaehler.cpp)
struct Woche;   // a week overview (woche.cpp)

struct Programmzustand {
    // The clock's window (fenster.cpp): its last refresh, whose texts stay where the next one's
    // conditions do not hold; whether a paint came after it; its labels, loaded at every paint.
    Anzeigestand anzeige{};
    bool nachDemMalen = true;
    char beschriftungen[10][64]{};

    // The layout (layout.cpp, uhrort.cpp): the screen height fixed in place of the screen's (0:
    // none), whether the inner layout was set yet, and what --geometry asked for.
    LONG festgelegteHoehe = 0;
    bool innenGesetzt = false;
    Geometrie geometrie;

    // The windows beside the clock (nebenfenster.cpp, zaehler.cpp, woche.cpp): how many are open,
    // and the meters' and overviews' own objects.
    int nebenfensterOffen = 0;
    Fensterliste<Zaehler> zaehler;
    Fensterliste<Woche> wochen;
};

// Binds a state to the calling thread for the binding's lifetime; the one bound before comes
// back afterwards. A thread with none bound uses the process's own.
class ProgrammBindung {
public:
    explicit ProgrammBindung(Programmzustand& zustand);
    ~ProgrammBindung();
    ProgrammBindung(const ProgrammBindung&) = delete;
    ProgrammBindung& operator=(const ProgrammBindung&) = delete;

private:
    Programmzustand* vorher_;
};

// The state bound to the calling thread.
Programmzustand& Programm();
