# Read by ctest each time it starts (the build lists this file in TEST_INCLUDE_FILES, after
# setting E2E_PYTHON, E2E_RUNNER, E2E_BINARY and E2E_PROPERTIES): one entry per end-to-end test class, named
# e2e.MODULE.CLASS and labelled as run.py --list says. Asking at test time keeps the entries
# true to the test files without a new configure or build.
execute_process(COMMAND "${E2E_PYTHON}" "${E2E_RUNNER}" --list
                OUTPUT_VARIABLE e2e_groups RESULT_VARIABLE e2e_result)
if(NOT e2e_result EQUAL 0)
  # An entry that fails and shows why, rather than end-to-end tests that silently vanish.
  add_test(e2e.list "${E2E_PYTHON}" "${E2E_RUNNER}" --list)
  set_tests_properties(e2e.list PROPERTIES LABELS fast ${E2E_PROPERTIES})
  return()
endif()
string(REGEX MATCHALL "[^\n]+" e2e_groups "${e2e_groups}")
foreach(e2e_line IN LISTS e2e_groups)
  string(REGEX MATCH "^(fast|slow) ([A-Za-z0-9_.]+)$" e2e_match "${e2e_line}")
  if(NOT e2e_match)
    message(WARNING "run.py --list gave an unexpected line: ${e2e_line}")
    continue()
  endif()
  set(e2e_name "e2e.${CMAKE_MATCH_2}")
  add_test("${e2e_name}" "${E2E_PYTHON}" "${E2E_RUNNER}" "${E2E_BINARY}" "${CMAKE_MATCH_2}")
  set_tests_properties("${e2e_name}" PROPERTIES LABELS "${CMAKE_MATCH_1}" SKIP_RETURN_CODE 77
                                        ${E2E_PROPERTIES})
endforeach()
