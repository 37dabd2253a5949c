/*
 * Supplies PROJ's functions as a table of pointers, filled with the addresses of functions the
 * program is linked with. Code that calls PROJ through the table needs no knowledge of how the
 * functions were found. Every call returns the same table.
 */
#include "import/proj_library.h"

#include <string>

// The parameter for an error text stays unused: a function that PROJ lacks stops the build at link
// time, so there is no failure to report at run time and the result is not null.
const ProjLibrary* proj_library(std::string& /*problem*/) {
  // Built once, at the first call, even when several threads arrive together, and kept until the
  // program ends, so callers must not free it. Designated initializers have to follow the order in
  // which ProjLibrary declares its members. A pointer member without an entry or a default would
  // be null and fail only when called, so a new member needs its entry here, in its place.
  static const ProjLibrary library = {
      .proj_clone = &::proj_clone,
      .proj_concatoperation_get_step = &::proj_concatoperation_get_step,
      .proj_concatoperation_get_step_count = &::proj_concatoperation_get_step_count,
      .proj_context_create = &::proj_context_create,
      .proj_context_destroy = &::proj_context_destroy,
      .proj_context_errno = &::proj_context_errno,
      .proj_context_errno_string = &::proj_context_errno_string,
      .proj_context_get_database_path = &::proj_context_get_database_path,
      .proj_context_set_search_paths = &::proj_context_set_search_paths,
      .proj_coordoperation_get_accuracy = &::proj_coordoperation_get_accuracy,
      .proj_create = &::proj_create,
      .proj_create_crs_to_crs_from_pj = &::proj_create_crs_to_crs_from_pj,
      .proj_create_operation_factory_context = &::proj_create_operation_factory_context,
      .proj_create_operations = &::proj_create_operations,
      .proj_crs_get_coordinate_system = &::proj_crs_get_coordinate_system,
      .proj_crs_get_sub_crs = &::proj_crs_get_sub_crs,
      .proj_cs_get_axis_count = &::proj_cs_get_axis_count,
      .proj_cs_get_axis_info = &::proj_cs_get_axis_info,
      .proj_cs_get_type = &::proj_cs_get_type,
      .proj_destroy = &::proj_destroy,
      .proj_errno = &::proj_errno,
      .proj_errno_reset = &::proj_errno_reset,
      .proj_get_id_auth_name = &::proj_get_id_auth_name,
      .proj_get_id_code = &::proj_get_id_code,
      .proj_get_name = &::proj_get_name,
      .proj_get_source_crs = &::proj_get_source_crs,
      .proj_get_type = &::proj_get_type,
      .proj_is_crs = &::proj_is_crs,
      .proj_list_destroy = &::proj_list_destroy,
      .proj_list_get = &::proj_list_get,
      .proj_list_get_count = &::proj_list_get_count,
      .proj_log_func = &::proj_log_func,
      .proj_normalize_for_visualization = &::proj_normalize_for_visualization,
      .proj_operation_factory_context_destroy = &::proj_operation_factory_context_destroy,
      .proj_operation_factory_context_set_allow_ballpark_transformations =
          &::proj_operation_factory_context_set_allow_ballpark_transformations,
      .proj_operation_factory_context_set_grid_availability_use =
          &::proj_operation_factory_context_set_grid_availability_use,
      .proj_operation_factory_context_set_spatial_criterion =
          &::proj_operation_factory_context_set_spatial_criterion,
      .proj_trans = &::proj_trans,
  };
  return &library;
}
