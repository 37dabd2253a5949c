#include "import/point_writer.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "import/point_line.h"

namespace {

Layout layout_of(std::vector<Role> roles, char delimiter) {
  Layout layout;
  layout.map.roles = std::move(roles);
  locate_roles(layout.map);
  layout.delimiter = delimiter;
  return layout;
}

// The line written for a point read from line, by the quick reading where it takes the line
// and else by its fields.
std::string written(std::string_view line, const PointColumns& columns) {
  ImportPoint point;
  if (!read_plain_point(line, columns, point)) {
    std::vector<Field> fields;
    split_fields(line, columns.delimiter, columns.needed, fields);
    std::string reason;
    EXPECT_TRUE(read_point(fields, columns, point, reason)) << line << ": " << reason;
  }
  char out[k_max_point_line];
  return std::string(out, write_point(point, out));
}

// The texts with a comma between each two.
std::string joined(std::initializer_list<std::string> texts) {
  std::string line;
  for (const std::string& text : texts) {
    if (!line.empty()) line += ',';
    line += text;
  }
  return line;
}

// Every length of number text around the sizes the copy moves at once, alone and side by side
// in the line, and numbers that are not written as they stand (a '+', a leading point, an
// exponent, a text too long to stand).
TEST(ImportPointWriter, NumbersAreWrittenAsGivenWhateverTheirLengths) {
  Layout xyz = layout_of({Role::east, Role::north, Role::height}, ',');
  PointColumns three = point_columns(xyz, false);
  Layout xy = layout_of({Role::east, Role::north}, ',');
  PointColumns two = point_columns(xy, false);
  std::vector<std::string> numbers = {"5", "-0.5", "1e3", "+2.25", ".75"};
  for (size_t length : {7, 8, 9, 15, 16, 17, 31, 32, 33, 38, 39, 40, 41}) {
    std::string digits(length, '1');
    numbers.push_back(digits);
    digits[length / 2] = '.';
    numbers.push_back(digits);
  }
  auto as_written = [](const std::string& text) {
    double value = 0;
    EXPECT_TRUE(read_coordinate(text, false, value)) << text;
    char out[k_max_coordinate_text];
    return std::string(out, write_coordinate(value, text, out));
  };
  for (const std::string& x : numbers) {
    for (const std::string& y : numbers) {
      const std::string z = numbers[(x.size() + y.size()) % numbers.size()];
      EXPECT_EQ(written(joined({x, y, z}), three),
                joined({as_written(x), as_written(y), as_written(z)}) + "\n");
      EXPECT_EQ(written(joined({x, y}), two), joined({as_written(x), as_written(y)}) + "\n");
    }
  }
}

// Columns whose texts do not follow one another in the line: each is written on its own.
TEST(ImportPointWriter, ColumnsApartOrQuotedAreWrittenOneByOne) {
  struct Case {
    std::vector<Role> roles;
    char delimiter;
    const char* line;
    const char* written;
  };
  const Case cases[] = {
      {{Role::north, Role::east, Role::height},
       ',',
       "7250.125,5012.25,101.5",
       "5012.25,7250.125,101.5\n"},
      {{Role::east, Role::point, Role::north}, ',', "5012.25,17,7250.125", "5012.25,7250.125\n"},
      {{Role::east, Role::north, Role::height},
       ',',
       "\"5012.25\",\"7250.125\",\"101.5\"",
       "5012.25,7250.125,101.5\n"},
      {{Role::east, Role::north, Role::height},
       ',',
       "5012.25 , 7250.125,101.5",
       "5012.25,7250.125,101.5\n"},
      {{Role::east, Role::north, Role::height},
       ';',
       "5012.25;7250.125;101.5",
       "5012.25,7250.125,101.5\n"},
      {{Role::east, Role::north, Role::height},
       '\t',
       "5012.25\t7250.125\t101.5",
       "5012.25,7250.125,101.5\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(written(c.line, point_columns(layout_of(c.roles, c.delimiter), false)), c.written)
        << c.line;
  }
}

}  // namespace
