// The clock's window: the window procedure of the client class "EinfachFenster" and the thread
// that shows the help book.
#pragma once

#include "calendar/zeitwotag.h"
#include "platform/pm.h"
#include "tarif/textwahl.h"

constexpr ULONG ID_ZEITGEBER = 3000;   // the refresh timer
constexpr ULONG ID_SCHLIESSEN = 3001;  // "Fenster schließen"
constexpr ULONG ID_UEBER = 3002;       // "Über Zonaklok"
constexpr ULONG ID_ZAEHLER = 3003;     // the context menu's "Gebührenzähler …"
constexpr ULONG ID_WOCHE = 3004;       // the context menu's "Wochenübersicht …"
constexpr ULONG ZEITGEBER_MS = 997;    // the 1996 design's period; the timer ticks on the second
                                       // (PlattformSekundentakt), tests step the clock by this
constexpr ULONG HILFE_STAPEL = 0x8000; // stack of a help thread

// Creates the buttons, paints the window, refreshes it on the timer, starts the help, closes;
// opens the context menu on the right button, the call meter on F2 and the week overview on F3.
MRESULT Fensterhauptfunktion(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// The program-wide classification records: u, the working copy, and v, what the window shows.
// The window's refresh sets both to its classification, so after each refresh they are equal.
extern ZeitStatus u;
extern ZeitStatus v;

// The window's last refresh: what it shows now.
const Anzeigestand& LetzteAnzeige();

// Forgets the last refresh and the records, as at program start (for a second window in the
// same process).
void AnzeigeZuruecksetzen();

// The help thread: runs the book viewer on the help book and waits for it to end. start is what
// HilfestartPacken (hilfeort.h) took for it, handed to the viewer in its environment.
void Start(void* start);
