# The private temporary folder of the tests (tmpdir.cmake):
#   cmake -DMODE=setup -DDIR=<folder> -P fixture.cmake
#     makes the folder, empty;
#   cmake -DMODE=check -DDIR=<folder> -DCTEST=<ctest> -DBUILD_DIR=<build folder> -P fixture.cmake
#     fails when anything is left in the folder (naming it) or when a test of the build runs
#     without the fixture (its leftovers would go to the system's temporary folder unseen), and
#     removes the folder.
if(MODE STREQUAL "setup")
  file(REMOVE_RECURSE ${DIR})
  file(MAKE_DIRECTORY ${DIR})
  return()
endif()

file(GLOB_RECURSE left LIST_DIRECTORIES true RELATIVE ${DIR} ${DIR}/* ${DIR}/.*)
file(REMOVE_RECURSE ${DIR})

execute_process(COMMAND ${CTEST} --test-dir ${BUILD_DIR} --show-only=json-v1
                OUTPUT_VARIABLE listing RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "ctest --show-only failed:\n${listing}")
endif()
set(without)
string(JSON count LENGTH "${listing}" tests)
math(EXPR last "${count} - 1")
foreach(i RANGE ${last})
  string(JSON test GET "${listing}" tests ${i})
  string(JSON name GET "${test}" name)
  string(JSON properties ERROR_VARIABLE none GET "${test}" properties)
  if(NOT properties MATCHES "\"FIXTURES_(REQUIRED|SETUP|CLEANUP)\"[^}]*\"tmpdir\"")
    list(APPEND without ${name})
  endif()
endforeach()

set(faults)
if(left)
  list(JOIN left "\n  " left)
  string(APPEND faults "left in the temporary folder:\n  ${left}\n")
endif()
if(without)
  list(JOIN without "\n  " without)
  string(APPEND faults "run without the private temporary folder (give them "
                       "\${PLOTTEX_TEST_PROPERTIES} where they are added):\n  ${without}\n")
endif()
if(faults)
  message(FATAL_ERROR "${faults}")
endif()
