#include "import/layout.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "import/coordinate.h"
#include "import/degrees.h"
#include "import/fields.h"
#include "import/point_line.h"
#include "import/text.h"

namespace {

constexpr size_t k_all_fields = static_cast<size_t>(-1);
constexpr char k_candidates[] = {'\t', ';', ','};

char forced_delimiter(Delimiter delimiter) {
  switch (delimiter) {
    case Delimiter::comma:
      return ',';
    case Delimiter::semicolon:
      return ';';
    case Delimiter::tab:
      return '\t';
    case Delimiter::blanks:
      return k_blanks;
    case Delimiter::detect:
      break;
  }
  return '\0';
}

// True for a line whose commas are decimal marks between blanks ("500100,412 5600200,118"):
// cut at the commas it has a field of blank-separated parts, and cut at blanks it begins with
// two numbers or more that have a decimal comma, one of them between digits.
bool commas_mark_decimals(std::string_view line) {
  std::vector<Field> fields;
  split_fields(line, ',', k_all_fields, fields);
  if (std::none_of(fields.begin(), fields.end(), [](const Field& field) {
        return field.text.find_first_of(" \t") != std::string_view::npos;
      })) {
    return false;
  }
  split_fields(line, k_blanks, k_all_fields, fields);
  size_t numbers = 0;
  bool inner_comma = false;
  for (const Field& field : fields) {
    double value = 0;
    if (!read_coordinate(field.text, true, value)) break;
    ++numbers;
    size_t comma = field.text.find(',');
    inner_comma = inner_comma || (comma != std::string_view::npos && comma + 1 < field.text.size());
  }
  return numbers >= 2 && inner_comma;
}

// The share of records that the delimiter cuts into fields, and of those the share whose count
// of fields is the most common one, the records cut as the data will be. Commas that are the
// decimal marks of a file separated by blanks are none.
char find_delimiter(const std::vector<SampleLine>& lines) {
  size_t decimal_commas = 0;
  for (const SampleLine& line : lines) decimal_commas += commas_mark_decimals(line.text);
  char best = k_blanks;
  double best_consistency = 0;
  std::vector<Field> none;
  for (char candidate : k_candidates) {
    if (candidate == ',' && decimal_commas * 10 >= lines.size() * 9) continue;
    std::map<size_t, size_t> counts;
    size_t present = 0;
    size_t records = 0;
    for_each_record(lines, candidate, [&](const SampleLine&, std::string_view text) {
      Cut cut = split_fields(text, candidate, 0, none);
      size_t count = cut.fields;
      if (count > 1 && !cut.stray_text) ++present;
      ++counts[count];
      ++records;
    });
    if (present * 10 < records * 9) continue;
    size_t most = 0;
    for (const auto& entry : counts) most = std::max(most, entry.second);
    double consistency = static_cast<double>(most) / static_cast<double>(records);
    if (consistency > best_consistency) {
      best = candidate;
      best_consistency = consistency;
    }
  }
  return best;
}

// Counts the fields that read as numbers with a decimal comma (and hold one) and those that
// read with a decimal point (and hold one).
bool numbers_carry_commas(const std::vector<SampleLine>& lines, char delimiter) {
  size_t comma = 0;
  size_t point = 0;
  std::vector<Field> fields;
  for_each_record(lines, delimiter, [&](const SampleLine&, std::string_view text) {
    split_fields(text, delimiter, k_all_fields, fields);
    for (const Field& field : fields) {
      double value = 0;
      if (field.text.find(',') != std::string_view::npos &&
          read_coordinate(field.text, true, value)) {
        ++comma;
      }
      if (field.text.find('.') != std::string_view::npos &&
          read_coordinate(field.text, false, value)) {
        ++point;
      }
    }
  });
  return comma > point;
}

bool is_number(const Field& field, bool decimal_comma) {
  double value = 0;
  return read_coordinate(field.text, decimal_comma, value);
}

// The header's roles from its names; unknown names are ignored columns. A "Hemisphere" column
// holds the letters of the latitude or longitude before it.
std::vector<Role> roles_of_header(const std::vector<Field>& fields, bool latin1) {
  std::vector<Role> roles;
  roles.reserve(fields.size());
  for (const Field& field : fields) {
    Role role = role_of_header_name(field.text, latin1);
    if (role == Role::ignored && folded_name(field.text, latin1) == "hemisphere" &&
        !roles.empty()) {
      if (roles.back() == Role::latitude) role = Role::north_south;
      if (roles.back() == Role::longitude) role = Role::east_west;
    }
    roles.push_back(role);
  }
  return roles;
}

// The digits after the decimal mark of a number's text.
size_t decimals_of(std::string_view text, char mark) {
  size_t at = text.find(mark);
  if (at == std::string_view::npos) return 0;
  size_t digits = 0;
  while (++at < text.size() && text[at] >= '0' && text[at] <= '9') ++digits;
  return digits;
}

// Whether the first two columns of every line of numbers fit longitude, latitude (lon_lat) and
// latitude, longitude (lat_lon), each number with five decimals or more: finer than 0.01 mm
// as metres, but about a metre as degrees. False when they do not look like degrees.
bool look_like_degrees(const std::vector<SampleLine>& sample, const Layout& layout, bool& lon_lat,
                       bool& lat_lon) {
  const char mark = layout.decimal_comma ? ',' : '.';
  lon_lat = lat_lon = true;
  bool fine = true;
  std::vector<Field> fields;
  for_each_record(sample, layout.delimiter, [&](const SampleLine&, std::string_view text) {
    Cut cut = split_fields(text, layout.delimiter, k_all_fields, fields);
    double first = 0, second = 0;
    if (cut.filled < 2 || !read_coordinate(fields[0].text, layout.decimal_comma, first) ||
        !read_coordinate(fields[1].text, layout.decimal_comma, second)) {
      return;
    }
    fine = fine && decimals_of(fields[0].text, mark) >= 5 && decimals_of(fields[1].text, mark) >= 5;
    lon_lat = lon_lat && std::abs(first) <= 180 && std::abs(second) <= 90;
    lat_lon = lat_lon && std::abs(first) <= 90 && std::abs(second) <= 180;
  });
  return fine && (lon_lat || lat_lon);
}

// A --columns list for a header whose names do not settle the columns: the roles its names
// give (a role named twice only once), and for one missing east or north the one numeric
// column left whose name says nothing. Empty when that does not make a whole list.
std::string suggested_columns(std::vector<Role> roles, const std::vector<Field>& header,
                              const std::vector<Field>& data, const Layout& layout) {
  std::vector<bool> seen(k_role_count, false);
  for (Role& role : roles) {
    if (role != Role::ignored && role != Role::point && seen[static_cast<size_t>(role)]) {
      role = Role::ignored;
    }
    seen[static_cast<size_t>(role)] = true;
  }
  ColumnMap map;
  map.roles = roles;
  locate_roles(map);
  const bool grid = map.east >= 0 || map.north >= 0;
  if (grid && (map.east < 0) != (map.north < 0)) {
    std::vector<size_t> open;
    for (size_t i = 0; i < roles.size() && i < data.size(); ++i) {
      if (roles[i] == Role::ignored && is_number(data[i], layout.decimal_comma)) open.push_back(i);
    }
    if (open.size() == 1) roles[open[0]] = map.east < 0 ? Role::east : Role::north;
  }
  map = ColumnMap();
  map.roles = roles;
  if (!locate_roles(map).empty()) return {};
  while (!roles.empty() && roles.back() == Role::ignored) roles.pop_back();
  std::string list, named;
  for (size_t i = 0; i < roles.size(); ++i) {
    list += std::string(i ? "," : "") + role_letter(roles[i]);
    if (roles[i] == Role::ignored || i >= header.size()) continue;
    named += std::string(named.empty() ? "" : ", ") + "'" +
             shown_text(header[i].text, layout.latin1, 40) + "' " + role_word(roles[i]);
  }
  return list + ": " + named;
}

// True for a line whose first two fields read as latitude or longitude, in a form that is no
// plain number (47°22'15.2"N): a first line of data, not a header.
bool holds_degrees(const std::vector<Field>& fields, bool decimal_comma) {
  if (fields.size() < 2) return false;
  for (size_t i = 0; i < 2; ++i) {
    double value = 0;
    if (!read_degrees(fields[i].text, decimal_comma, Angle::latitude, 0, value).empty() &&
        !read_degrees(fields[i].text, decimal_comma, Angle::longitude, 0, value).empty()) {
      return false;
    }
  }
  return true;
}

// True for the letters of a 100 km square of the British grid ("TQ", "NT").
bool is_grid_square(std::string_view text) {
  constexpr std::string_view k_first = "HJNOST";
  return text.size() == 2 && k_first.find(text[0]) != std::string_view::npos && text[1] >= 'A' &&
         text[1] <= 'Z' && text[1] != 'I';
}

// The column left unread that holds grid-square letters on every data line, beside eastings
// and northings within one square (0 to 100 km): -1 when there is none.
int grid_square_column(const std::vector<SampleLine>& data, const Layout& layout) {
  const ColumnMap& map = layout.map;
  if (map.east < 0 || map.north < 0) return -1;
  std::vector<bool> squares(map.roles.size(), true);
  bool within = true;
  size_t lines = 0;
  std::vector<Field> fields;
  for_each_record(data, layout.delimiter, [&](const SampleLine&, std::string_view text) {
    split_fields(text, layout.delimiter, k_all_fields, fields);
    double east = -1, north = -1;
    auto value = [&](int column, double& number) {
      return static_cast<size_t>(column) < fields.size() &&
             read_coordinate(fields[static_cast<size_t>(column)].text, layout.decimal_comma,
                             number);
    };
    if (!value(map.east, east) || !value(map.north, north)) return;
    ++lines;
    within = within && east >= 0 && east < 100000 && north >= 0 && north < 100000;
    for (size_t i = 0; i < squares.size(); ++i) {
      squares[i] = squares[i] && i < fields.size() && is_grid_square(fields[i].text);
    }
  });
  if (lines == 0 || !within) return -1;
  for (size_t i = 0; i < squares.size(); ++i) {
    if (squares[i] && map.roles[i] == Role::ignored) return static_cast<int>(i);
  }
  return -1;
}

std::string shown_line(const SampleLine& line, bool latin1) {
  return "line " + std::to_string(line.number) + ": '" + shown_text(line.text, latin1) + "'";
}

}  // namespace

