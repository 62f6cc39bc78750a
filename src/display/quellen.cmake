# The display's source files, library by library (zk_quellen, cmake/Quellen.cmake).

# The text choice, the cost of a call, the meter's figures, the week plan and the cheapest start:
# no window system, so the text mode uses them as well.
zk_quellen(zk_textwahl_quellen textwahl.cpp gebuehren.cpp zaehlerstand.cpp wochenplan.cpp guenstigst.cpp)
# The live refresh and the three-dimensional frames.
zk_quellen(zk_anzeige_quellen anzeige.cpp rahmen3d.cpp)
