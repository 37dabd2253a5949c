# Every test runs with TMPDIR set to a folder of the build tree, test-tmp, that the fixture
# tmpdir makes empty before the first test and checks after the last one: a test, or a program
# it runs, that leaves anything in the temporary folder fails the suite (tmpdir.left_empty),
# whether ctest runs all tests or some of them (-R, -L and -j pull the fixture in). The name
# holds a '-', as a contributor's temporary folder may.
set(PLOTTEX_TEST_TMPDIR ${CMAKE_BINARY_DIR}/test-tmp CACHE INTERNAL "The tests' TMPDIR")
# Internal cache variables, so that the folders beside tests/ (bench/) see them as well.
set(PLOTTEX_TEST_PROPERTIES ENVIRONMENT TMPDIR=${PLOTTEX_TEST_TMPDIR} FIXTURES_REQUIRED tmpdir
    CACHE INTERNAL "The properties every test carries")

add_test(NAME tmpdir.make_empty
         COMMAND ${CMAKE_COMMAND} -DMODE=setup -DDIR=${PLOTTEX_TEST_TMPDIR}
                 -P ${CMAKE_CURRENT_LIST_DIR}/fixture.cmake)
add_test(NAME tmpdir.left_empty
         COMMAND ${CMAKE_COMMAND} -DMODE=check -DDIR=${PLOTTEX_TEST_TMPDIR}
                 -DCTEST=${CMAKE_CTEST_COMMAND} -DBUILD_DIR=${CMAKE_BINARY_DIR}
                 -P ${CMAKE_CURRENT_LIST_DIR}/fixture.cmake)
set_tests_properties(tmpdir.make_empty PROPERTIES FIXTURES_SETUP tmpdir LABELS fast)
set_tests_properties(tmpdir.left_empty PROPERTIES FIXTURES_CLEANUP tmpdir LABELS fast)

# plottex_private_tmpdir() gives every test added so far in the calling folder's CMakeLists the
# private TMPDIR; tests that ctest discovers itself take ${PLOTTEX_TEST_PROPERTIES} where they
# are added.
function(plottex_private_tmpdir)
  get_property(tests DIRECTORY PROPERTY TESTS)
  list(REMOVE_ITEM tests tmpdir.make_empty tmpdir.left_empty)
  if(tests)
    set_tests_properties(${tests} PROPERTIES ${PLOTTEX_TEST_PROPERTIES})
  endif()
endfunction()
