# Each folder of src/ is a layer and each layer a static library, plottex_<layer>. A layer's
# headers are reached as "<layer>/name.h" through a folder of the build tree that holds only a
# link to that layer's sources, so a target sees its own headers and those of the layers it
# links, and an include of a layer above it fails to compile.

# plottex_layer(<layer> SOURCES <file>... [DEPENDS <library>...]) makes the library of
# src/<layer>/ from the given sources, linking the layers below it that it uses.
function(plottex_layer layer)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;DEPENDS")
  set(include_root ${PROJECT_BINARY_DIR}/layers/${layer})
  file(MAKE_DIRECTORY ${include_root})
  file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/${layer} ${include_root}/${layer} SYMBOLIC)
  add_library(plottex_${layer} STATIC ${arg_SOURCES})
  target_include_directories(plottex_${layer} PUBLIC ${include_root})
  target_link_libraries(plottex_${layer} PUBLIC ${arg_DEPENDS} PRIVATE plottex_warnings)
endfunction()

# The .cpp files of src/<layer>/, for plottex_layer's SOURCES.
function(plottex_layer_sources layer out)
  file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${layer}/*.cpp)
  set(${out} ${sources} PARENT_SCOPE)
endfunction()
