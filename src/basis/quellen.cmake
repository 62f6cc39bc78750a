# The basics' source files (zk_quellen, cmake/Quellen.cmake).

# The code page, the text catalogue, messages, translation, the program's own directory.
zk_quellen(zk_basis_quellen cp437.cpp meldung.cpp selbst.cpp textkatalog.cpp uebersetzung.cpp)
