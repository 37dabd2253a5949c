/*
 * Opens PROJ's shared library while the program runs and looks up by name each function the table
 * holds. It is all or nothing: load_library gives a full table, or none and a text saying why.
 * proj_library makes that attempt once and keeps its outcome, good or bad, for the rest of the
 * run. The library is never closed, so the addresses in the table stay valid.
 */
#include <dlfcn.h>

#include <optional>
#include <string>

#include "import/proj_library.h"

#ifndef PLOTTEX_PROJ_LIBRARY
// A build may define another name or path. It must be a string literal, because the message about
// a missing function joins it to its neighbours at compile time.
#define PLOTTEX_PROJ_LIBRARY "libproj.so"
#endif

namespace {

// Function is deduced from the table's field, so the untyped address from dlsym takes the type
// proj.h declares for it. A null address counts as missing, and its name is kept for the message.
template <typename Function>
bool load(void* handle, const char* name, Function& function, std::string& missing) {
  function = reinterpret_cast<Function>(dlsym(handle, name));
  if (function == nullptr) missing = name;
  return function != nullptr;
}

std::optional<ProjLibrary> load_library(std::string& problem) {
  // RTLD_NOW resolves the library's undefined functions at once, so an unusable dependency shows
  // up here and not in the middle of a projection. RTLD_LOCAL keeps its symbols from serving
  // libraries loaded later.
  void* handle = dlopen(PLOTTEX_PROJ_LIBRARY, RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    // dlerror clears the error it returns, so it is called once and its result kept; it may be
    // null, and then the library's name stands in.
    const char* error = dlerror();
    problem = std::string("PROJ's library cannot be loaded: ") +
              (error != nullptr ? error : PLOTTEX_PROJ_LIBRARY);
    return std::nullopt;
  }
  // Every pointer starts as null. A function added to ProjLibrary needs its own lookup below, or
  // its field stays null and a call through it crashes.
  ProjLibrary library{};
  std::string missing;
  bool found = true;
  // The && skips every lookup after the first failure, so missing holds the first absent name:
  // without proj_create, nothing after it is tried and the message ends in "lacks proj_create".
  found = found && load(handle, "proj_clone", library.proj_clone, missing);
  found = found && load(handle, "proj_concatoperation_get_step",
                        library.proj_concatoperation_get_step, missing);
  found = found && load(handle, "proj_concatoperation_get_step_count",
                        library.proj_concatoperation_get_step_count, missing);
  found = found && load(handle, "proj_context_create", library.proj_context_create, missing);
  found = found && load(handle, "proj_context_destroy", library.proj_context_destroy, missing);
  found = found && load(handle, "proj_context_errno", library.proj_context_errno, missing);
  found = found &&
          load(handle, "proj_context_errno_string", library.proj_context_errno_string, missing);
  found = found && load(handle, "proj_context_get_database_path",
                        library.proj_context_get_database_path, missing);
  found = found && load(handle, "proj_context_set_search_paths",
                        library.proj_context_set_search_paths, missing);
  found = found && load(handle, "proj_coordoperation_get_accuracy",
                        library.proj_coordoperation_get_accuracy, missing);
  found = found && load(handle, "proj_create", library.proj_create, missing);
  found = found && load(handle, "proj_create_crs_to_crs_from_pj",
                        library.proj_create_crs_to_crs_from_pj, missing);
  found = found && load(handle, "proj_create_operation_factory_context",
                        library.proj_create_operation_factory_context, missing);
  found = found && load(handle, "proj_create_operations", library.proj_create_operations, missing);
  found = found && load(handle, "proj_crs_get_coordinate_system",
                        library.proj_crs_get_coordinate_system, missing);
  found = found && load(handle, "proj_crs_get_sub_crs", library.proj_crs_get_sub_crs, missing);
  found = found && load(handle, "proj_cs_get_axis_count", library.proj_cs_get_axis_count, missing);
  found = found && load(handle, "proj_cs_get_axis_info", library.proj_cs_get_axis_info, missing);
  found = found && load(handle, "proj_cs_get_type", library.proj_cs_get_type, missing);
  found = found && load(handle, "proj_destroy", library.proj_destroy, missing);
  found = found && load(handle, "proj_errno", library.proj_errno, missing);
  found = found && load(handle, "proj_errno_reset", library.proj_errno_reset, missing);
  found = found && load(handle, "proj_get_id_auth_name", library.proj_get_id_auth_name, missing);
  found = found && load(handle, "proj_get_id_code", library.proj_get_id_code, missing);
  found = found && load(handle, "proj_get_name", library.proj_get_name, missing);
  found = found && load(handle, "proj_get_source_crs", library.proj_get_source_crs, missing);
  found = found && load(handle, "proj_get_type", library.proj_get_type, missing);
  found = found && load(handle, "proj_is_crs", library.proj_is_crs, missing);
  found = found && load(handle, "proj_list_destroy", library.proj_list_destroy, missing);
  found = found && load(handle, "proj_list_get", library.proj_list_get, missing);
  found = found && load(handle, "proj_list_get_count", library.proj_list_get_count, missing);
  found = found && load(handle, "proj_log_func", library.proj_log_func, missing);
  found = found && load(handle, "proj_normalize_for_visualization",
                        library.proj_normalize_for_visualization, missing);
  found = found && load(handle, "proj_operation_factory_context_destroy",
                        library.proj_operation_factory_context_destroy, missing);
  // The text and the field must name the same function. The compiler cannot check this, since
  // dlsym knows nothing of types, and a mismatch would call one function with another's arguments.
  found = found &&
          load(handle, "proj_operation_factory_context_set_allow_ballpark_transformations",
               library.proj_operation_factory_context_set_allow_ballpark_transformations, missing);
  found = found && load(handle, "proj_operation_factory_context_set_grid_availability_use",
                        library.proj_operation_factory_context_set_grid_availability_use, missing);
  found = found && load(handle, "proj_operation_factory_context_set_spatial_criterion",
                        library.proj_operation_factory_context_set_spatial_criterion, missing);
  found = found && load(handle, "proj_trans", library.proj_trans, missing);
  if (!found) {
    problem = std::string("PROJ's library " PLOTTEX_PROJ_LIBRARY " lacks ") + missing;
    return std::nullopt;
  }
  return library;
}

}  // namespace

const ProjLibrary* proj_library(std::string& problem) {
  // Declared before library, whose initialiser writes to it. C++ runs that initialiser once even
  // when threads arrive together; the others wait for it to end.
  static std::string failure;
  static const std::optional<ProjLibrary> library = load_library(failure);
  // Each later call after a failed load gets the same saved text, with no new attempt. On success
  // problem is left as it was.
  if (!library) problem = failure;
  // Points into the static table, which the caller does not own and may keep using while the
  // program runs.
  return library ? &*library : nullptr;
}
