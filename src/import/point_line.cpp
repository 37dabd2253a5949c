#include "import/point_line.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "convert/short_decimal.h"
#include "import/coordinate.h"
#include "import/degrees.h"
#include "import/text.h"

namespace {

std::string column_named(int column, Role role) {
  return "column " + std::to_string(column + 1) + " (" + role_word(role) + ")";
}

// Why the column does not read: missing, empty, or fault (such as "is not a number").
std::string why_not(const std::vector<Field>& fields, int column, Role role, bool latin1,
                    const std::string& fault = "is not a number") {
  std::string reason = column_named(column, role);
  if (static_cast<size_t>(column) >= fields.size()) return reason + " is missing";
  std::string_view text = fields[static_cast<size_t>(column)].text;
  if (text.empty()) return reason + " is empty";
  return reason + " " + fault + ": '" + shown_text(text, latin1, 40) + "'";
}

struct LengthUnit {
  std::string_view text;
  double metres;
};

// The units a length may carry, longest first where one ends another.
constexpr LengthUnit k_length_units[] = {
    {"US ft", 1200.0 / 3937},
    {"us ft", 1200.0 / 3937},
    {"ft", 0.3048},
    {"FT", 0.3048},
    {"m", 1},
    {"M", 1},
};

// A value with its unit ("98.470 m", "98.470m", "321.5 US ft"): the number's text before the
// unit, with unit set; empty when the text ends in no unit.
std::string_view number_before_unit(std::string_view text, const LengthUnit*& unit) {
  for (const LengthUnit& length : k_length_units) {
    if (text.size() > length.text.size() && text.ends_with(length.text)) {
      unit = &length;
      text.remove_suffix(length.text.size());
      while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
      return text;
    }
  }
  return {};
}

// Reads a length with its unit into value, in the file's unit (columns.unit_metres), or as
// metres where that is not known and the unit is m. Returns an empty text, or the fault.
std::string read_length(std::string_view text, const PointColumns& columns, double& value,
                        std::string_view& number, bool& verbatim) {
  const LengthUnit* unit = nullptr;
  number = number_before_unit(text, unit);
  if (number.empty() || !read_coordinate(number, columns.decimal_comma, value, verbatim)) {
    return "is not a number";
  }
  if (unit->metres == 1 && (columns.unit_metres == 0 || columns.unit_metres == 1)) return {};
  if (columns.unit_metres == 0) {
    return "is in " + std::string(unit->text) +
           ", which is converted only into the unit of a known system (--from, --to)";
  }
  value = value * unit->metres / columns.unit_metres;
  number = {};
  verbatim = false;
  return {};
}

// Reads a latitude or longitude column (with its hemisphere column) into value.
bool read_angle(const std::vector<Field>& fields, const PointColumns& columns,
                const PointColumns::Step& step, double& value, bool& computed, bool& verbatim,
                std::string& reason) {
  const Angle angle = step.role == Role::latitude ? Angle::latitude : Angle::longitude;
  char letter = 0;
  if (step.hemisphere >= 0) {
    const Role role = angle == Angle::latitude ? Role::north_south : Role::east_west;
    const size_t column = static_cast<size_t>(step.hemisphere);
    letter = column < fields.size() ? hemisphere_letter(fields[column].text) : '\0';
    if (!is_hemisphere_of(letter, angle)) {
      reason = why_not(fields, step.hemisphere, role, columns.latin1,
                       angle == Angle::latitude ? "is not N or S" : "is not E or W");
      return false;
    }
  }
  std::string_view text = fields[static_cast<size_t>(step.column)].text;
  computed = false;
  if (letter != 0 || !read_coordinate(text, columns.decimal_comma, value, verbatim)) {
    verbatim = false;
    const std::string fault = read_degrees(text, columns.decimal_comma, angle, letter, value);
    if (!fault.empty()) {
      reason = why_not(fields, step.column, step.role, columns.latin1, fault);
      return false;
    }
    computed = true;
  }
  return true;
}

}  // namespace

