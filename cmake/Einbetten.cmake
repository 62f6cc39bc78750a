# Turns a data file into a C++ source that holds its bytes, so the program needs no files at run time.
# Called in script mode: cmake -DEINGABE=file -DAUSGABE=out.cpp -DNAME=symbol -P Einbetten.cmake
file(READ "${EINGABE}" hex HEX)
string(LENGTH "${hex}" hexlaenge)
math(EXPR laenge "${hexlaenge} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n" bytes "${bytes}")
file(WRITE "${AUSGABE}.tmp"
"// Generated from ${EINGABE}; do not edit.\n#include <cstddef>\n"
"extern const unsigned char ${NAME}[] = {\n${bytes}0x00};\n"
"extern const std::size_t ${NAME}_laenge = ${laenge};\n")
file(COPY_FILE "${AUSGABE}.tmp" "${AUSGABE}" ONLY_IF_DIFFERENT)
file(REMOVE "${AUSGABE}.tmp")
