#pragma once
// Which column of an export is what: the roles, the header names that exports use for them, the
// presets of --columns and lists of roles per column.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

/// What a column holds. east and north are x and y of the drawing.
enum class Role {
  ignored,
  point,
  east,
  north,
  height,
  code,
  latitude,
  longitude,
  north_south,  // the hemisphere letters of the latitude beside it
  east_west,    // the hemisphere letters of the longitude
  position,     // latitude and longitude in one field
};

/// The number of roles.
constexpr size_t k_role_count = static_cast<size_t>(Role::position) + 1;

/// The columns' roles (column 1 first) and where the coordinates are.
struct ColumnMap {
  std::vector<Role> roles;
  int east = -1;  // 0-based column of each role, or -1
  int north = -1;
  int height = -1;
  int code = -1;
  int latitude = -1;
  int longitude = -1;
  int north_south = -1;
  int east_west = -1;
  int position = -1;  // then latitude and longitude are this column too
  /// The columns that must be read: one past the last one of a coordinate role.
  size_t needed = 0;
};

/// The role that a header name (folded with folded_name) stands for; ignored when unknown.
Role role_of_name(std::string_view folded);

/// The role that a header name stands for: by the whole name, else by its words (name_words),
/// where the words that name a role all name the same one and none marks the column as a
/// coordinate's accuracy or another quantity ("H Accuracy", "Lat Sigma"). "N/S" and "E/W" name
/// hemisphere columns; after latitude or longitude ("LATITUDE N/S") they are that column's.
Role role_of_header_name(std::string_view name, bool latin1);

/// The short name of a role in --columns (E, N, Z, P, D, LAT, LON, NS, EW, POS; "-" ignored).
const char* role_letter(Role role);

/// The word for a role in messages ("east", "height", ...).
const char* role_word(Role role);

/// The presets' names, for messages: "PNEZD, PENZD, ...".
std::string preset_names();

/// Reads --columns: a preset name or a comma-separated list of roles (P, N, E, Z, H, D, X, Y,
/// LAT, LON, NS, EW, POS, '-'), without regard to case. Returns false with error set for a faulty
/// text.
bool parse_columns(std::string_view text, std::vector<Role>& roles, std::string& error);

/// Fills the positions of map from its roles. Returns an empty text, or what is wrong: a role
/// given twice, no east and north (nor latitude and longitude), one of latitude and longitude
/// without the other, degrees mixed with grid coordinates.
std::string locate_roles(ColumnMap& map);
