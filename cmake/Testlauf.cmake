# What every test of the suite gets: a time limit, the mark its processes inherit, and the check
# after the run (the test nichts_uebrig, tests/reste.sh) that none of them is left running.

# The limits where a test sets none: a GoogleTest case, a script. A hang fails within minutes; a
# loaded two-core machine running the sanitizer build stays well inside them.
set(ZK_ZEITLIMIT_GTEST 240)
set(ZK_ZEITLIMIT_SKRIPT 300)
# Every process of a test carries ZK_TESTLAUF with the build directory; the check looks for it.
set(ZK_TESTLAUF_MARKE "ZK_TESTLAUF=${PROJECT_BINARY_DIR}")
# The programs' glyph cache lies in the build, not in the user's home (a script's in a directory
# of its run, tests/desktop/pruefung.sh).
set(ZK_TESTLAUF_CACHE "XDG_CACHE_HOME=set:${PROJECT_BINARY_DIR}/testcache")

# gtest_discover_tests with the suite's properties; a test's own PROPERTIES come after them.
function(zk_gtest ziel)
    set(vorher)
    set(eigene)
    set(ziel_liste vorher)
    foreach(argument IN LISTS ARGN)
        if(argument STREQUAL "PROPERTIES")
            set(ziel_liste eigene)
        else()
            list(APPEND ${ziel_liste} ${argument})
        endif()
    endforeach()
    # Listing the cases runs the program at build time: on a loaded machine, under the
    # sanitizers, it may take longer than GoogleTest's 5 seconds.
    if(NOT "DISCOVERY_TIMEOUT" IN_LIST vorher)
        list(APPEND vorher DISCOVERY_TIMEOUT 60)
    endif()
    gtest_discover_tests(${ziel} ${vorher} PROPERTIES TIMEOUT ${ZK_ZEITLIMIT_GTEST} FIXTURES_REQUIRED zk_testlauf
                         ENVIRONMENT ${ZK_TESTLAUF_MARKE} ENVIRONMENT_MODIFICATION ${ZK_TESTLAUF_CACHE} ${eigene})
endfunction()

# The same for the tests add_test made in the calling directory; call it at the end of each
# CMakeLists.txt that adds tests. A script learns its own limit, a little below the test's, in
# ZK_ZEITLIMIT (tests/desktop/pruefung.sh), so that it fails and ends what it started before
# CTest would kill it alone.
function(zk_tests_ordnen)
    get_property(tests DIRECTORY PROPERTY TESTS)
    foreach(test IN LISTS tests)
        get_test_property(${test} TIMEOUT zeit)
        if(NOT zeit)
            set(zeit ${ZK_ZEITLIMIT_SKRIPT})
            set_tests_properties(${test} PROPERTIES TIMEOUT ${zeit})
        endif()
        math(EXPR eigene_zeit "${zeit} - ${zeit} / 10 - 10")
        set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT ${ZK_TESTLAUF_MARKE} ZK_ZEITLIMIT=${eigene_zeit})
        set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT_MODIFICATION ${ZK_TESTLAUF_CACHE})
        get_test_property(${test} FIXTURES_CLEANUP aufraeumen)
        if(NOT aufraeumen)
            set_property(TEST ${test} APPEND PROPERTY FIXTURES_REQUIRED zk_testlauf)
        endif()
        # What needs a display server, a desktop's tools or the packaging tools (a test named
        # NAME_desktop, every test in tests/desktop) has the label desktop, which the package
        # build's own test run leaves out (debian/rules).
        if(test MATCHES "_desktop$" OR CMAKE_CURRENT_SOURCE_DIR STREQUAL "${PROJECT_SOURCE_DIR}/tests/desktop")
            set_property(TEST ${test} APPEND PROPERTY LABELS desktop)
        endif()
    endforeach()
endfunction()