bool is_empty_line(std::string_view line) {
  return line.find_first_not_of(" \t") == std::string_view::npos;
}

bool is_comment_line(std::string_view line) {
  size_t first = line.find_first_not_of(" \t");
  if (first == std::string_view::npos) return false;
  return line[first] == '#' || line.substr(first, 2) == "//";
}

const char* delimiter_name(char delimiter) {
  switch (delimiter) {
    case ',':
      return "comma";
    case ';':
      return "semicolon";
    case '\t':
      return "tab";
    default:
      return "blanks";
  }
}

std::string how_lines_are_cut(const Layout& layout, bool quotes) {
  std::string text = layout.delimiter == k_blanks
                         ? "fields cut at runs of blanks"
                         : std::string("fields cut at each ") + delimiter_name(layout.delimiter);
  text += layout.delimiter_given ? " (-d)" : " as the first lines have them (-d names another)";
  if (quotes) text += ", a quote opening a field only where the field begins";
  return text;
}

std::string find_layout(const std::vector<SampleLine>& sample, bool sample_latin1,
                        const ImportSettings& settings, Layout& layout) {
  layout = Layout();
  layout.latin1 = sample_latin1;
  // A header may hold fewer (or other) delimiters than the data: the lines after it decide.
  std::vector<SampleLine> data(sample.size() > 1 ? sample.begin() + 1 : sample.begin(),
                               sample.end());
  char forced = forced_delimiter(settings.delimiter);
  layout.delimiter = forced ? forced : find_delimiter(data);
  layout.delimiter_given = forced != '\0';
  layout.decimal_comma = settings.decimal_comma ||
                         (layout.delimiter != ',' && numbers_carry_commas(data, layout.delimiter));
  // The first record: the header, or the first data line.
  SampleLine head = sample[0];
  bool first_record = true;
  for_each_record(sample, layout.delimiter, [&](const SampleLine& line, std::string_view text) {
    if (first_record) head = {line.number, std::string(text)};
    first_record = false;
  });
  std::vector<Field> first;
  split_fields(head.text, layout.delimiter, k_all_fields, first);
  bool quotes = head.text.find('"') != std::string::npos;

  std::vector<Role> given;
  if (!settings.columns.empty()) {
    std::string error;
    if (!parse_columns(settings.columns, given, error)) return error;
  }
  auto all_numbers = [&](const std::vector<Field>& fields) {
    return std::all_of(fields.begin(), fields.end(),
                       [&](const Field& field) { return is_number(field, layout.decimal_comma); });
  };
  bool header = std::none_of(first.begin(), first.end(), [&](const Field& field) {
    return is_number(field, layout.decimal_comma);
  });
  if (!given.empty()) {
    // Given roles: the first line is a header when none of its coordinate columns is a number,
    // and it is no point in any form the columns read (47°22'15.2"N, 98.470 m).
    layout.map.roles = given;
    std::string error = locate_roles(layout.map);
    if (!error.empty()) return "bad columns '" + settings.columns + "': " + error;
    header = true;
    for (size_t i = 0; i < first.size() && i < given.size(); ++i) {
      if (given[i] != Role::code && given[i] != Role::point && given[i] != Role::ignored &&
          is_number(first[i], layout.decimal_comma)) {
        header = false;
      }
    }
    ImportPoint point;
    std::string reason;
    if (header && read_point(first, point_columns(layout, false), point, reason)) header = false;
    layout.why = "--columns " + settings.columns;
  } else if (header) {
    layout.map.roles = roles_of_header(first, layout.latin1);
    std::string error = locate_roles(layout.map);
    if (!error.empty() && holds_degrees(first, layout.decimal_comma)) {
      return "no header, and the first line holds degrees in a form of their own, " +
             shown_line(head, layout.latin1) +
             ": name the columns, such as --columns LATLON (or LONLAT, LATLONH, ...) with --to "
             "utm; " +
             how_lines_are_cut(layout, quotes);
    }
    if (!error.empty()) {
      std::vector<Field> data_fields;
      if (sample.size() > 1) {
        split_fields(sample[1].text, layout.delimiter, k_all_fields, data_fields);
      }
      std::string suggestion = suggested_columns(layout.map.roles, first, data_fields, layout);
      return "the header does not say which column is what (" + error + "), " +
             shown_line(head, layout.latin1) + "; " + how_lines_are_cut(layout, quotes) +
             "; name the columns with --columns" +
             (suggestion.empty() ? "" : " (perhaps --columns " + suggestion + ")");
    }
    layout.why = "header names";
    if (layout.map.height < 0 && !data.empty()) {
      std::vector<Field> values;
      split_fields(data[0].text, layout.delimiter, k_all_fields, values);
      for (size_t i = 0; i < values.size() && i < layout.map.roles.size(); ++i) {
        if (layout.map.roles[i] != Role::ignored || !is_number(values[i], layout.decimal_comma)) {
          continue;
        }
        std::vector<Role> roles = layout.map.roles;
        roles[i] = Role::height;
        while (!roles.empty() && roles.back() == Role::ignored) roles.pop_back();
        for (Role role : roles) {
          layout.height_columns +=
              (layout.height_columns.empty() ? "" : ",") + std::string(role_letter(role));
        }
        layout.height_column = static_cast<int>(i);
        break;
      }
    }
    int square = grid_square_column(data, layout);
    if (square >= 0) {
      return "grid-square letters are not read: column " + std::to_string(square + 1) + " '" +
             shown_text(first[static_cast<size_t>(square)].text, layout.latin1, 40) +
             "' holds 100 km squares beside eastings and northings within them, first " +
             shown_line(data[0], layout.latin1) +
             "; give the full grid coordinates (the square's offset added) instead";
    }
  } else if ((first.size() == 2 || first.size() == 3) && all_numbers(first)) {
    // Every line of numbers has as many as the first: a line of two among lines of three
    // would lose its height, or a line of three among lines of two its height.
    const SampleLine* of_count[4] = {nullptr, nullptr, nullptr, nullptr};
    std::string kept[4];
    std::vector<Field> fields;
    for_each_record(sample, layout.delimiter, [&](const SampleLine& line, std::string_view text) {
      Cut cut = split_fields(text, layout.delimiter, k_all_fields, fields);
      if ((cut.filled == 2 || cut.filled == 3) && !of_count[cut.filled] &&
          std::all_of(fields.begin(), fields.begin() + static_cast<long>(cut.filled),
                      [&](const Field& field) { return is_number(field, layout.decimal_comma); })) {
        kept[cut.filled] = text;
        of_count[cut.filled] = &line;
      }
    });
    if (of_count[2] && of_count[3]) {
      return "no header, and lines of two numbers (" +
             shown_line({of_count[2]->number, kept[2]}, layout.latin1) + ") and of three (" +
             shown_line({of_count[3]->number, kept[3]}, layout.latin1) +
             "); choose --columns XY (x,y of every line) or --columns XYZ with --skip-bad (the "
             "lines of three numbers); " +
             how_lines_are_cut(layout, false);
    }
    bool lon_lat = false, lat_lon = false;
    if (look_like_degrees(sample, layout, lon_lat, lat_lon)) {
      const std::string h = first.size() == 3 ? "H" : "";
      std::string order = lon_lat && lat_lon ? "longitude, latitude or latitude, longitude: the "
                                               "values fit both, so say which"
                          : lon_lat          ? "longitude, latitude"
                                             : "latitude, longitude";
      std::string columns = lon_lat && lat_lon ? "--columns LONLAT" + h + " or LATLON" + h
                            : lon_lat          ? "--columns LONLAT" + h
                                               : "--columns LATLON" + h;
      return "no header, and these look like degrees (" + order + "), first " +
             shown_line(head, layout.latin1) + ": " + columns +
             " --to utm (or another system) projects them; --columns XY" +
             (first.size() == 3 ? "Z" : "") + " takes them as grid values";
    }
    layout.map.roles = {Role::east, Role::north};
    if (first.size() == 3) layout.map.roles.push_back(Role::height);
    locate_roles(layout.map);
    layout.fields = first.size();
    layout.why = first.size() == 3 ? "three numbers a line, no header: x,y,z"
                                   : "two numbers a line, no header: x,y";
  } else {
    return "no header, and " + std::to_string(first.size()) +
           " columns a line: which is east and which is north cannot be told; choose with "
           "--columns a preset (" +
           preset_names() + ") or roles per column such as P,N,E,Z,D; first " +
           shown_line(head, layout.latin1) + "; " + how_lines_are_cut(layout, quotes);
  }
  if (header) {
    layout.header_line = head.number;
    for (const Field& field : first) layout.header.push_back(to_utf8(field.text, layout.latin1));
  }
  return {};
}

void for_each_record(const std::vector<SampleLine>& lines, char delimiter,
                     const std::function<void(const SampleLine&, std::string_view)>& visit) {
  std::vector<Field> fields;
  RecordCutter cutter;
  for (size_t i = 0; i < lines.size();) {
    Record state = cutter.start(lines[i].text, delimiter, 0, fields);
    size_t next = i + 1;
    while (state == Record::open) {
      state = next < lines.size() ? cutter.add(lines[next++].text, fields) : cutter.end(fields);
    }
    if (state == Record::whole && next > i + 1) {
      visit(lines[i], cutter.text());
    } else {
      visit(lines[i], std::string_view(lines[i].text));
      next = i + 1;
    }
    i = next;
  }
}
