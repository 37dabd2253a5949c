#pragma once
// A point of an export as the import carries it from the reader to the writer.

#include <cstdint>
#include <string_view>

struct ImportPoint {
  double x = 0;  // east (or longitude, before a projection)
  double y = 0;  // north (or latitude)
  double z = 0;
  bool has_z = false;
  // The numbers' texts as the file gave them, written out as they are; empty once a step has
  // computed the value anew.
  std::string_view x_text;
  std::string_view y_text;
  std::string_view z_text;
  unsigned verbatim = 0;  // a bit an axis (1 x, 2 y, 4 z): its text is written as it stands
  std::string_view code;  // the code column's text, empty without one
  // The values of the usual short form, read without a division: in units of 10^-7, exactly.
  // An axis of scaled_mask (a bit an axis, as verbatim) has its value here and not yet in x,
  // y or z; make_values makes it.
  int64_t scaled[3] = {0, 0, 0};
  unsigned scaled_mask = 0;
};

/// The units of ImportPoint::scaled in one: the value of a scaled number is scaled / this.
constexpr double k_scaled_units = 1e7;

/// Makes the values of the point's scaled axes. Exact: a scaled number and 10^7 are exact
/// doubles, and one division rounds correctly.
inline void make_values(ImportPoint& point) {
  double* values[] = {&point.x, &point.y, &point.z};
  for (int axis = 0; point.scaled_mask != 0 && axis < 3; ++axis) {
    if ((point.scaled_mask >> axis & 1) != 0) {
      *values[axis] = static_cast<double>(point.scaled[axis]) / k_scaled_units;
    }
  }
  point.scaled_mask = 0;
}

/// Gives the point computed coordinates; their texts are dropped.
inline void set_coordinates(ImportPoint& point, double x, double y, double z) {
  point.x = x;
  point.y = y;
  point.z = z;
  point.x_text = point.y_text = point.z_text = {};
  point.verbatim = 0;
  point.scaled_mask = 0;
}
