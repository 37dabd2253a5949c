/*
 * Feeds find_layout a few sample lines and checks the delimiter, the decimal comma, the header
 * line and the role of each column. An empty returned text means that a layout was found;
 * otherwise the text is the refusal, compared word for word. sample_of builds the input, and
 * letters turns the roles into a text that is easy to compare. The last test covers the checks for
 * comment lines and empty lines.
 */
#include "import/layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "import/fields.h"

namespace {

std::vector<SampleLine> sample_of(const std::vector<std::string>& lines) {
  std::vector<SampleLine> sample;
  sample.reserve(lines.size());
  for (const std::string& line : lines) {
    // Lines are numbered from 1: size() is taken before the new entry is added, so the first line
    // gets 0 + 1.
    sample.push_back({static_cast<long long>(sample.size() + 1), line});
  }
  return sample;
}

// The roles of a layout as letters, "E,N,Z".
std::string letters(const Layout& layout) {
  std::string text;
  // An unused column shows as -, so the position of each role stays visible.
  for (Role role : layout.map.roles)
    text += (text.empty() ? "" : ",") + std::string(role_letter(role));
  return text;
}

TEST(ImportLayout, FoundFromTheFirstLines) {
  struct Case {
    std::vector<std::string> lines;
    std::string columns;
    char delimiter;
    bool decimal_comma;
    bool header;
    std::string roles;
  };
  // Without a header, two columns are taken as E,N and three as E,N,Z; five need the columns
  // setting, as the next test shows. In 500100,412;5600200,118;101,5 the semicolons give three
  // numbers with decimal commas, whereas the commas would give 500100, 412;5600200, 118;101 and 5,
  // two of them no numbers.
  const Case cases[] = {
      {{"Point,Northing,Easting,Elevation,Description", "1,7250.1,5012.2,101.5,MH top"},
       "",
       ',',
       false,
       true,
       "P,N,E,Z,D"},
      {{"X,Y,Z", "500100.1,5600200.2,101.5"}, "", ',', false, true, "E,N,Z"},
      {{"P,N,E,Z,D", "1,7250.1,5012.2,101.5,MH"}, "", ',', false, true, "P,N,E,Z,D"},
      {{"500100,412;5600200,118;101,5", "500101,5;5600201,25;99,75"},
       "",
       ';',
       true,
       false,
       "E,N,Z"},
      {{"lon\tlat\tz", "-71.06\t42.36\t-3.5"}, "", '\t', false, true, "LON,LAT,Z"},
      {{"1 7250.1 5012.2 101.5 manhole top", "2 7262.4 5030.0 101.9 tree"},
       "PNEZD",
       k_blanks,
       false,
       false,
       "P,N,E,Z,D"},
      {{"Rechtswert;Hochwert;H\xC3\xB6he [m]", "3500100,5;5600200,25;405,1"},
       "",
       ';',
       true,
       true,
       "E,N,Z"},
      {{"\"id\",\"E\",\"N\",\"Z\",\"note\"", "\"1\",\"10.5\",\"20.5\",\"1\",\"a, b; c\""},
       "",
       ',',
       false,
       true,
       "P,E,N,Z,D"},
      {{"10.5 20.5", "11 21"}, "", k_blanks, false, false, "E,N"},
      // A header that --columns overrides is still a header.
      {{"a,b,c,d", "1,2,3,4"}, "-,E,N,Z", ',', false, true, "-,E,N,Z"},
      // The comma inside a quoted field is no delimiter; the header has fewer fields.
      {{"X Y Z Intensity", "1.5 2.5 3.5 10 2 1 0 0", "1.6 2.6 3.6 11 1 1 0 0"},
       "",
       k_blanks,
       false,
       true,
       "E,N,Z,-"},
      // Decimal commas between blanks are no delimiter, with a header or a point number too;
      // commas with blanks after them are.
      {{"500100,412 5600200,118 401,2", "500101,5 5600201,25 13,5"},
       "",
       k_blanks,
       true,
       false,
       "E,N,Z"},
      {{"Ost Nord H\xC3\xB6he", "3500100,5  5600200,25 405,1", "3500101,5 5600201,25 405"},
       "",
       k_blanks,
       true,
       true,
       "E,N,Z"},
      {{"1 500100,412 5600200,118 401,2 MH top", "2 500101,5 5600201,25 13,5 TREE"},
       "PNEZD",
       k_blanks,
       true,
       false,
       "P,N,E,Z,D"},
      {{"1, 2, 3", "4.5, 5.5, 6.5"}, "", ',', false, false, "E,N,Z"},
  };
  for (const Case& c : cases) {
    ImportSettings settings;
    settings.columns = c.columns;
    Layout layout;
    std::string refusal = find_layout(sample_of(c.lines), false, settings, layout);
    // A refusal ends the test here, since the checks below need a layout that was found.
    ASSERT_EQ(refusal, "") << c.lines[0];
    EXPECT_EQ(layout.delimiter, c.delimiter) << c.lines[0];
    EXPECT_EQ(layout.decimal_comma, c.decimal_comma) << c.lines[0];
    // header_line counts from 1 and is 0 without a header; each header in the table is on the
    // first line.
    EXPECT_EQ(layout.header_line, c.header ? 1 : 0) << c.lines[0];
    EXPECT_EQ(letters(layout), c.roles) << c.lines[0];
  }
}

TEST(ImportLayout, RefusedWhereTheColumnsCannotBeTold) {
  struct Case {
    std::vector<std::string> lines;
    std::string columns;
    std::string refusal;
  };
  // The first refusal repeats this list word for word, so a preset added, renamed or moved in the
  // message must change here too.
  const std::string presets =
      "PNEZD, PENZD, PNEZ, PENZ, NEZ, ENZ, XYZ, YXZ, NEZD, ENZD, LATLON, LONLAT, LATLONH, "
      "LONLATH";
  // The last two cases fail on the columns setting itself, although their line has the three
  // fields it asks for. Column numbers in the messages count from 1: Elevation and Height are 3
  // and 4.
  const Case cases[] = {
      {{"1,7250.1,5012.2,101.5,MH", "2,7262.4,5030.0,101.9,TREE"},
       "",
       "no header, and 5 columns a line: which is east and which is north cannot be told; "
       "choose with --columns a preset (" +
           presets +
           ") or roles per column such as P,N,E,Z,D; first line 1: '1,7250.1,5012.2,"
           "101.5,MH'"},
      {{"Punkt,Wert,Wert2", "1,2,3"},
       "",
       "the header does not say which column is what (no east column), line 1: "
       "'Punkt,Wert,Wert2'; name the columns with --columns"},
      {{"E,N,Elevation,Height", "1,2,3,4"},
       "",
       "the header does not say which column is what (columns 3 and 4 are both height), line 1: "
       "'E,N,Elevation,Height'; name the columns with --columns"},
      {{"1,2,3"}, "E,E,Z", "bad columns 'E,E,Z': columns 1 and 2 are both east"},
      {{"1,2,3"},
       "LAT,N,Z",
       "bad columns 'LAT,N,Z': east or north mixed with latitude or longitude"},
  };
  for (const Case& c : cases) {
    ImportSettings settings;
    settings.columns = c.columns;
    Layout layout;
    EXPECT_EQ(find_layout(sample_of(c.lines), false, settings, layout), c.refusal);
  }
}

TEST(ImportLayout, CommentsAndEmptyLines) {
  EXPECT_TRUE(is_comment_line("  # GNSS export"));
  EXPECT_TRUE(is_comment_line("// note"));
  // A comment mark counts only at the start of a line, after blanks at most, and a single slash is
  // none.
  EXPECT_FALSE(is_comment_line("1,2 # not at the start"));
  EXPECT_FALSE(is_comment_line("/1"));
  EXPECT_TRUE(is_empty_line(" \t "));
  // The comma makes this a line of blank fields, not an empty one.
  EXPECT_FALSE(is_empty_line(" , "));
}

}  // namespace
