# The tests of the Windows build. GoogleTest is built from Debian's sources by the cross
# compiler; ctest runs every test program under wine, through tests/wine_run.py, which makes a
# run again that wine ended as it started.
# The host's Python, as on Linux: Debian's own interpreter first (-DPython3_EXECUTABLE=... picks
# another).
if(NOT DEFINED Python3_ROOT_DIR)
  set(Python3_ROOT_DIR /usr)
endif()
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(PLOTTEX_PYTHON ${Python3_EXECUTABLE})
set(CMAKE_CROSSCOMPILING_EMULATOR ${PLOTTEX_PYTHON} ${CMAKE_CURRENT_SOURCE_DIR}/wine_run.py
                                  ${PLOTTEX_WINE})
set(PLOTTEX_GTEST_SOURCE_DIR /usr/src/googletest CACHE PATH "GoogleTest's sources")
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(${PLOTTEX_GTEST_SOURCE_DIR} googletest EXCLUDE_FROM_ALL SYSTEM)
include(GoogleTest)

file(GLOB PLOTTEX_UNIT_TESTS CONFIGURE_DEPENDS support/*.cpp platform/*_test.cpp
     platform/windows/*_test.cpp window_kit/*_test.cpp window_kit/windows/*_test.cpp
     convert/*_test.cpp screens/*_test.cpp cli/*_test.cpp)
# Symbolic links, which the expansion fixture makes, are for privileged users only on Windows;
# the parallel conversion's test runs each conversion in a forked child, and the interruption
# test sends POSIX signals.
list(REMOVE_ITEM PLOTTEX_UNIT_TESTS ${CMAKE_CURRENT_SOURCE_DIR}/cli/expansion_test.cpp
     ${CMAKE_CURRENT_SOURCE_DIR}/convert/parallel_conversion_test.cpp
     ${CMAKE_CURRENT_SOURCE_DIR}/convert/convert_interrupt_test.cpp)
add_executable(plottex_tests ${PLOTTEX_UNIT_TESTS})
target_include_directories(plottex_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(plottex_tests PRIVATE plottex_core plottex_warnings gtest gtest_main)
# Labels as on Linux: fast for the edit loop (ctest -L fast), slow for long runs.
gtest_discover_tests(plottex_tests DISCOVERY_TIMEOUT 120 PROPERTIES LABELS fast)

file(GLOB PLOTTEX_PREVIEW_UNIT_TESTS CONFIGURE_DEPENDS support/*.cpp preview/*_test.cpp)
add_executable(plottex_preview_tests ${PLOTTEX_PREVIEW_UNIT_TESTS})
target_include_directories(plottex_preview_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(plottex_preview_tests PRIVATE plottex_preview plottex_warnings gtest
                      gtest_main)
gtest_discover_tests(plottex_preview_tests DISCOVERY_TIMEOUT 120 PROPERTIES LABELS fast)

file(GLOB PLOTTEX_IMPORT_UNIT_TESTS CONFIGURE_DEPENDS support/*.cpp import/*_test.cpp)
# cs2cs, which the projection is compared with, is a Linux program: the end-to-end tests
# compare plottex-import.exe with it.
list(REMOVE_ITEM PLOTTEX_IMPORT_UNIT_TESTS ${CMAKE_CURRENT_SOURCE_DIR}/import/projection_cs2cs_test.cpp)
add_executable(plottex_import_tests ${PLOTTEX_IMPORT_UNIT_TESTS})
target_include_directories(plottex_import_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(plottex_import_tests PRIVATE plottex_import plottex_warnings gtest
                      gtest_main)
gtest_discover_tests(plottex_import_tests DISCOVERY_TIMEOUT 120 PROPERTIES LABELS fast)

# The end-to-end modules that need no terminal run the .exe under wine; the harness knows the
# Windows facts (CR LF on the standard streams, the listing order) and skips what needs POSIX.
# Slow: the modules that drive the console or hold long runs (a class with slow = True).
set(PLOTTEX_SLOW_E2E_MODULES test_hostile_input test_windows_console)
foreach(test_name test_convert test_examples test_faults test_hostile_input test_options
        test_import test_positions test_preview test_projection test_wildcards test_windows
        test_windows_console)
  add_test(NAME e2e.${test_name}
           COMMAND ${PLOTTEX_PYTHON} ${CMAKE_CURRENT_SOURCE_DIR}/e2e/run.py
                   $<TARGET_FILE:plottex> ${test_name})
  set(label fast)
  if(test_name IN_LIST PLOTTEX_SLOW_E2E_MODULES)
    set(label slow)
  endif()
  set_tests_properties(e2e.${test_name} PROPERTIES SKIP_RETURN_CODE 77 LABELS ${label})
endforeach()

# The zip of the Windows package, unpacked and used; the installer, installed, used and removed
# again, each in a wine prefix of its own.
add_test(NAME package.zip
         COMMAND ${PLOTTEX_PYTHON} ${CMAKE_CURRENT_SOURCE_DIR}/package/windows_zip_test.py
                 ${CMAKE_CPACK_COMMAND} ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR} ${CMAKE_OBJDUMP}
                 ${CMAKE_RC_COMPILER})
# What presses the installer's buttons in the test of its dialogs.
add_executable(dialog_button package/windows/dialog_button.cpp)
target_link_libraries(dialog_button PRIVATE plottex_warnings)
add_test(NAME package.msi
         COMMAND ${PLOTTEX_PYTHON} ${CMAKE_CURRENT_SOURCE_DIR}/package/windows_msi_test.py
                 ${CMAKE_COMMAND} ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR} ${PLOTTEX_WIXL}
                 ${PLOTTEX_WIXL_HEAT} ${PLOTTEX_MSIBUILD} $<TARGET_FILE:dialog_button>)
set_tests_properties(package.zip PROPERTIES LABELS fast)
set_tests_properties(package.msi PROPERTIES LABELS slow)

# Every test carries one of the two labels, or it would run in neither set.
add_test(NAME labels.every_test
         COMMAND ${CMAKE_COMMAND} -DCTEST=${CMAKE_CTEST_COMMAND} -DBUILD_DIR=${CMAKE_BINARY_DIR}
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/labels/every_test_labelled.cmake)
set_tests_properties(labels.every_test PROPERTIES LABELS fast)
