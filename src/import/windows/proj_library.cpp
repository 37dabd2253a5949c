/*
 * Hands out one shared table of function addresses linked into the program, so problem is left
 * untouched.
 */
#include "import/proj_library.h"

#include <string>

const char k_proj_path_separator = ';';

const ProjLibrary* proj_library(std::string& /*problem*/) {
  static const ProjLibrary library = {
#define PLOTTEX_PROJ_LINKED(name) .name = &::name,
      PLOTTEX_PROJ_FUNCTIONS(PLOTTEX_PROJ_LINKED)
#undef PLOTTEX_PROJ_LINKED
  };
  return &library;
}
