#include "import/point_line.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "convert/short_decimal.h"
#include "import/coordinate.h"
#include "import/text.h"

namespace {

std::string why_not(const std::vector<Field>& fields, const PointColumns::Step& step, bool latin1) {
  std::string reason =
      "column " + std::to_string(step.column + 1) + " (" + role_word(step.role) + ")";
  if (static_cast<size_t>(step.column) >= fields.size()) return reason + " is missing";
  std::string_view text = fields[static_cast<size_t>(step.column)].text;
  if (text.empty()) return reason + " is empty";
  return reason + " is not a number: '" + shown_text(text, latin1, 40) + "'";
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
  for (const PointColumns::Step& step : all) {
    if (step.column >= 0) columns.steps[columns.count++] = step;
  }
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
  columns.needed = std::max(map.needed, static_cast<size_t>(columns.code + 1));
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
  for (int i = 0; i < columns.count; ++i) {
    const PointColumns::Step& step = columns.steps[i];
    size_t column = static_cast<size_t>(step.column);
    bool verbatim = false;
    if (column >= fields.size() || !read_coordinate(fields[column].text, columns.decimal_comma,
                                                    *values[step.axis], verbatim)) {
      reason = why_not(fields, step, columns.latin1);
      return false;
    }
    *texts[step.axis] = fields[column].text;
    point.verbatim |= static_cast<unsigned>(verbatim) << step.axis;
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
  if (columns.delimiter == k_blanks || columns.needed > PointColumns::k_quick_columns) {
    return false;
  }
  double* values[] = {&point.x, &point.y, &point.z};
  std::string_view* texts[] = {&point.x_text, &point.y_text, &point.z_text, &point.code};
  point.verbatim = 0;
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
      // The rest of the line must hold no value where the layout counts the fields, and no
      // quote, which may open a field that spans lines: the fields' reading tells.
      return stop == end || (columns.fields == 0 && !holds_quote(stop, end));
    }
    if (stop == end) return false;
    start = stop + 1;
  }
}
