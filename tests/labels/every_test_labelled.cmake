# Fails when a test of the build carries neither the label fast nor the label slow: such a test
# would run in neither `ctest -L fast` (the edit loop) nor `ctest -L slow`.
#
# cmake -DCTEST=<ctest> -DBUILD_DIR=<build folder> -P every_test_labelled.cmake
execute_process(COMMAND ${CTEST} --test-dir ${BUILD_DIR} -N -LE "^(fast|slow)$"
                OUTPUT_VARIABLE listing RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "ctest -N failed:\n${listing}")
endif()
string(REGEX MATCHALL "Test +#[0-9]+: [^\n]+" unlabelled "${listing}")
if(unlabelled)
  string(REPLACE ";" "\n  " unlabelled "${unlabelled}")
  message(FATAL_ERROR "labelled neither fast nor slow (give them LABELS where they are added):\n"
                      "  ${unlabelled}")
endif()
