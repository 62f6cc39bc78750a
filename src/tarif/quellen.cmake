# The tariffs' source files (zk_quellen, cmake/Quellen.cmake).

# The periods' texts, the text choice, the cost of a call, the meter's figures, the week plan and the cheapest start.
zk_quellen(zk_tarif_quellen tariftext.cpp textwahl.cpp gebuehren.cpp zaehlerstand.cpp wochenplan.cpp guenstigst.cpp)
