# Helpers that give every project target the same warnings and keep the two kinds
# of code apart: a headless library may never link the wx GUI libraries.

include(SourceBatches)
include(SuiteTests)

# LLVM's linker links a test program in about a quarter of the time of the default one, and
# the build links over a hundred programs against the same large libraries.
include(CheckLinkerFlag)
check_linker_flag(CXX -fuse-ld=lld DRAVNEL_HAVE_LLD)
if(DRAVNEL_HAVE_LLD)
    add_link_options(-fuse-ld=lld)
endif()

function(dravnel_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wshadow -Wimplicit-fallthrough)
    if(DRAVNEL_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
    if(DRAVNEL_SANITIZE)
        # -O1 keeps the stacks readable and the build short; the checks see the same code.
        target_compile_options(${target} PRIVATE -fsanitize=${DRAVNEL_SANITIZE} -fno-omit-frame-pointer -O1)
        target_link_options(${target} PRIVATE -fsanitize=${DRAVNEL_SANITIZE})
        if(DRAVNEL_SANITIZE STREQUAL "address")
            # Undefined behaviour stops the test at its first report instead of printing a
            # line that a passing run would hide.
            target_compile_options(${target} PRIVATE -fsanitize=undefined -fno-sanitize-recover=all)
            target_link_options(${target} PRIVATE -fsanitize=undefined -fno-sanitize-recover=all)
            if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
                # GCC 12 sees an uninitialised std::function inside std::regex's own compiler
                # once these checks are compiled in (a false warning, as sanitizers are known to
                # bring); it is still printed, and the plain build keeps it an error.
                target_compile_options(${target} PRIVATE -Wno-error=maybe-uninitialized)
            endif()
        elseif(DRAVNEL_SANITIZE STREQUAL "thread" AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
            # GCC 12 sees out-of-bounds copies in std::vector's own insert once the thread
            # checks are compiled in (GCC's manual warns that sanitizers bring false warnings);
            # the warning is still printed, and the plain build keeps it an error.
            target_compile_options(${target} PRIVATE -Wno-error=array-bounds)
        endif()
    endif()
endfunction()

# dravnel_library(<name> HEADLESS|GUI [OBJECT] [SUBDIRS <folders...>] DEPENDS <targets...>)
# Sources are every .cpp of the calling folder and of the named subfolders (for code that
# is one unit of linking, such as model classes and the script objects they own);
# headers are found from src/.
function(dravnel_library name kind)
    cmake_parse_arguments(ARG "OBJECT" "" "DEPENDS;SUBDIRS" ${ARGN})
    set(patterns ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    foreach(dir IN LISTS ARG_SUBDIRS)
        list(APPEND patterns ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
    endforeach()
    file(GLOB sources CONFIGURE_DEPENDS ${patterns})
    if(ARG_OBJECT)
        add_library(${name} OBJECT)
    else()
        add_library(${name} STATIC)
    endif()
    dravnel_batch_sources(${name} ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    dravnel_warnings(${name})
    if(kind STREQUAL "HEADLESS")
        foreach(dep IN LISTS ARG_DEPENDS)
            if(dep STREQUAL "wx::gui")
                message(FATAL_ERROR "${name} is headless code and may not link the wx GUI libraries")
            endif()
            if(TARGET ${dep})
                get_target_property(dep_kind ${dep} DRAVNEL_KIND)
                if(dep_kind STREQUAL "GUI")
                    message(FATAL_ERROR "${name} is headless code and may not depend on window code ${dep}")
                endif()
            endif()
        endforeach()
        # wxUSE_GUI=0 is private: it makes a window header fail to compile here, but must
        # not reach window code that uses this library.
        target_compile_definitions(${name} PRIVATE wxUSE_GUI=0)
        target_link_libraries(${name} PUBLIC wx::base Poco::Foundation ${ARG_DEPENDS})
        dravnel_use_pch(${name} dravnel_pch_base)
    else()
        target_link_libraries(${name} PUBLIC wx::gui Poco::Foundation ${ARG_DEPENDS})
        dravnel_use_pch(${name} dravnel_pch_gui)
    endif()
    set_target_properties(${name} PROPERTIES DRAVNEL_KIND ${kind})
endfunction()

# The compile options of test programs, and of the precompiled headers they use.
function(dravnel_test_options target)
    if(CMAKE_BUILD_TYPE STREQUAL "Release" AND NOT DRAVNEL_SANITIZE)
        # Test bodies run once and briefly, and GoogleTest's macros make them slow to
        # optimise: unoptimised they compile in about four fifths of the time of -O1. The
        # code under test comes from the libraries, which keep -O2.
        target_compile_options(${target} PRIVATE -O0)
    endif()
endfunction()

# dravnel_test(<name> HEADLESS|GUI SOURCES <files...> DEPENDS <targets...> [RESOURCE_LOCK <name>])
function(dravnel_test name kind)
    cmake_parse_arguments(ARG "" "RESOURCE_LOCK" "SOURCES;DEPENDS" ${ARGN})
    add_executable(${name})
    dravnel_batch_sources(${name} ${ARG_SOURCES})
    dravnel_warnings(${name})
    dravnel_test_options(${name})
    if(kind STREQUAL "HEADLESS")
        target_compile_definitions(${name} PRIVATE wxUSE_GUI=0)
        target_link_libraries(${name} PRIVATE ${ARG_DEPENDS} Poco::Foundation dravnel_testsupport GTest::gtest)
        dravnel_use_pch(${name} dravnel_pch_test_base)
        set(label headless)
    else()
        target_link_libraries(${name} PRIVATE ${ARG_DEPENDS} Poco::Foundation dravnel_testsupport_gui GTest::gtest)
        dravnel_use_pch(${name} dravnel_pch_test_gui)
        set(label gui)
    endif()
    set(properties LABELS ${label})
    if(kind STREQUAL "GUI")
        # A window test needs a display of its own: its pointer, keyboard focus and screen.
        # Run side by side on one they click into and photograph each other's windows. The
        # test main moves to the display ctest hands out (tests/support/DisplayChoice.h).
        list(APPEND properties RESOURCE_GROUPS display:1)
    endif()
    if(ARG_RESOURCE_LOCK)
        list(APPEND properties RESOURCE_LOCK ${ARG_RESOURCE_LOCK})
    endif()
    dravnel_discover_suites(${name} PROPERTIES ${properties})
endfunction()

define_property(TARGET PROPERTY DRAVNEL_KIND BRIEF_DOCS "HEADLESS or GUI" FULL_DOCS "HEADLESS or GUI")
include(GoogleTest)

# What the precompiled headers hold; test programs add GoogleTest's header.
set(DRAVNEL_PCH_BASE_HEADERS
    <wx/wxprec.h> <wx/string.h> <wx/variant.h> <wx/hashmap.h> <wx/dynarray.h> <wx/log.h>
    <wx/datetime.h> <wx/xml/xml.h> <wx/thread.h> <wx/filename.h>
    <memory> <string> <vector> <map>)
set(DRAVNEL_PCH_GUI_HEADERS
    <wx/wx.h> <wx/variant.h> <wx/hashmap.h> <wx/xml/xml.h> <wx/filename.h>
    <memory> <string> <vector> <map>)
set(DRAVNEL_PCH_TEST_HEADERS <gtest/gtest.h>)

# Precompiled headers shared by every target of one kind; wx headers dominate build time.
# A reused header must be built with the same definitions as its users, and Poco's targets
# bring definitions of their own (_XOPEN_SOURCE, _LARGEFILE64_SOURCE, ...): so every project
# target, and the header, links Poco::Foundation.
function(dravnel_pch_target name wxtarget)
    add_library(${name} STATIC ${PROJECT_SOURCE_DIR}/cmake/pch_dummy.cpp)
    dravnel_warnings(${name})
    target_link_libraries(${name} PUBLIC ${wxtarget} Poco::Foundation)
    target_precompile_headers(${name} PRIVATE ${ARGN})
    # GCC writes a different .gch on every build, so ccache, which hashes the .gch of each
    # compile using it, would find nothing cached after the header is rebuilt (every fresh
    # clone, every new build folder). A checksum of what the header is made of stands in
    # for it (ccache's option "pch_external_checksum", set by scripts/test).
    if(CCACHE_PROGRAM AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        set(gch ${CMAKE_CURRENT_BINARY_DIR}/CMakeFiles/${name}.dir/cmake_pch.hxx.gch)
        add_custom_command(OUTPUT ${gch}.sum
            COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/cmake/pch_checksum.py
                    ${CMAKE_BINARY_DIR}/compile_commands.json ${gch} ${PROJECT_SOURCE_DIR} ${CMAKE_BINARY_DIR}
            DEPENDS ${gch} ${PROJECT_SOURCE_DIR}/cmake/pch_checksum.py
            COMMENT "Checksum of the precompiled header of ${name}" VERBATIM)
        add_custom_target(${name}_checksum DEPENDS ${gch}.sum)
        add_dependencies(${name}_checksum ${name})
    endif()
endfunction()

# Compiles <target> with the precompiled header of <pch>, after its checksum is written.
function(dravnel_use_pch target pch)
    target_precompile_headers(${target} REUSE_FROM ${pch})
    if(TARGET ${pch}_checksum)
        add_dependencies(${target} ${pch}_checksum)
    endif()
endfunction()
