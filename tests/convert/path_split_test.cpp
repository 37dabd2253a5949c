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

TEST(SplitPath, LongPathsAreSplitWhole) {
  // Directories of any depth, and a final component beyond the 80th character.
  std::string deep = "C:/" + std::string(90, 'D') + "/" + std::string(200, 'E') + "/";
  const struct {
    std::string path;
    std::string directory;
    const char* base_name;
    const char* extension;
  } cases[] = {
      {std::string(70, 'D') + "/N.TXT", std::string(70, 'D') + "/", "N", ".TXT"},
      {"A/" + std::string(90, 'B') + "/NAME.TXT", "A/" + std::string(90, 'B') + "/", "NAME",
       ".TXT"},
      {std::string(75, 'A') + "/LONGNAME.TXT", std::string(75, 'A') + "/", "LONGNAME", ".TXT"},
      {deep + "LONGNAME1.TEXT", deep.substr(2), "LONGNAME", ".TEX"},
      {deep + "..", deep.substr(2) + "..", "", ""},
  };
  for (const auto& c : cases) {
    PathParts parts = split_path(c.path);
    EXPECT_EQ(parts.directory, c.directory) << c.path;
    EXPECT_EQ(parts.base_name, c.base_name) << c.path;
    EXPECT_EQ(parts.extension, c.extension) << c.path;
  }
  EXPECT_EQ(split_path(deep + "X").drive, "C:");
}

}  // namespace
