#include "import/point_line.h"

#include <algorithm>

#include "import/coordinate.h"
#include "import/text.h"

namespace {

// Reads the coordinate of column (0-based); false with reason set when it is none.
bool read_column(const std::vector<Field>& fields, int column, Role role, const Layout& layout,
                 double& value, std::string_view& text, std::string& reason) {
  bool missing = static_cast<size_t>(column) >= fields.size();
  if (!missing) {
    text = fields[static_cast<size_t>(column)].text;
    if (read_coordinate(text, layout.decimal_comma, value)) return true;
  }
  reason = "column " + std::to_string(column + 1) + " (" + role_word(role) + ")";
  if (missing) {
    reason += " is missing";
  } else if (text.empty()) {
    reason += " is empty";
  } else {
    reason += " is not a number: '" + shown_text(text, layout.latin1, 40) + "'";
  }
  return false;
}

}  // namespace

size_t fields_needed(const Layout& layout) {
  return std::max(layout.map.needed, static_cast<size_t>(layout.map.code + 1));
}

bool read_point(const std::vector<Field>& fields, const Layout& layout, ImportPoint& point,
                std::string& reason) {
  const ColumnMap& map = layout.map;
  bool degrees = map.latitude >= 0;
  int x_column = degrees ? map.longitude : map.east;
  int y_column = degrees ? map.latitude : map.north;
  // The columns in their order in the line, so that the first faulty one is named.
  struct Wanted {
    int column;
    Role role;
    double* value;
    std::string_view* text;
  };
  Wanted wanted[] = {{x_column, degrees ? Role::longitude : Role::east, &point.x, &point.x_text},
                     {y_column, degrees ? Role::latitude : Role::north, &point.y, &point.y_text},
                     {map.height, Role::height, &point.z, &point.z_text}};
  std::sort(std::begin(wanted), std::end(wanted),
            [](const Wanted& a, const Wanted& b) { return a.column < b.column; });
  for (const Wanted& want : wanted) {
    if (want.column < 0) continue;
    if (!read_column(fields, want.column, want.role, layout, *want.value, *want.text, reason)) {
      return false;
    }
  }
  point.has_z = map.height >= 0;
  if (!point.has_z) {
    point.z = 0;
    point.z_text = {};
  }
  point.code = map.code >= 0 && static_cast<size_t>(map.code) < fields.size()
                   ? fields[static_cast<size_t>(map.code)].text
                   : std::string_view();
  return true;
}
