/*
 * Derives what an import needs from a file's name, settings, layout and sample lines: an output
 * name, the column to split by, the widest record, the unit of length and the extent of the
 * points. The functions keep no state between calls; find_length_unit alone writes to the layout.
 */
#include "import/file_setup.h"

#include <algorithm>
#include <charconv>

#include "import/fields.h"
#include "import/point_line.h"
#include "import/projection.h"
#include "import/text.h"
#include "platform/program_folder.h"

std::string default_output_name(const std::string& input) {
  size_t slash = input.find_last_of("/\\");
  std::string base = slash == std::string::npos ? input : input.substr(slash + 1);
  size_t dot = base.rfind('.');
  // A leading dot starts no extension: 'a/p-1.csv' becomes p_1.xyz, but '.csv' becomes .csv.xyz.
  if (dot != std::string::npos && dot > 0) base.resize(dot);
  for (char& c : base) {
    if (c == '-') c = '_';
  }
  return (base.empty() ? "points" : base) + ".xyz";
}

int split_column(const std::string& wanted, const Layout& layout) {
  // An empty text lands here too and fails in from_chars, as does a number too large for int; both
  // give -1, like 0. '3' gives 2.
  if (wanted.find_first_not_of("0123456789") == std::string::npos) {
    int number = 0;
    auto [stop, error] = std::from_chars(wanted.data(), wanted.data() + wanted.size(), number);
    return error == std::errc() && number >= 1 ? number - 1 : -1;
  }
  std::string folded = folded_name(wanted, false);
  // A header name wins over the words for the code column below; of equal names the first is
  // taken.
  for (size_t i = 0; i < layout.header.size(); ++i) {
    if (folded_name(layout.header[i], false) == folded) return static_cast<int>(i);
  }
  if (folded == "d" || folded == "code" || role_of_name(folded) == Role::code) {
    return layout.map.code;
  }
  return -1;
}

size_t sample_columns(const std::vector<SampleLine>& sample, const Layout& layout) {
  size_t most = 0;
  std::vector<Field> fields;
  for_each_record(sample, layout.delimiter, [&](const SampleLine&, std::string_view text) {
    // A limit of 0 stores no field, yet all of them are counted.
    most = std::max(most, split_fields(text, layout.delimiter, 0, fields).fields);
  });
  return most;
}

void find_length_unit(const ImportSettings& settings, Layout& layout) {
  layout.length_unit.clear();
  layout.length_unit_metres = 0;
  if (settings.to.empty()) return;
  CrsDescription system;
  if (settings.from.empty() ? layout.map.latitude >= 0
                            : describe_crs(settings.from, bundled_data_folder(), system).empty() &&
                                  (system.angular || system.unit_factor > 0)) {
    // Angles carry no unit of length, so latitudes and angular systems get metres. system is read
    // only when from is set, as nothing fills it otherwise.
    const bool metres = settings.from.empty() || system.angular;
    layout.length_unit = metres ? "metre" : system.unit;
    layout.length_unit_metres = metres ? 1 : system.unit_factor;
  }
}

PointExtent sample_extent(const std::vector<SampleLine>& sample, const Layout& layout,
                          std::string& first_fault) {
  const PointColumns columns = point_columns(layout, false);
  PointExtent extent;
  std::vector<Field> fields;
  ImportPoint point;
  std::string reason;
  first_fault.clear();
  for_each_record(sample, layout.delimiter, [&](const SampleLine& line, std::string_view text) {
    if (line.number == layout.header_line ||
        split_fields(text, layout.delimiter, columns.needed, fields).open_quote) {
      return;
    }
    if (!read_point(fields, columns, point, reason)) {
      // A record that cannot be read is left out of the extent and the rest go on; only the first
      // one is reported.
      if (first_fault.empty()) {
        first_fault = "line " + std::to_string(line.number) + ": " + reason + ": '" +
                      shown_text(text, layout.latin1) + "'";
      }
      return;
    }
    extent.add(point.x, point.y, point.z);
  });
  return extent;
}
