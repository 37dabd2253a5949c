#pragma once
// The functions of PROJ that the projection calls, through one table. On Linux PROJ's shared
// library is loaded when a run first projects: loaded at every start, it and the forty-odd
// libraries it links would triple the memory of every run, also of those that do not project.
// On Windows PROJ is linked into the program, and the table holds its functions.

#include <proj.h>

#include <string>

struct ProjLibrary {
  decltype(&::proj_clone) proj_clone;
  decltype(&::proj_concatoperation_get_step) proj_concatoperation_get_step;
  decltype(&::proj_concatoperation_get_step_count) proj_concatoperation_get_step_count;
  decltype(&::proj_context_create) proj_context_create;
  decltype(&::proj_context_destroy) proj_context_destroy;
  decltype(&::proj_context_errno) proj_context_errno;
  decltype(&::proj_context_errno_string) proj_context_errno_string;
  decltype(&::proj_context_get_database_path) proj_context_get_database_path;
  decltype(&::proj_context_set_search_paths) proj_context_set_search_paths;
  decltype(&::proj_coordoperation_get_accuracy) proj_coordoperation_get_accuracy;
  decltype(&::proj_create) proj_create;
  decltype(&::proj_create_crs_to_crs_from_pj) proj_create_crs_to_crs_from_pj;
  decltype(&::proj_create_operation_factory_context) proj_create_operation_factory_context;
  decltype(&::proj_create_operations) proj_create_operations;
  decltype(&::proj_crs_get_coordinate_system) proj_crs_get_coordinate_system;
  decltype(&::proj_crs_get_sub_crs) proj_crs_get_sub_crs;
  decltype(&::proj_cs_get_axis_count) proj_cs_get_axis_count;
  decltype(&::proj_cs_get_axis_info) proj_cs_get_axis_info;
  decltype(&::proj_cs_get_type) proj_cs_get_type;
  decltype(&::proj_destroy) proj_destroy;
  decltype(&::proj_errno) proj_errno;
  decltype(&::proj_errno_reset) proj_errno_reset;
  decltype(&::proj_get_id_auth_name) proj_get_id_auth_name;
  decltype(&::proj_get_id_code) proj_get_id_code;
  decltype(&::proj_get_name) proj_get_name;
  decltype(&::proj_get_source_crs) proj_get_source_crs;
  decltype(&::proj_get_type) proj_get_type;
  decltype(&::proj_is_crs) proj_is_crs;
  decltype(&::proj_list_destroy) proj_list_destroy;
  decltype(&::proj_list_get) proj_list_get;
  decltype(&::proj_list_get_count) proj_list_get_count;
  decltype(&::proj_log_func) proj_log_func;
  decltype(&::proj_normalize_for_visualization) proj_normalize_for_visualization;
  decltype(&::proj_operation_factory_context_destroy) proj_operation_factory_context_destroy;
  decltype(&::proj_operation_factory_context_set_allow_ballpark_transformations)
      proj_operation_factory_context_set_allow_ballpark_transformations;
  decltype(&::proj_operation_factory_context_set_grid_availability_use)
      proj_operation_factory_context_set_grid_availability_use;
  decltype(&::proj_operation_factory_context_set_spatial_criterion)
      proj_operation_factory_context_set_spatial_criterion;
  decltype(&::proj_trans) proj_trans;
};

/// PROJ's functions, loaded on the first call (from any thread). Returns nullptr, with problem
/// set, when PROJ cannot be loaded.
const ProjLibrary* proj_library(std::string& problem);
