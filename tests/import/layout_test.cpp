/*
 * Feeds find_layout short samples of numbered lines and checks what it settles: the delimiter,
 * whether a comma is the decimal sign, which line is the header and which role each column has.
 * The answer comes in two ways: an empty string with the Layout filled in, or a refusal whose full
 * wording is under test. sample_of builds the input, and letters turns the roles back into the
 * form that --columns takes, so the tables can state both as plain strings. The last test covers
 * the functions that tell comment lines and empty lines.
 */
#include "import/layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "import/fields.h"

namespace {

// Numbers the lines from 1 in the order of the list, which is how the messages and header_line
// count them.
std::vector<SampleLine> sample_of(const std::vector<std::string>& lines) {
  std::vector<SampleLine> sample;
  sample.reserve(lines.size());
  for (const std::string& line : lines) {
    // size() is read before the push, so the first line gets 1 and not 2.
    sample.push_back({static_cast<long long>(sample.size() + 1), line});
  }
  return sample;
}

// The roles of a layout as letters, "E,N,Z".
std::string letters(const Layout& layout) {
  // A comma goes in front of a role only once there is text, so the result never starts with one.
  std::string text;
  for (Role role : layout.map.roles)
    text += (text.empty() ? "" : ",") + std::string(role_letter(role));
  return text;
}

TEST(ImportLayout, FoundFromTheFirstLines) {
  // columns is the text given to --columns; where it is empty, the roles have to come from the
  // header or the values. The members after it are the expected results.
  struct Case {
    std::vector<std::string> lines;
    std::string columns;
    char delimiter;
    bool decimal_comma;
    bool header;
    std::string roles;
  };
  // In '500100,412;5600200,118;101,5' a cut at ';' gives three numbers with decimal commas, while
  // a cut at ',' would give four pieces, one of them '412;5600200'. Without a header, the lines of
  // two or three numbers here are read as E,N or E,N,Z; a header sets its own order, so Northing
  // before Easting gives P,N,E,Z,D.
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
      // Numbers in the ranges of degrees: with four decimals a grid (0.1 mm), and as declared.
      {{"10.9847 53.8855 4.1", "10.9848 53.8856 4.2"}, "", k_blanks, false, false, "E,N,Z"},
      {{"10.9847130864 53.8855767555 4.1"}, "XYZ", k_blanks, false, false, "E,N,Z"},
      // A first line of degrees in a form of their own is a point, not a header.
      {{"47\xC2\xB0"
        "22'15.2\"N,1\xC2\xB0"
        "14'02.4\"W",
        "47 22 15.3 N,1 14 02.4 W"},
       "LATLON",
       ',',
       false,
       false,
       "LAT,LON"},
      {{"Code,E,N", "TQ,30000.5,80000.5"}, "", ',', false, true, "D,E,N"},  // a code, no square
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
      // A quote inside a field is text; the delimiter is found all the same.
      {{"Code,E,N,Z", "PIPE 6\" STEEL,500100.1,5600200.2,101.5", "MH,500101.1,5600201.2,101.2"},
       "",
       ',',
       false,
       true,
       "D,E,N,Z"},
      {{"Code\tE\tN\tZ", "PIPE 6\" STEEL\t500100.1\t5600200.2\t101.5",
        "PIPE 8\" STEEL\t500101.1\t5600201.2\t101.2"},
       "",
       '\t',
       false,
       true,
       "D,E,N,Z"},
      // A quoted field that spans lines is one record, also for the finding of the delimiter.
      {{"Code;E;N", "\"top of", "cover\";500100,5;5600200,5", "\"tree,",
        "oak\";500101,5;5600201,5"},
       "",
       ';',
       true,
       true,
       "D,E,N"},
  };
  for (const Case& c : cases) {
    ImportSettings settings;
    settings.columns = c.columns;
    // A new Layout for each case, so that no value left over from the case before can pass a
    // check.
    Layout layout;
    std::string refusal = find_layout(sample_of(c.lines), false, settings, layout);
    // ASSERT ends the whole test at the first refusal, since the checks below mean something only
    // for a layout that was found.
    ASSERT_EQ(refusal, "") << c.lines[0];
    EXPECT_EQ(layout.delimiter, c.delimiter) << c.lines[0];
    EXPECT_EQ(layout.decimal_comma, c.decimal_comma) << c.lines[0];
    // header_line is a line number counted from 1, which leaves 0 to stand for no header.
    EXPECT_EQ(layout.header_line, c.header ? 1 : 0) << c.lines[0];
    EXPECT_EQ(letters(layout), c.roles) << c.lines[0];
  }
}

