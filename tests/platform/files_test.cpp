#include "platform/files.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/temp_dir.h"

namespace {

TEST(ResolvePath, FindsEachComponentIgnoringCase) {
  ScopedTempDir dir;
  std::filesystem::create_directories("Survey/Day1");
  dir.write("Survey/Day1/pts.txt", "1 2\n");
  EXPECT_EQ(resolve_path("SURVEY/DAY1/PTS.TXT"), "Survey/Day1/pts.txt");
  EXPECT_EQ(resolve_path("SURVEY\\DAY1\\PTS.TXT"), "Survey/Day1/pts.txt");
  EXPECT_EQ(resolve_path("SURVEY/NONE/PTS.TXT"), "Survey/NONE/PTS.TXT");
  EXPECT_EQ(resolve_path(dir.path() + "/SURVEY"), dir.path() + "/Survey");
}

TEST(ResolvePath, ExactNameWinsOverOtherCase) {
  ScopedTempDir dir;
  dir.write("PTS.TXT", "a");
  dir.write("pts.txt", "b");
  dir.write("Pts.txt", "c");
  EXPECT_EQ(resolve_path("PTS.TXT"), "PTS.TXT");
  EXPECT_EQ(resolve_path("pTS.TXT"), "PTS.TXT");  // the smallest of the matches
}

TEST(Files, OnlyRegularFilesAreReadable) {
  ScopedTempDir dir;
  std::filesystem::create_directory("sub");
  dir.write("f.txt", "x");
  EXPECT_TRUE(regular_file_readable("f.txt"));
  EXPECT_FALSE(regular_file_readable("sub"));
  EXPECT_FALSE(regular_file_readable("missing"));
}

TEST(Files, CreateNewFileNeverTakesAnExistingName) {
  ScopedTempDir dir;
  dir.write("A.SCR", "keep");
  std::filesystem::create_symlink("nowhere", "B.SCR");
  EXPECT_LT(create_new_file("A.SCR"), 0);
  EXPECT_LT(create_new_file("B.SCR"), 0);
  EXPECT_EQ(dir.read("A.SCR"), "keep");
  EXPECT_FALSE(std::filesystem::exists("nowhere"));
  EXPECT_TRUE(equal_ignoring_case("Scr", "sCR"));
  EXPECT_FALSE(equal_ignoring_case("SCR", "SCRX"));
}

}  // namespace
