# The tariffs' source files (zk_quellen, cmake/Quellen.cmake).

# The text choice, the cost of a call, the meter's figures, the week plan and the cheapest start.
zk_quellen(zk_tarif_quellen textwahl.cpp gebuehren.cpp zaehlerstand.cpp wochenplan.cpp guenstigst.cpp)
