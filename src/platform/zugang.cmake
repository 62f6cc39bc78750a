# Accessibility (zugang.h): the tree and the question whether the desktop's accessibility bus is
# enabled belong to the core and need no library; the adapter that speaks AT-SPI2 is the module
# zk_zugang.so, loaded only when it is, with sd-bus (libsystemd) for the bus and AT-SPI's own
# constants (the header alone: nothing of libatspi is linked).
target_sources(zk_plattform_kern PRIVATE ${zk_zugang_kern_quellen})
pkg_check_modules(SYSTEMD REQUIRED IMPORTED_TARGET libsystemd)
pkg_get_variable(ATSPI_KOPFORT atspi-2 includedir)
# Beside the other modules, in the build and installed.
add_library(zk_zugang MODULE ${zk_zugang_quellen})
target_include_directories(zk_zugang PRIVATE ${PROJECT_SOURCE_DIR}/src)
set_target_properties(zk_zugang PROPERTIES PREFIX "" LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}
                                           CXX_VISIBILITY_PRESET hidden)
target_include_directories(zk_zugang SYSTEM PRIVATE ${ATSPI_KOPFORT}/at-spi-2.0)
target_compile_definitions(zk_zugang PRIVATE ZK_VERSION="${PROJECT_VERSION}")
target_link_libraries(zk_zugang PRIVATE PkgConfig::SYSTEMD)
install(TARGETS zk_zugang LIBRARY DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/zonaklok)
add_dependencies(zk_plattform zk_zugang)
