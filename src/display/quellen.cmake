# The display's source files (zk_quellen, cmake/Quellen.cmake).

# The live refresh and the three-dimensional frames.
zk_quellen(zk_anzeige_quellen anzeige.cpp rahmen3d.cpp)
