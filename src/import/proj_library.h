#pragma once
// The functions of PROJ that the projection calls, through one table. On Linux PROJ's shared
// library is loaded when a run first projects: loaded at every start, it and the forty-odd
// libraries it links would triple the memory of every run, also of those that do not project.
// On Windows PROJ is linked into the program, and the table holds its functions.

#include <proj.h>
#include <proj_experimental.h>

#include <string>

// Every function of PROJ that the projection calls, once: the table's members, the names the
// loader looks up on Linux and the linked functions on Windows are all made from this list.
#define PLOTTEX_PROJ_FUNCTIONS(X)                                      \
  X(proj_clone)                                                        \
  X(proj_concatoperation_get_step)                                     \
  X(proj_concatoperation_get_step_count)                               \
  X(proj_context_create)                                               \
  X(proj_context_destroy)                                              \
  X(proj_context_errno)                                                \
  X(proj_context_errno_string)                                         \
  X(proj_context_get_database_path)                                    \
  X(proj_context_get_user_writable_directory)                          \
  X(proj_context_set_search_paths)                                     \
  X(proj_coordoperation_get_accuracy)                                  \
  X(proj_coordoperation_get_grid_used)                                 \
  X(proj_coordoperation_get_grid_used_count)                           \
  X(proj_create)                                                       \
  X(proj_create_crs_to_crs_from_pj)                                    \
  X(proj_create_operation_factory_context)                             \
  X(proj_create_operations)                                            \
  X(proj_crs_get_coordinate_system)                                    \
  X(proj_crs_get_sub_crs)                                              \
  X(proj_crs_promote_to_3D)                                            \
  X(proj_cs_get_axis_count)                                            \
  X(proj_cs_get_axis_info)                                             \
  X(proj_cs_get_type)                                                  \
  X(proj_destroy)                                                      \
  X(proj_errno)                                                        \
  X(proj_errno_reset)                                                  \
  X(proj_get_area_of_use)                                              \
  X(proj_get_id_auth_name)                                             \
  X(proj_get_id_code)                                                  \
  X(proj_get_name)                                                     \
  X(proj_get_source_crs)                                               \
  X(proj_get_type)                                                     \
  X(proj_info)                                                         \
  X(proj_is_crs)                                                       \
  X(proj_list_destroy)                                                 \
  X(proj_list_get)                                                     \
  X(proj_list_get_count)                                               \
  X(proj_log_func)                                                     \
  X(proj_normalize_for_visualization)                                  \
  X(proj_operation_factory_context_destroy)                            \
  X(proj_operation_factory_context_set_allow_ballpark_transformations) \
  X(proj_operation_factory_context_set_area_of_interest)               \
  X(proj_operation_factory_context_set_grid_availability_use)          \
  X(proj_operation_factory_context_set_spatial_criterion)              \
  X(proj_trans)

struct ProjLibrary {
// NOLINTNEXTLINE(bugprone-macro-parentheses): a name, not an expression
#define PLOTTEX_PROJ_MEMBER(name) decltype(&::name) name;
  PLOTTEX_PROJ_FUNCTIONS(PLOTTEX_PROJ_MEMBER)
#undef PLOTTEX_PROJ_MEMBER
};

/// The character between the folders of PROJ's search path (proj_info's searchpath): ':' on
/// POSIX systems, ';' on Windows, whose paths hold ':'.
extern const char k_proj_path_separator;

/// PROJ's functions, loaded on the first call (from any thread). Returns nullptr, with problem
/// set, when PROJ cannot be loaded.
const ProjLibrary* proj_library(std::string& problem);
