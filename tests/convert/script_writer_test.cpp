#include "convert/script_writer.h"

#include <gtest/gtest.h>

#include <string>

#include "convert/point_reader.h"

namespace {

std::string record_of(const RecordForm& form, double x, double y, double z) {
  std::string out(record_room(form), '\0');
  out.resize(static_cast<size_t>(format_record(out.data(), form, x, y, z) - out.data()));
  return out;
}

TEST(FormatRecord, EveryForm) {
  const struct {
    OutputMode mode;
    bool three_d;
    const char* expected;
  } cases[] = {
      {'P', false, "1.500,-2.000\r\n"},
      {'P', true, "1.500,-2.000,0.001\r\n"},
      {'N', false, "POINT\r\n1.500,-2.000\r\n"},
      {'B', true, "INSERT\r\nC:\\BLK\\TREE\r\n1.500,-2.000,0.001\r\n1\r\n1\r\n0\r\n"},
  };
  for (const auto& c : cases) {
    RecordForm form{c.mode, c.three_d, "C:\\BLK\\TREE"};
    EXPECT_EQ(record_of(form, 1.5, -2, 0.0005001), c.expected) << c.mode << c.three_d;
  }
}

// Unscaled points of the short form go from text to text: in every form the same bytes as
// through their double values, rounding ties and signs included.
TEST(FormatShortRecord, SameBytesAsThroughDoubles) {
  const char* pieces[] = {"        1.5,-2,3\n", "        0.0005 -0.0005 0.0015\n",
                          "       -0 +0.0004999 7.25\n", "  1234567.1234567 9999999.9995 1\n",
                          "        2.675 1.0005 -1e0\n"};
  const RecordForm forms[] = {
      {'P', true, ""}, {'N', true, ""}, {'B', true, "BLK"}, {'P', false, ""}, {'B', false, "A\\B"}};
  int short_points = 0;
  for (const char* piece : pieces) {
    for (const RecordForm& form : forms) {
      ShortDecimal sx{}, sy{}, sz{};
      double x = 0, y = 0, z = 0;
      ASSERT_EQ(read_point(piece, form.three_d, x, y, z), LineStatus::point) << piece;
      if (!read_short_point(piece, form.three_d, sx, sy, sz)) continue;
      ++short_points;
      std::string out(record_room(form), '\0');
      out.resize(
          static_cast<size_t>(format_short_record(out.data(), form, sx, sy, sz) - out.data()));
      EXPECT_EQ(out, record_of(form, x, y, z)) << piece << form.mode;
    }
  }
  EXPECT_EQ(short_points, 22);  // all but the 3-D forms of the line with an exponent
}

}  // namespace
