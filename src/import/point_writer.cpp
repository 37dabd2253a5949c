#include "import/point_writer.h"

#include <cstring>
#include <string_view>

namespace {

// Copies count bytes (at most k_max_point_line) with a few fixed-size moves that may overlap,
// inline: a library call for every number of every line costs more than the copy itself.
inline char* copy_text(const char* from, size_t count, char* out) {
  if (count >= 8 && count <= 16) {
    std::memcpy(out, from, 8);
    std::memcpy(out + count - 8, from + count - 8, 8);
  } else if (count > 16 && count <= 32) {
    std::memcpy(out, from, 16);
    std::memcpy(out + count - 16, from + count - 16, 16);
  } else if (count > 32 && count <= 64) {
    std::memcpy(out, from, 32);
    std::memcpy(out + count - 32, from + count - 32, 32);
  } else {
    std::memcpy(out, from, count);
  }
  return out + count;
}

// One coordinate of the point: its text copied when it can stand as it is.
char* write_number(bool verbatim, double value, std::string_view text, char* out) {
  if (verbatim && text.size() < k_max_coordinate_text) {
    return copy_text(text.data(), text.size(), out);
  }
  return write_coordinate(value, text, out);
}

// True when the texts follow one another in the line, a comma between each two, so that the
// line's bytes from the first to the last are what is written.
bool adjacent(std::string_view first, std::string_view second) {
  return first.data() + first.size() + 1 == second.data() && first.data()[first.size()] == ',';
}

}  // namespace

char* write_point(ImportPoint& point, char* out) {
  unsigned all = point.has_z ? 7 : 3;
  if ((point.verbatim & all) == all && point.x_text.size() < k_max_coordinate_text &&
      point.y_text.size() < k_max_coordinate_text && adjacent(point.x_text, point.y_text) &&
      (!point.has_z ||
       (point.z_text.size() < k_max_coordinate_text && adjacent(point.y_text, point.z_text)))) {
    std::string_view last = point.has_z ? point.z_text : point.y_text;
    char* end =
        copy_text(point.x_text.data(),
                  static_cast<size_t>(last.data() + last.size() - point.x_text.data()), out);
    *end++ = '\n';
    return end;
  }
  char* end = write_number(point.verbatim & 1, point.x, point.x_text, out);
  *end++ = ',';
  end = write_number(point.verbatim >> 1 & 1, point.y, point.y_text, end);
  if (point.has_z) {
    *end++ = ',';
    end = write_number(point.verbatim >> 2 & 1, point.z, point.z_text, end);
  }
  *end++ = '\n';
  return end;
}
