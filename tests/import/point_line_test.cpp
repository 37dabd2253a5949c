/*
 * Checks that a line gives the same point by either of two readings: read_plain_point, which works
 * on the raw line and may decline it, and split_fields followed by read_point, which gives a
 * reason on failure. The tests describe the columns with layout_of and turn that layout into
 * PointColumns with point_columns for both readings. Tests that change the layout call
 * point_columns again before they read.
 */
#include "import/point_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/seeded_random.h"

namespace {

// The roles go into the map before locate_roles runs, since it works on the map as it finds it.
// Whatever is not set here keeps Layout's defaults until a test changes it.
Layout layout_of(std::vector<Role> roles, char delimiter, bool decimal_comma) {
  Layout layout;
  layout.map.roles = std::move(roles);
  locate_roles(layout.map);
  layout.delimiter = delimiter;
  layout.decimal_comma = decimal_comma;
  return layout;
}

// What the two ways make of a line: the quick way must give what the fields give, or step aside.
int expect_same_point(std::string_view line, const PointColumns& columns) {
  ImportPoint quick;
  bool read_quickly = read_plain_point(line, columns, quick);
  std::vector<Field> fields;
  split_fields(line, columns.delimiter, columns.needed, fields);
  ImportPoint slow;
  std::string reason;
  bool read = read_point(fields, columns, slow, reason);
  // A declined line ends here uncompared, whether or not its fields gave a point. The 0 or 1
  // returned lets a caller count the lines really compared.
  if (!read_quickly) return 0;
  EXPECT_TRUE(read) << line;
  EXPECT_EQ(quick.x, slow.x) << line;
  EXPECT_EQ(quick.y, slow.y) << line;
  EXPECT_EQ(quick.z, slow.z) << line;
  EXPECT_EQ(quick.x_text, slow.x_text) << line;
  EXPECT_EQ(quick.z_text, slow.z_text) << line;
  EXPECT_EQ(quick.verbatim, slow.verbatim) << line;
  EXPECT_EQ(quick.code, slow.code) << line;
  return 1;
}

// The reason names the first bad column from the left, counted from 1: in "1,x,y,z" columns 2 to 4
// are all bad, yet only 2 is named. A field the line ends before is missing ("1,2,3"); one without
// text between delimiters is empty ("1,2,,4").
TEST(ImportPointLine, BadColumnsAreNamedInTheLinesOrder) {
  Layout layout = layout_of({Role::point, Role::north, Role::east, Role::height}, ',', false);
  PointColumns columns = point_columns(layout, false);
  struct Case {
    const char* line;
    const char* reason;
  };
  const Case cases[] = {
      {"1,x,y,z", "column 2 (north) is not a number: 'x'"},
      {"1,2,,4", "column 3 (east) is empty"},
      {"1,2,3", "column 4 (height) is missing"},
      {"1,2,3,MH top", "column 4 (height) is not a number: 'MH top'"},
      {"1,2,3,nan", "column 4 (height) is not a number: 'nan'"},
      {"1,2,3,12.5 ft",
       "column 4 (height) is in ft, which is converted only into the unit of a known system "
       "(--from, --to): '12.5 ft'"},
      {"1,2,3,12.5 US ft",
       "column 4 (height) is in US ft, which is converted only into the unit of a known system "
       "(--from, --to): '12.5 US ft'"},
      {"1,2,3,m", "column 4 (height) is not a number: 'm'"},
  };
  for (const Case& c : cases) {
    ImportPoint point;
    EXPECT_FALSE(read_plain_point(c.line, columns, point)) << c.line;
    std::vector<Field> fields;
    split_fields(c.line, ',', columns.needed, fields);
    std::string reason;
    EXPECT_FALSE(read_point(fields, columns, point, reason));
    EXPECT_EQ(reason, c.reason);
  }
}

// The fields of line read by read_point: the reason, empty when it gives point.
std::string read_fields(std::string_view line, const PointColumns& columns, ImportPoint& point) {
  std::vector<Field> fields;
  split_fields(line, columns.delimiter, columns.needed, fields);
  std::string reason;
  read_point(fields, columns, point, reason);
  return reason;
}

// The quick way declines a number with a unit, and read_point takes the unit off. A height is
// converted only where its unit differs from the system's, and then has no text, as the file's
// digits no longer state its value.
TEST(ImportPointLine, ValuesWithTheUnitMetre) {
  Layout layout = layout_of({Role::east, Role::north, Role::height}, ',', false);
  PointColumns columns = point_columns(layout, false);
  ImportPoint point;
  EXPECT_FALSE(read_plain_point("1.5 m,2.5m,98.470 m", columns, point));
  ASSERT_EQ(read_fields("1.5 m,2.5m,98.470 m", columns, point), "");
  EXPECT_EQ(point.x, 1.5);
  EXPECT_EQ(point.z, 98.47);
  EXPECT_EQ(point.z_text, "98.470");  // written as given, without its unit
  EXPECT_EQ(point.verbatim, 7U);
  EXPECT_EQ(point.notes, k_note_unit);

  // Into the unit of a known system: metres as they are, feet converted.
  layout.length_unit = "metre";
  // Metres in one unit of the system: 1000 ft become 1000 * 0.3048 / 1 = 304.8.
  layout.length_unit_metres = 1;
  columns = point_columns(layout, false);
  ASSERT_EQ(read_fields("1.5,2.5,1000 ft", columns, point), "");
  EXPECT_DOUBLE_EQ(point.z, 304.8);
  EXPECT_EQ(point.z_text, "");  // computed
  ASSERT_EQ(read_fields("1.5,2.5,98.470 m", columns, point), "");
  EXPECT_EQ(point.z_text, "98.470");
  layout.length_unit = "US survey foot";
  // 1200 m divided by this factor give 3937 feet, while 12.5 US ft are in the system's unit
  // already and stay 12.5.
  layout.length_unit_metres = 1200.0 / 3937;
  columns = point_columns(layout, false);
  ASSERT_EQ(read_fields("1.5,2.5,1200 m", columns, point), "");
  EXPECT_DOUBLE_EQ(point.z, 3937);
  ASSERT_EQ(read_fields("1.5,2.5,12.5 US ft", columns, point), "");
  EXPECT_DOUBLE_EQ(point.z, 12.5);
}

// The longitude goes to x and the latitude to y, though the latitude comes first in the line. S
// and W make the values negative. A letter in the field that contradicts its hemisphere column is
// an error; neither one wins.
TEST(ImportPointLine, DegreesWithTheirHemispheres) {
  // LATITUDE,N/S,LONGITUDE,E/W,HEIGHT
  Layout layout =
      layout_of({Role::latitude, Role::north_south, Role::longitude, Role::east_west, Role::height},
                ',', false);
  PointColumns columns = point_columns(layout, false);
  ImportPoint point;
  EXPECT_FALSE(read_plain_point("47.5,S,8.25,W,100", columns, point));
  ASSERT_EQ(read_fields("47.5,S,8.25,W,100", columns, point), "");
  EXPECT_EQ(point.x, -8.25);
  EXPECT_EQ(point.y, -47.5);
  EXPECT_EQ(point.z, 100);
  EXPECT_EQ(read_fields("47.5,E,8.25,W,100", columns, point), "column 2 (N/S) is not N or S: 'E'");
  EXPECT_EQ(read_fields("47.5,,8.25,W,100", columns, point), "column 2 (N/S) is empty");
  EXPECT_EQ(read_fields("47.5,N,8.25E,W,100", columns, point),
            "column 3 (longitude) has 'E', but its hemisphere column 'W': '8.25E'");

  // A longitude over 180 is west of Greenwich; the quick way leaves it to the fields.
  layout = layout_of({Role::latitude, Role::longitude}, ',', false);
  columns = point_columns(layout, false);
  // 180 itself is still in range and gets no note; 350.5 becomes 350.5 - 360 = -9.5.
  EXPECT_TRUE(read_plain_point("47.5,180", columns, point));
  EXPECT_EQ(point.notes, 0U);
  EXPECT_FALSE(read_plain_point("47.5,350.5", columns, point));
  ASSERT_EQ(read_fields("47.5,350.5", columns, point), "");
  EXPECT_EQ(point.x, -9.5);
  EXPECT_EQ(point.x_text, "");  // computed: not the file's text
  EXPECT_EQ(point.notes, k_note_longitude_over_180);
  EXPECT_EQ(read_fields("47 60 0 N,8", columns, point),
            "column 1 (latitude) has minutes of 60 or more: '47 60 0 N'");

  // One position in one field, and a height.
  layout = layout_of({Role::point, Role::position, Role::height}, '\t', false);
  columns = point_columns(layout, false);
  ASSERT_EQ(read_fields("7\tN50 29.556 E12 06.326\t98.5", columns, point), "");
  // Degrees and decimal minutes: 29.556 minutes are 29.556 / 60 of a degree, so the latitude is
  // about 50.4926.
  EXPECT_DOUBLE_EQ(point.y, 50 + 29.556 / 60);
  EXPECT_DOUBLE_EQ(point.x, 12 + 6.326 / 60);
  EXPECT_EQ(point.z, 98.5);
  ASSERT_EQ(read_fields("7\t47.5N 350.5E\t1", columns, point), "");
  EXPECT_EQ(point.x, -9.5);
  EXPECT_EQ(point.notes, k_note_longitude_over_180);
  EXPECT_EQ(read_fields("7\tN50 29.556\t98.5", columns, point),
            "column 2 (position) is not a position (a latitude and a longitude): 'N50 29.556'");
}

// One field must give both the number 101.25 and the code's text. The space before the second
// line's height makes the quick way step aside, so expect_same_point returns 0 there.
TEST(ImportPointLine, ACodeColumnThatIsACoordinateKeepsItsValue) {
  Layout layout = layout_of({Role::east, Role::north, Role::height}, ',', false);
  layout.map.code = layout.map.height;  // --split-by Elevation
  PointColumns columns = point_columns(layout, true);
  for (std::string_view line : {"500100.125,5600200.5,101.25", "500100.125,5600200.5, 101.25"}) {
    ImportPoint point;
    std::vector<Field> fields;
    split_fields(line, ',', columns.needed, fields);
    std::string reason;
    ASSERT_TRUE(read_point(fields, columns, point, reason)) << line;
    EXPECT_EQ(point.z, 101.25);
    EXPECT_EQ(point.code, "101.25");
    EXPECT_EQ(expect_same_point(line, columns), line.find(' ') == std::string_view::npos ? 1 : 0)
        << line;
  }
}

// Having read its coordinates, the quick way must still heed what follows them. A third field MH
// passes while the layout's field count is at its default; with a count of 2, a third value makes
// it decline.
TEST(ImportPointLine, TheQuickWayLeavesWhatTheRestOfTheLineMayChange) {
  Layout layout = layout_of({Role::east, Role::north}, ',', false);
  ImportPoint point;
  // A quote after the columns may open a field that spans lines.
  EXPECT_TRUE(read_plain_point("1.5,2.5,MH", point_columns(layout, false), point));
  EXPECT_FALSE(read_plain_point("1.5,2.5,\"MH", point_columns(layout, false), point));
  // A value beyond the fields that the layout counts.
  layout.fields = 2;
  EXPECT_TRUE(read_plain_point("1.5,2.5", point_columns(layout, false), point));
  EXPECT_FALSE(read_plain_point("1.5,2.5,3.5", point_columns(layout, false), point));
}

TEST(ImportPointLine, TheQuickWayReadsAsTheFieldsRead) {
  Layout layout =
      layout_of({Role::point, Role::north, Role::east, Role::height, Role::code}, ';', true);
  PointColumns comma = point_columns(layout, true);
  layout.decimal_comma = false;
  PointColumns point = point_columns(layout, true);
  const char* const pieces[] = {"12",        "-3.5",     "+7",       "0.125",    ".5",
                                "5.",        "1e3",      " 4 ",      "\"q\"",    "",
                                "MH",        "12345678", "1,5",      "-0,25",    "99999999",
                                "123.45678", "1.2.3",    "7250.125", "6\" STEEL"};
  SeededRandom random{3};
  int quick = 0;
  for (int i = 0; i < 20000; ++i) {
    std::string line;
    // One to six fields for a layout of five, so lines come both too short and with a field to
    // spare.
    int count = 1 + static_cast<int>(random.below(6));
    for (int f = 0; f < count; ++f) {
      line += (f ? ";" : "") + std::string(pieces[random.below(std::size(pieces))]);
    }
    quick += expect_same_point(line, comma) + expect_same_point(line, point);
  }
  // expect_same_point passes without comparing when the quick way declines, so without this floor
  // a quick way that declined every line would go unnoticed.
  EXPECT_GT(quick, 200);  // the quick way was taken
}

}  // namespace
