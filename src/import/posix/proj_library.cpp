/*
 * Fills the table of PROJ's functions at run time: the first call of proj_library opens the shared
 * library and looks up the listed names, and later calls get the same table or the same failure
 * text.
 */
#include <dlfcn.h>

#include <optional>
#include <string>

#include "import/proj_library.h"

#ifndef PLOTTEX_PROJ_LIBRARY
#define PLOTTEX_PROJ_LIBRARY "libproj.so"
#endif

const char k_proj_path_separator = ':';

namespace {

template <typename Function>
bool load(void* handle, const char* name, Function& function, std::string& missing) {
  function = reinterpret_cast<Function>(dlsym(handle, name));
  if (function == nullptr) missing = name;
  return function != nullptr;
}

std::optional<ProjLibrary> load_library(std::string& problem) {
  void* handle = dlopen(PLOTTEX_PROJ_LIBRARY, RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    const char* error = dlerror();
    problem = std::string("PROJ's library cannot be loaded: ") +
              (error != nullptr ? error : PLOTTEX_PROJ_LIBRARY);
    return std::nullopt;
  }
  ProjLibrary library{};
  std::string missing;
  bool found = true;
// With found tested first, the lookups stop at the first absent name, and missing keeps that one
// for the message.
#define PLOTTEX_PROJ_LOAD(name) found = found && load(handle, #name, library.name, missing);
  PLOTTEX_PROJ_FUNCTIONS(PLOTTEX_PROJ_LOAD)
#undef PLOTTEX_PROJ_LOAD
  if (!found) {
    problem = std::string("PROJ's library " PLOTTEX_PROJ_LIBRARY " lacks ") + missing;
    return std::nullopt;
  }
  return library;
}

}  // namespace

const ProjLibrary* proj_library(std::string& problem) {
  // Must stand before library, whose initializer writes to it; a failed load is not tried again,
  // so later callers need the kept text.
  static std::string failure;
  static const std::optional<ProjLibrary> library = load_library(failure);
  if (!library) problem = failure;
  return library ? &*library : nullptr;
}
