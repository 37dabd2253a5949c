#include "convert/path_split.h"

#include <gtest/gtest.h>

namespace {

TEST(SplitPath, Components) {
  const struct {
    const char* path;
    const char* drive;
    const char* directory;
    const char* base_name;
    const char* extension;
  } cases[] = {
      {"PTS.TXT", "", "", "PTS", ".TXT"},
      {"C:\\SURVEY\\PTS.TXT", "C:", "\\SURVEY\\", "PTS", ".TXT"},
      {"DATA/SUB/PTS", "", "DATA/SUB/", "PTS", ""},
      {"PTS.", "", "", "PTS", "."},
      {"LONGNAME1.TXT", "", "", "LONGNAME", ".TXT"},
      {"A.LONGEXT", "", "", "A", ".LON"},
      {"DIR.X/FILE", "", "DIR.X/", "FILE", ""},
      {"A.B.C", "", "", "A.B", ".C"},
      {"SUB/..", "", "SUB/..", "", ""},
      {".", "", ".", "", ""},
      {"   PTS.TXT", "", "", "PTS", ".TXT"},
      {"AB:C.TXT", "", "", "AB:C", ".TXT"},
      {"*.TXT", "", "", "*", ".TXT"},
      {"", "", "", "", ""},
  };
  for (const auto& c : cases) {
    PathParts parts = split_path(c.path);
    EXPECT_EQ(parts.drive, c.drive) << c.path;
    EXPECT_EQ(parts.directory, c.directory) << c.path;
    EXPECT_EQ(parts.base_name, c.base_name) << c.path;
    EXPECT_EQ(parts.extension, c.extension) << c.path;
  }
}

TEST(SplitPath, LimitsTheLengths) {
  PathParts long_directory = split_path(std::string(70, 'D') + "/N.TXT");
  EXPECT_EQ(long_directory.directory, std::string(65, 'D'));
  EXPECT_EQ(long_directory.base_name, "N");
  // Only the first 80 characters are split: the separator beyond them is not seen.
  PathParts cut = split_path("A/" + std::string(90, 'B') + "/NAME.TXT");
  EXPECT_EQ(cut.directory, "A/");
  EXPECT_EQ(cut.base_name, "BBBBBBBB");
  EXPECT_EQ(cut.extension, "");
}

}  // namespace
