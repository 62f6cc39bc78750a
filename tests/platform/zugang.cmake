# Accessibility: the tree and the question whether the bus is on, and the desktop test of the
# module with a reader in a private session.
add_executable(zugang_test zugangsbaum_test.cpp zugangsfrage_test.cpp zugangsstelle_test.cpp)
target_link_libraries(zugang_test PRIVATE zk_plattform GTest::gtest_main)
zk_gtest(zugang_test)

add_executable(zk_zugangsprobe zugangsprobe.cpp)
target_link_libraries(zk_zugangsprobe PRIVATE zk_plattform)
target_compile_definitions(zk_zugangsprobe PRIVATE ZK_HOST_VERZEICHNIS="${zk_host_relativ}")
add_test(NAME zugang_desktop
         COMMAND ${PROJECT_SOURCE_DIR}/tests/desktop/zugang_desktop.sh $<TARGET_FILE:zk_zugangsprobe>
                 ${CMAKE_CURRENT_BINARY_DIR}/artefakte-zugang)
set_tests_properties(zugang_desktop PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300)

# The clock itself read by a reader, on X11 (Xvfb, openbox) and on Wayland (headless sway).
foreach(host x11 sway)
    add_test(NAME zugang_uhr_${host}
             COMMAND ${PROJECT_SOURCE_DIR}/tests/desktop/zugang_uhr.sh ${host} $<TARGET_FILE:zonaklok>
                     ${CMAKE_CURRENT_BINARY_DIR}/artefakte-zugang-uhr-${host})
    set_tests_properties(zugang_uhr_${host} PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300 LABELS desktop)
endforeach()

# Orca itself reading the clock on X11, its speech into its debug log.
add_test(NAME zugang_orca
         COMMAND ${PROJECT_SOURCE_DIR}/tests/desktop/zugang_orca.sh $<TARGET_FILE:zonaklok>
                 ${CMAKE_CURRENT_BINARY_DIR}/artefakte-zugang-orca)
set_tests_properties(zugang_orca PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300 LABELS desktop)
