# Registering a GoogleTest program with CTest one test suite per test: ctest then runs each
# suite in a process of its own, with the suite's tests one after another.
#
# A process per test case (GoogleTest's own gtest_discover_tests) spends most of a short
# window test loading wx and GTK: a suite shares that, and its SetUpTestSuite, between its
# cases. The list of suites is read from the program when ctest runs (as gtest_discover_tests
# does in PRE_TEST mode), so a build needs no display.
#
# DRAVNEL_TEST_PER_CASE=ON registers every test case on its own again, for picking out one
# case with `ctest -R Suite.Case`; `--gtest_filter` on the program does the same without it.

option(DRAVNEL_TEST_PER_CASE "Register every test case with CTest, not every test suite" OFF)

set(_DRAVNEL_SUITE_SCRIPT "${CMAKE_CURRENT_LIST_DIR}/SuiteTestsList.cmake")

# dravnel_discover_suites(<target> PROPERTIES <test properties...>)
function(dravnel_discover_suites target)
    cmake_parse_arguments(ARG "" "" "PROPERTIES" ${ARGN})
    if(DRAVNEL_TEST_PER_CASE)
        gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                             PROPERTIES ${ARG_PROPERTIES})
        return()
    endif()
    set(list_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake")
    set(include_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites_include.cmake")
    # Name value pairs, kept as one list in a bracket argument.
    set(properties "${ARG_PROPERTIES}")
    file(GENERATE OUTPUT "${include_file}" CONTENT
"set(DRAVNEL_SUITE_PROGRAM [==[$<TARGET_FILE:${target}>]==])
set(DRAVNEL_SUITE_LIST [==[${list_file}]==])
set(DRAVNEL_SUITE_DIR [==[${CMAKE_CURRENT_BINARY_DIR}]==])
set(DRAVNEL_SUITE_PROPERTIES [==[${properties}]==])
if(EXISTS \"\${DRAVNEL_SUITE_PROGRAM}\")
    if(NOT EXISTS \"\${DRAVNEL_SUITE_LIST}\" OR \"\${DRAVNEL_SUITE_PROGRAM}\" IS_NEWER_THAN \"\${DRAVNEL_SUITE_LIST}\")
        include([==[${_DRAVNEL_SUITE_SCRIPT}]==])
    endif()
    include(\"\${DRAVNEL_SUITE_LIST}\")
else()
    add_test([==[${target}_NOT_BUILT]==] [==[${target}_NOT_BUILT]==])
endif()
")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include_file}")
endfunction()
