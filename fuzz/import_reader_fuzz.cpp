// Any bytes as an export for plottex-import, in a dry run: no crash; every message is printable
// text; a file that is taken reports its points; workers report what the loop reports; and the
// quick reading of each line gives what the reading of its fields gives.

#include <sys/mman.h>
#include <unistd.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "fuzz_support.h"
#include "import/degrees.h"
#include "import/fields.h"
#include "import/import_file.h"
#include "import/point_line.h"
#include "platform/sys.h"

namespace {

void check_printable(std::string_view text) {
  for (unsigned char c : text) {
    fuzz_check((c >= 0x20 && c != 0x7F) || c == '\n', "a message holds no control byte");
  }
}

// The two readings of one line agree, for a layout of the given delimiter and mark: a line the
// quick way takes is one the fields' reading takes alike, opens no quote (a record of one line)
// and holds no value beyond the fields the layout counts.
void check_line(std::string_view line, Layout& layout) {
  PointColumns columns = point_columns(layout, true);
  ImportPoint quick;
  if (!read_plain_point(line, columns, quick)) return;
  std::vector<Field> fields;
  Cut cut = split_fields(line, layout.delimiter, columns.needed, fields);
  fuzz_check(!cut.open_quote, "a quick line is a record of its own");
  fuzz_check(layout.fields == 0 || cut.filled <= layout.fields, "no value beyond the fields");
  ImportPoint slow;
  std::string reason;
  fuzz_check(read_point(fields, columns, slow, reason), "a quick point reads from its fields");
  fuzz_check(quick.x == slow.x && quick.y == slow.y && quick.z == slow.z, "the same values");
  fuzz_check(quick.verbatim == slow.verbatim && quick.code == slow.code, "the same texts");
}

void check_line(std::string_view line, char delimiter, bool decimal_comma) {
  Layout layout;
  layout.delimiter = delimiter;
  layout.decimal_comma = decimal_comma;
  layout.map.roles = {Role::point, Role::north, Role::east, Role::height, Role::code};
  locate_roles(layout.map);
  check_line(line, layout);
  // A headerless file of three numbers a line, split by its heights.
  layout.map = ColumnMap();
  layout.map.roles = {Role::east, Role::north, Role::height};
  locate_roles(layout.map);
  layout.map.code = layout.map.height;
  layout.fields = 3;
  check_line(line, layout);
  // Degrees: the quick way leaves a longitude over 180, and a hemisphere column, to the fields.
  layout.fields = 0;
  for (std::vector<Role> roles :
       {std::vector<Role>{Role::point, Role::latitude, Role::longitude, Role::height},
        std::vector<Role>{Role::latitude, Role::north_south, Role::longitude, Role::east_west},
        std::vector<Role>{Role::position, Role::height}}) {
    layout.map = ColumnMap();
    layout.map.roles = std::move(roles);
    locate_roles(layout.map);
    check_line(line, layout);
  }
  // An angle or a position that reads is a finite number.
  double value = 0, longitude = 0, latitude = 0;
  if (read_degrees(line, decimal_comma, Angle::latitude, 0, value).empty()) {
    fuzz_check(std::isfinite(value), "a finite angle");
  }
  if (read_position(line, decimal_comma, longitude, latitude).empty()) {
    fuzz_check(std::isfinite(longitude) && std::isfinite(latitude), "a finite position");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ExactCopy bytes(data, size);
  int fd = memfd_create("fuzz", MFD_CLOEXEC);
  fuzz_check(fd >= 0 && write_all(fd, bytes.data(), bytes.size()) == 0, "a memory file");
  ImportSettings settings;
  settings.dry_run = true;
  unsigned char choice = size > 0 ? data[0] : 0;
  const char* const columns[] = {"",        "",        "PNEZD", "ENZ",       "LATLON",
                                 "P,-,E,N", "XYZ",     "D,E,N", "",          "LAT,NS,LON,EW,Z",
                                 "P,POS,Z", "LONLATH", "",      "P,LAT,LON", "",
                                 "XY"};
  settings.columns = columns[(choice & 7) | ((choice & 64) >> 3)];
  settings.skip_bad = (choice & 8) != 0;
  settings.decimal_comma = (choice & 16) != 0;
  settings.split_by = (choice & 32) != 0 ? "code" : "";
  FileResult result = import_file("/proc/self/fd/" + std::to_string(fd), settings, nullptr);
  for (const std::string& error : result.errors) check_printable(error);
  for (const std::string& note : result.notes) check_printable(note);
  check_printable(result.report);
  fuzz_check((result.status == ImportStatus::written) == !result.report.empty(),
             "a file taken is reported, a file refused says why");
  // On workers, in chunks of a few lines, the same outcome as in the loop.
  const ImportTuning tuning{3, 1 + static_cast<size_t>(choice >> 6) * 97, 0};
  const ImportTuning* before = set_import_tuning(&tuning);
  FileResult workers = import_file("/proc/self/fd/" + std::to_string(fd), settings, nullptr);
  set_import_tuning(before);
  fuzz_check(workers.status == result.status && workers.errors == result.errors &&
                 workers.notes == result.notes && workers.report == result.report,
             "workers report what the loop reports");
  close(fd);

  std::string_view text = bytes.view();
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find('\n', start);
    std::string_view line = text.substr(start, end == std::string_view::npos ? end : end - start);
    ExactCopy exact(line);  // nothing after the line may be read
    for (char delimiter : {',', ';', '\t'}) {
      check_line(exact.view(), delimiter, false);
      check_line(exact.view(), delimiter, true);
    }
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return 0;
}
