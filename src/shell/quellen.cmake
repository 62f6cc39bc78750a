# The shell's source files, library by library (zk_quellen, cmake/Quellen.cmake).

# The screen layout, the program-wide handles and the program's own state.
zk_quellen(zk_layout_quellen layout.cpp programmzustand.cpp)
# The command line and the text modes, with --cheapest and --bill: no window system.
zk_quellen(zk_textmodus_quellen befehlszeile.cpp textmodus.cpp ortszeit.cpp kosten.cpp folgen.cpp wochentext.cpp
           vorlage.cpp geometrie.cpp anrufen.cpp rechnung.cpp)
# The clock's window and the windows beside it: the call meter and the week overview.
zk_quellen(zk_shell_quellen fenster.cpp programm.cpp hilfeort.cpp uhrort.cpp nebenfenster.cpp zaehler.cpp woche.cpp
           nebenlauf.cpp)
# The desktop program's main.
zk_quellen(zk_zonaklok_quellen main.cpp)
