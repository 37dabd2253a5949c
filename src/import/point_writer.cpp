#include "import/point_writer.h"

#include <cstring>
#include <string_view>

namespace {

// One coordinate of the point: its text copied when it can stand as it is.
char* write_number(const ImportPoint& point, int axis, char* out) {
  const double values[] = {point.x, point.y, point.z};
  const std::string_view texts[] = {point.x_text, point.y_text, point.z_text};
  std::string_view text = texts[axis];
  if ((point.verbatim >> axis & 1) != 0 && text.size() < k_max_coordinate_text) {
    std::memcpy(out, text.data(), text.size());
    return out + text.size();
  }
  return write_coordinate(values[axis], text, out);
}

}  // namespace

char* write_point(ImportPoint& point, char* out) {
  unsigned all = point.has_z ? 7 : 3;
  if ((point.verbatim & all) != all) make_values(point);
  char* end = write_number(point, 0, out);
  *end++ = ',';
  end = write_number(point, 1, end);
  if (point.has_z) {
    *end++ = ',';
    end = write_number(point, 2, end);
  }
  *end++ = '\n';
  return end;
}
