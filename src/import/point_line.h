#pragma once
// A data line of an export made into a point, by the columns of its layout.

#include <string>
#include <vector>

#include "import/fields.h"
#include "import/layout.h"
#include "import/point.h"

/// The coordinate columns of a layout in their order in the line, worked out once a file.
struct PointColumns {
  struct Step {
    int column;  // 0-based
    Role role;
    int axis;             // 0 x, 1 y, 2 z; both 0 and 1 for a position
    int hemisphere = -1;  // the column of its hemisphere letters, or -1
  };
  Step steps[3];
  int count = 0;
  int code = -1;
  int code_axis = -1;  // the axis whose column is the code column too, or -1
  size_t fields = 0;   // the layout's count of fields that hold values, or 0 for any
  bool has_z = false;
  bool degrees = false;  // x and y are longitude and latitude
  bool quick = true;     // read_plain_point may read the lines (no hemisphere column, no position)
  bool decimal_comma = false;
  bool latin1 = false;
  /// Metres in the unit of the file's lengths (its grid values and heights), which a value
  /// with a unit is converted into; 0 where the file's system is not known.
  double unit_metres = 0;
  size_t needed = 0;  // the fields of a line that are looked at (those beyond are left alone)
  char delimiter = ',';
  /// For each of the first columns: the axis it holds (0 x, 1 y, 2 z), 3 for the code, -1.
  static constexpr size_t k_quick_columns = 32;
  short axis_of[k_quick_columns];
};

/// The columns of layout, for read_point; the code column only when with_code is set.
PointColumns point_columns(const Layout& layout, bool with_code);

/// Makes the line's fields into point: every coordinate column must hold a finite number (a
/// height or grid value may carry the unit m; a latitude or longitude may be written in any of
/// the forms of read_degrees, and a longitude over 180 is one west of Greenwich). Returns false
/// with reason set ("column 4 (height) is empty", "... is not a number: 'MH'", "... is
/// missing", "... has minutes of 60 or more: '47 60 00'") otherwise. The point's texts point into
/// fields.
bool read_point(const std::vector<Field>& fields, const PointColumns& columns, ImportPoint& point,
                std::string& reason);

/// The quick way for the usual line (one delimiter character, no quotes, every coordinate
/// column a number, the columns among the first few, no more fields where the layout counts
/// them, a longitude not over 180): the line straight into point. False when the line is anything
/// else; read_point on its fields then reads it, or says what is wrong.
bool read_plain_point(std::string_view line, const PointColumns& columns, ImportPoint& point);