// The refusals are compared word for word, so a change to the wording, or to the way a sample line
// is quoted in it, has to be made here too.
TEST(ImportLayout, RefusedWhereTheColumnsCannotBeTold) {
  struct Case {
    std::vector<std::string> lines;
    // Empty where the sample itself is refused. The last two cases fill it, because the roles
    // asked for are checked as well: 'E,E,Z' gives one role twice and 'LAT,N,Z' mixes two kinds of
    // coordinates.
    std::string columns;
    // The full message, with the hint it may end in: for 'E,N,Elevation,Height' the first of the
    // two height columns keeps the role, and the hint is E,N,Z.
    std::string refusal;
  };
  // Two of the messages list the presets, and the order here has to match theirs.
  const std::string presets =
      "PNEZD, PENZD, PNEZ, PENZ, NEZ, ENZ, XYZ, YXZ, XY, NEZD, ENZD, LATLON, LONLAT, LATLONH, "
      "LONLATH";
  // Degrees are told by their range and decimals. 10.98 and 53.88 are both within 90, so either
  // could be the latitude and both orders are offered; 125.76485 is beyond 90 and can only be a
  // longitude, so its place decides between LONLAT and LATLON. Five decimals are enough for this,
  // while '10.9847 53.8855 4.1' with four is taken as a grid in the test above.
  const Case cases[] = {
      {{"1,7250.1,5012.2,101.5,MH", "2,7262.4,5030.0,101.9,TREE"},
       "",
       "no header, and 5 columns a line: which is east and which is north cannot be told; "
       "choose with --columns a preset (" +
           presets +
           ") or roles per column such as P,N,E,Z,D; first line 1: '1,7250.1,5012.2,"
           "101.5,MH'; fields cut at each comma as the first lines have them (-d names another)"},
      {{"Punkt,Wert,Wert2", "1,2,3"},
       "",
       "the header does not say which column is what (no east column), line 1: "
       "'Punkt,Wert,Wert2'; fields cut at each comma as the first lines have them (-d "
       "names another); name the columns with --columns"},
      {{"E,N,Elevation,Height", "1,2,3,4"},
       "",
       "the header does not say which column is what (columns 3 and 4 are both height), line 1: "
       "'E,N,Elevation,Height'; fields cut at each comma as the first lines have them (-d "
       "names another); name the columns with --columns (perhaps --columns E,N,Z: 'E' east, "
       "'N' north, 'Elevation' height)"},
      // The one numeric column that no name claims is suggested for the missing role.
      {{"Pt,OSGBEast,Mystery,ODNHeight,Remark", "1,530000.1,180000.2,12.5,x"},
       "",
       "the header does not say which column is what (no north column), line 1: "
       "'Pt,OSGBEast,Mystery,ODNHeight,Remark'; fields cut at each comma as the first lines "
       "have them (-d names another); name the columns with --columns (perhaps --columns "
       "P,E,N,Z,D: 'Pt' point, 'OSGBEast' east, 'Mystery' north, 'ODNHeight' height, 'Remark' "
       "code)"},
      {{"Point,Square,Easting,Northing", "1,TQ,30000.5,80000.5", "2,NT,30001.5,80001.5"},
       "",
       "grid-square letters are not read: column 2 'Square' holds 100 km squares beside "
       "eastings and northings within them, first line 2: '1,TQ,30000.5,80000.5'; give the full "
       "grid coordinates (the square's offset added) instead"},
      {{"N47 22.253,W1 14.040", "N47 22.254,W1 14.041"},
       "",
       "no header, and the first line holds degrees in a form of their own, line 1: 'N47 "
       "22.253,W1 14.040': name the columns, such as --columns LATLON (or LONLAT, LATLONH, ...) "
       "with --to utm; fields cut at each comma as the first lines have them (-d names another)"},
      // Degrees without a header are not taken for metres; the order that fits is named.
      {{"10.9847130864 53.8855767555 4.1", "-10.98471 53.88557 4.2"},
       "",
       "no header, and these look like degrees (longitude, latitude or latitude, longitude: the "
       "values fit both, so say which), first line 1: '10.9847130864 53.8855767555 4.1': "
       "--columns LONLATH or LATLONH --to utm (or another system) projects them; --columns XYZ "
       "takes them as grid values"},
      {{"-125.76485,49.07333", "-125.76486,49.07334"},
       "",
       "no header, and these look like degrees (longitude, latitude), first line 1: "
       "'-125.76485,49.07333': --columns LONLAT --to utm (or another system) projects them; "
       "--columns XY takes them as grid values"},
      {{"49.07333,-125.76485"},
       "",
       "no header, and these look like degrees (latitude, longitude), first line 1: "
       "'49.07333,-125.76485': --columns LATLON --to utm (or another system) projects them; "
       "--columns XY takes them as grid values"},
      // Lines of two numbers and of three: either way values would be lost.
      {{"1,2", "3,4", "4,5,6"},
       "",
       "no header, and lines of two numbers (line 1: '1,2') and of three (line 3: '4,5,6'); "
       "choose --columns XY (x,y of every line) or --columns XYZ with --skip-bad (the lines of "
       "three numbers); fields cut at each comma as the first lines have them (-d names another)"},
      {{"\"a b\" 1 2", "\"c\" 3 4"},
       "",
       "no header, and 3 columns a line: which is east and which is north cannot be told; "
       "choose with --columns a preset (" +
           presets +
           ") or roles per column such as P,N,E,Z,D; first line 1: '\"a b\" 1 2'; fields cut at "
           "runs of blanks as the first lines have them (-d names another), a quote opening a "
           "field only where the field begins"},
      {{"1,2,3"}, "E,E,Z", "bad columns 'E,E,Z': columns 1 and 2 are both east"},
      {{"1,2,3"},
       "LAT,N,Z",
       "bad columns 'LAT,N,Z': east or north mixed with latitude or longitude"},
  };
  for (const Case& c : cases) {
    ImportSettings settings;
    settings.columns = c.columns;
    Layout layout;
    // An empty result would mean that a layout was found, and fails the case just as a wrong
    // message does.
    EXPECT_EQ(find_layout(sample_of(c.lines), false, settings, layout), c.refusal);
  }
}