PointColumns point_columns(const Layout& layout, bool with_code) {
  const ColumnMap& map = layout.map;
  bool degrees = map.latitude >= 0;
  PointColumns columns;
  const PointColumns::Step all[] = {
      {degrees ? map.longitude : map.east, degrees ? Role::longitude : Role::east, 0},
      {degrees ? map.latitude : map.north, degrees ? Role::latitude : Role::north, 1},
      {map.height, Role::height, 2}};
  if (map.position >= 0) {
    columns.steps[columns.count++] = {map.position, Role::position, 0};
    if (map.height >= 0) columns.steps[columns.count++] = all[2];
  } else {
    for (const PointColumns::Step& step : all) {
      if (step.column >= 0) columns.steps[columns.count++] = step;
    }
  }
  for (int i = 0; i < columns.count; ++i) {
    PointColumns::Step& step = columns.steps[i];
    if (step.role == Role::latitude) step.hemisphere = map.north_south;
    if (step.role == Role::longitude) step.hemisphere = map.east_west;
    columns.quick = columns.quick && step.hemisphere < 0 && step.role != Role::position;
  }
  columns.degrees = degrees;
  // In the order of the line, so that the first faulty column is the one named.
  for (int i = 1; i < columns.count; ++i) {
    for (int j = i; j > 0 && columns.steps[j].column < columns.steps[j - 1].column; --j) {
      std::swap(columns.steps[j], columns.steps[j - 1]);
    }
  }
  columns.code = with_code ? map.code : -1;
  columns.has_z = map.height >= 0;
  columns.decimal_comma = layout.decimal_comma;
  columns.latin1 = layout.latin1;
  columns.unit_metres = layout.length_unit_metres;
  columns.needed =
      std::max({map.needed, static_cast<size_t>(columns.code + 1),
                static_cast<size_t>(map.north_south + 1), static_cast<size_t>(map.east_west + 1)});
  columns.delimiter = layout.delimiter;
  std::fill(std::begin(columns.axis_of), std::end(columns.axis_of), -1);
  for (int i = 0; i < columns.count; ++i) {
    size_t column = static_cast<size_t>(columns.steps[i].column);
    if (column < PointColumns::k_quick_columns) {
      columns.axis_of[column] = static_cast<short>(columns.steps[i].axis);
    }
  }
  columns.fields = layout.fields;
  // The code column may be a coordinate's too (--split-by Elevation): it keeps its axis, and
  // the code is that axis's text.
  if (columns.code >= 0 && static_cast<size_t>(columns.code) < PointColumns::k_quick_columns) {
    short& axis = columns.axis_of[columns.code];
    if (axis < 0) {
      axis = 3;
    } else {
      columns.code_axis = axis;
    }
  }
  return columns;
}

bool read_point(const std::vector<Field>& fields, const PointColumns& columns, ImportPoint& point,
                std::string& reason) {
  double* values[] = {&point.x, &point.y, &point.z};
  std::string_view* texts[] = {&point.x_text, &point.y_text, &point.z_text};
  point.verbatim = 0;
  point.notes = 0;
  for (int i = 0; i < columns.count; ++i) {
    const PointColumns::Step& step = columns.steps[i];
    size_t column = static_cast<size_t>(step.column);
    if (column >= fields.size()) {
      reason = why_not(fields, step.column, step.role, columns.latin1);
      return false;
    }
    std::string_view text = fields[column].text;
    bool verbatim = false;
    if (step.role == Role::position) {
      const std::string fault = read_position(text, columns.decimal_comma, point.x, point.y);
      if (!fault.empty()) {
        reason = why_not(fields, step.column, step.role, columns.latin1, fault);
        return false;
      }
      point.x_text = point.y_text = {};
    } else if (step.role == Role::latitude || step.role == Role::longitude) {
      bool computed = false;
      if (!read_angle(fields, columns, step, *values[step.axis], computed, verbatim, reason)) {
        return false;
      }
      *texts[step.axis] = computed ? std::string_view() : text;
    } else if (read_coordinate(text, columns.decimal_comma, *values[step.axis], verbatim)) {
      *texts[step.axis] = text;
    } else {
      std::string_view number;
      const std::string fault = read_length(text, columns, *values[step.axis], number, verbatim);
      if (!fault.empty()) {
        reason = why_not(fields, step.column, step.role, columns.latin1, fault);
        return false;
      }
      *texts[step.axis] = number;
      point.notes |= k_note_unit;
    }
    point.verbatim |= static_cast<unsigned>(verbatim) << step.axis;
  }
  // A longitude from 180 to 360 is counted on east of Greenwich: 350 is 10 W.
  if (columns.degrees && point.x > 180 && point.x <= 360) {
    point.x -= 360;
    point.x_text = {};
    point.verbatim &= ~1U;
    point.notes |= k_note_longitude_over_180;
  }
  point.has_z = columns.has_z;
  if (!point.has_z) {
    point.z = 0;
    point.z_text = {};
  }
  point.code = columns.code >= 0 && static_cast<size_t>(columns.code) < fields.size()
                   ? fields[static_cast<size_t>(columns.code)].text
                   : std::string_view();
  return true;
}

