# Run by ctest (see SuiteTests.cmake) when a test program is newer than its list of suites:
# asks the program for its tests and writes one add_test per suite into DRAVNEL_SUITE_LIST.

execute_process(COMMAND "${DRAVNEL_SUITE_PROGRAM}" --gtest_list_tests
                WORKING_DIRECTORY "${DRAVNEL_SUITE_DIR}"
                OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE result TIMEOUT 60)
get_filename_component(program_name "${DRAVNEL_SUITE_PROGRAM}" NAME)
if(NOT result EQUAL 0)
    # The listing becomes the program's one test, so its failure shows in the run; the list
    # is written again once the program is rebuilt.
    file(WRITE "${DRAVNEL_SUITE_LIST}"
         "add_test([==[${program_name}_NOT_LISTED]==] [==[${DRAVNEL_SUITE_PROGRAM}]==] --gtest_list_tests)\n")
    message(WARNING "${program_name} --gtest_list_tests ended with ${result}: ${errors}")
    return()
endif()

set(properties "")
set(pending "")
foreach(item IN LISTS DRAVNEL_SUITE_PROPERTIES)
    if(pending STREQUAL "")
        set(pending "${item}")
    else()
        string(APPEND properties " [==[${pending}]==] [==[${item}]==]")
        set(pending "")
    endif()
endforeach()

# Suite lines start in the first column and end with "." (a typed suite adds a comment);
# test case lines are indented. A parameter's text is printed after its case, on the same line.
string(REGEX MATCHALL "(^|\n)[^ #\n][^ \n]*\\." suites "${listing}")
set(text "")
foreach(suite IN LISTS suites)
    string(STRIP "${suite}" suite)
    string(REGEX REPLACE "\\.$" "" suite "${suite}")
    string(APPEND text
           "add_test([==[${suite}]==] [==[${DRAVNEL_SUITE_PROGRAM}]==] [==[--gtest_filter=${suite}.*]==])\n"
           "set_tests_properties([==[${suite}]==] PROPERTIES WORKING_DIRECTORY [==[${DRAVNEL_SUITE_DIR}]==]"
           "${properties})\n")
endforeach()
file(WRITE "${DRAVNEL_SUITE_LIST}" "${text}")