// Each header has a pair that places a point, east and north or latitude and longitude, because a
// header without one is refused; the other names can then be tried beside it.
TEST(ImportLayout, HeaderNamesByTheirWords) {
  struct Case {
    const char* header;
    // One entry a column, with '-' for a name that gives no role.
    const char* roles;
  };
  // 'N/S' in a column of its own becomes NS, but inside 'LATITUDE N/S' it adds no role.
  // 'Hemisphere' stands twice under the same name and is NS after Lat and EW after Lon.
  const Case cases[] = {
      {"OSGBEast,OSGBNorth,ODNHeight", "E,N,Z"},
      {"Name,ETRS89 Latitude,ETRS89 Longitude,GPS Altitude", "P,LAT,LON,Z"},
      {"Swiss-East,Swiss-North,Point_No", "E,N,P"},
      {"lat,lon,ele,time", "LAT,LON,Z,-"},
      {"LATITUDE,N/S,LONGITUDE,E/W", "LAT,NS,LON,EW"},
      {"LATITUDE N/S,LONGITUDE E/W", "LAT,LON"},
      {"Lat,Hemisphere,Lon,Hemisphere", "LAT,NS,LON,EW"},
      // Words that contradict, or make the column another quantity, name nothing.
      {"E,N,H Accuracy,Long Description,LONGITUDE N/S,Track Name", "E,N,-,-,-,-"},
  };
  for (const Case& c : cases) {
    // Builds a data line as wide as the header: 'lat,lon,ele,time' has three commas and yields
    // '1,1,1,1'. Counting commas is enough, as no name here has one inside quotes.
    std::string data = "1";
    for (const char* p = c.header; *p; ++p) data += *p == ',' ? ",1" : "";
    ImportSettings settings;
    Layout layout;
    // With the same value in each column, the roles can be told apart by the names alone.
    ASSERT_EQ(find_layout(sample_of({c.header, data}), false, settings, layout), "") << c.header;
    EXPECT_EQ(letters(layout), c.roles) << c.header;
  }
}

TEST(ImportLayout, CommentsAndEmptyLines) {
  // Blanks before the mark are passed over, but the mark has to come before any other text.
  EXPECT_TRUE(is_comment_line("  # GNSS export"));
  EXPECT_TRUE(is_comment_line("// note"));
  EXPECT_FALSE(is_comment_line("1,2 # not at the start"));
  // A single slash does not make a comment.
  EXPECT_FALSE(is_comment_line("/1"));
  EXPECT_TRUE(is_empty_line(" \t "));
  // One comma among the blanks is enough for the line to count as not empty.
  EXPECT_FALSE(is_empty_line(" , "));
}

}  // namespace
