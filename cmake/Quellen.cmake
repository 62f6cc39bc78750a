# zk_quellen(<list> <file>...): a library's source files, named in its folder's quellen.cmake
# and read from there by the desktop build and the browser build (web/) alike, so a file added
# to a folder reaches both. Sets <list> to the files' full paths.
macro(zk_quellen liste)
    set(${liste} ${ARGN})
    list(TRANSFORM ${liste} PREPEND "${CMAKE_CURRENT_LIST_DIR}/")
endmacro()
