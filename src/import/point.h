#pragma once
// A point of an export as the import carries it from the reader to the writer.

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
  unsigned notes = 0;     // how it was read, for the report: k_note_* bits
};

/// A longitude between 180 and 360 was read as one west of Greenwich.
constexpr unsigned k_note_longitude_over_180 = 1;
/// A value carried its unit (m, ft, US ft).
constexpr unsigned k_note_unit = 2;

/// Gives the point computed coordinates; their texts are dropped.
inline void set_coordinates(ImportPoint& point, double x, double y, double z) {
  point.x = x;
  point.y = y;
  point.z = z;
  point.x_text = point.y_text = point.z_text = {};
  point.verbatim = 0;
}
