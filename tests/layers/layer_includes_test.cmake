# Compiles, with the include folders that the build gives the library of LAYER, one file that
# includes a header of each layer of src/, and checks that exactly the layers of REACHABLE are
# found: an include of a layer above LAYER, or beside it, must fail to compile.
#
# cmake -DCXX=<compiler> -DSTD=<flag> -DSOURCE_DIR=<repo> -DWORK_DIR=<folder> -DLAYER=<layer>
#       -DREACHABLE=<layer>|... -DINCLUDES=<folder>|... -P layer_includes_test.cmake
string(REPLACE "|" ";" REACHABLE "${REACHABLE}")
string(REPLACE "|" ";" INCLUDES "${INCLUDES}")
set(flags ${STD} -fsyntax-only)
foreach(folder IN LISTS INCLUDES)
  list(APPEND flags "-I${folder}")
endforeach()

file(GLOB layers LIST_DIRECTORIES true RELATIVE ${SOURCE_DIR}/src ${SOURCE_DIR}/src/*)
file(MAKE_DIRECTORY ${WORK_DIR})
set(faults "")
foreach(other IN LISTS layers)
  if(NOT IS_DIRECTORY ${SOURCE_DIR}/src/${other})
    continue()
  endif()
  file(GLOB headers RELATIVE ${SOURCE_DIR}/src ${SOURCE_DIR}/src/${other}/*.h)
  list(SORT headers)
  list(GET headers 0 header)
  set(probe ${WORK_DIR}/${LAYER}_sees_${other}.cpp)
  file(WRITE ${probe} "#include \"${header}\"\n")
  execute_process(COMMAND ${CXX} ${flags} ${probe} RESULT_VARIABLE status
                  OUTPUT_VARIABLE output ERROR_VARIABLE output)
  list(FIND REACHABLE ${other} expected)
  if(expected GREATER_EQUAL 0 AND NOT status EQUAL 0)
    string(APPEND faults "${LAYER} cannot include ${header}, of a layer below it:\n${output}\n")
  elseif(expected LESS 0 AND status EQUAL 0)
    string(APPEND faults "${LAYER} can include ${header}, of a layer it must not use\n")
  elseif(expected LESS 0 AND NOT output MATCHES "${header}.*(No such file|not found)")
    string(APPEND faults "${LAYER} including ${header} fails for another reason:\n${output}\n")
  endif()
endforeach()
if(faults)
  message(FATAL_ERROR "${faults}")
endif()
message(STATUS "${LAYER} reaches exactly: ${REACHABLE}")
