# The shell's source files, library by library (zk_quellen, cmake/Quellen.cmake).

# The screen layout, the program-wide handles and the program's own state.
zk_quellen(zk_layout_quellen layout.cpp programmzustand.cpp)
# The command line: its options and their rules, and the readers of what they give (a local time,
# a geometry, a template, which the lines it gives are then filled from). No window system.
zk_quellen(zk_befehlszeile_quellen befehlszeile.cpp ortszeit.cpp geometrie.cpp vorlage.cpp)
# The text modes, with --cost, --cheapest, --bill and the week as JSON: no window system.
zk_quellen(zk_textmodus_quellen textmodus.cpp kosten.cpp wochentext.cpp anrufen.cpp rechnung.cpp)
# What runs on the window system: the clock's window, the windows beside it (the call meter and the
# week overview), and --follow on the same loop and timer.
zk_quellen(zk_shell_quellen fenster.cpp programm.cpp hilfeort.cpp uhrort.cpp nebenfenster.cpp zaehler.cpp woche.cpp
           nebenlauf.cpp folgen.cpp)
# The desktop program's main.
zk_quellen(zk_zonaklok_quellen main.cpp)