namespace {

// A number of the usual short form that fills the field at start, read in place: the field's
// end, or nullptr when the field is anything else.
const char* read_short_field(const char* readable, const char* start, const char* end,
                             char delimiter, double& value, bool& verbatim) {
  ShortDecimal number;
  const char* stop = nullptr;
  if (end - readable < 8 || !read_short_decimal_at(readable, start, end, number, stop)) {
    return nullptr;
  }
  if (stop != end && *stop != delimiter) return nullptr;
  double magnitude = number_words::short_magnitude(number);
  value = number.negative ? -magnitude : magnitude;
  verbatim = *start != '+';
  return stop;
}

// The end of the field at start (its delimiter, or end), or nullptr when it holds a quote.
const char* field_end(const char* start, const char* end, char delimiter) {
  for (const char* p = start; p < end; ++p) {
    if (*p == delimiter) return p;
    // A quoted field may contain the delimiter, so the first one found need not be its end.
    if (*p == '"') return nullptr;
  }
  return end;
}

// True when the text from start to end holds a double quote; a short rest of a line (a code)
// is looked at inline, quicker than a library call.
bool holds_quote(const char* start, const char* end) {
  if (end - start > 32) return std::memchr(start, '"', static_cast<size_t>(end - start));
  for (const char* p = start; p < end; ++p) {
    if (*p == '"') return true;
  }
  return false;
}

bool has_blank_edge(std::string_view text) {
  return !text.empty() &&
         (text.front() == ' ' || text.front() == '\t' || text.back() == ' ' || text.back() == '\t');
}

}  // namespace

bool read_plain_point(std::string_view line, const PointColumns& columns, ImportPoint& point) {
  if (columns.delimiter == k_blanks || columns.needed > PointColumns::k_quick_columns ||
      !columns.quick) {
    return false;
  }
  double* values[] = {&point.x, &point.y, &point.z};
  std::string_view* texts[] = {&point.x_text, &point.y_text, &point.z_text, &point.code};
  point.verbatim = 0;
  point.notes = 0;
  point.code = {};
  point.z = 0;
  point.z_text = {};
  point.has_z = columns.has_z;
  const char delimiter = columns.delimiter;
  const char* readable = line.data();
  const char* end = readable + line.size();
  const char* start = readable;
  for (size_t column = 0;; ++column) {
    int axis = columns.axis_of[column];
    bool verbatim = false;
    const char* stop = nullptr;
    if (axis >= 0 && axis < 3 && !columns.decimal_comma) {
      stop = read_short_field(readable, start, end, delimiter, *values[axis], verbatim);
    }
    if (stop == nullptr) {
      stop = field_end(start, end, delimiter);
      if (stop == nullptr) return false;
      std::string_view text(start, static_cast<size_t>(stop - start));
      if (axis >= 0 && has_blank_edge(text)) return false;
      if (axis >= 0 && axis < 3 &&
          !read_coordinate_at(readable, text, columns.decimal_comma, *values[axis], verbatim)) {
        return false;
      }
    }
    if (axis >= 0) *texts[axis] = std::string_view(start, static_cast<size_t>(stop - start));
    point.verbatim |= static_cast<unsigned>(verbatim && axis < 3) << (axis & 3);
    if (column + 1 == columns.needed) {
      if (columns.code_axis >= 0) point.code = *texts[columns.code_axis];
      if (columns.degrees && point.x > 180) return false;  // the slow way says how it is read
      // The rest of the line must hold no value where the layout counts the fields, and no
      // quote, which may open a field that spans lines: the fields' reading tells.
      return stop == end || (columns.fields == 0 && !holds_quote(stop, end));
    }
    if (stop == end) return false;
    start = stop + 1;
  }
}
