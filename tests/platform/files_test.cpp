#include "platform/files.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "support/temp_dir.h"

namespace {

TEST(ResolvePath, FindsEachComponentIgnoringCase) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows finds a name in any case itself; resolve_path keeps it as typed";
#endif
  ScopedTempDir dir;
  std::filesystem::create_directories("Survey/Day1");
  dir.write("Survey/Day1/pts.txt", "1 2\n");
  EXPECT_EQ(resolve_path("SURVEY/DAY1/PTS.TXT"), "Survey/Day1/pts.txt");
  EXPECT_EQ(resolve_path("SURVEY\\DAY1\\PTS.TXT"), "Survey/Day1/pts.txt");
  EXPECT_EQ(resolve_path("SURVEY/NONE/PTS.TXT"), "Survey/NONE/PTS.TXT");
  EXPECT_EQ(resolve_path(dir.path() + "/SURVEY"), dir.path() + "/Survey");
}

TEST(ResolvePath, ExactNameWinsOverOtherCase) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows finds a name in any case itself; resolve_path keeps it as typed";
#endif
  ScopedTempDir dir;
  dir.write("PTS.TXT", "a");
  dir.write("pts.txt", "b");
  dir.write("Pts.txt", "c");
  EXPECT_EQ(resolve_path("PTS.TXT"), "PTS.TXT");
  EXPECT_EQ(resolve_path("pTS.TXT"), "PTS.TXT");  // the smallest of the matches
}

// A directory is listed once and then followed: what other programs make, rename or remove in
// it after a lookup must show in the next one.
TEST(ResolvePath, SeesChangesAfterALookup) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows finds a name in any case itself; resolve_path keeps it as typed";
#endif
  ScopedTempDir dir;
  namespace fs = std::filesystem;
  // The first few lookups of a run list the directory afresh; past them, the index answers.
  for (int i = 0; i < 10; ++i) EXPECT_EQ(resolve_path("NEW.TXT"), "NEW.TXT");
  dir.write("new.txt", "");
  EXPECT_EQ(resolve_path("NEW.TXT"), "new.txt");
  dir.write("New.txt", "");
  EXPECT_EQ(resolve_path("NEW.TXT"), "New.txt");
  fs::remove("New.txt");
  EXPECT_EQ(resolve_path("NEW.TXT"), "new.txt");
  fs::rename("new.txt", "other.txt");
  EXPECT_EQ(resolve_path("NEW.TXT"), "NEW.TXT");
  EXPECT_EQ(resolve_path("OTHER.TXT"), "other.txt");
  int fd = create_new_file("made.scr");
  ASSERT_GE(fd, 0);
  ::close(fd);
  EXPECT_EQ(resolve_path("MADE.SCR"), "made.scr");
  // A directory made in place of a removed one is not taken for it.
  fs::create_directory("sub");
  dir.write("sub/a.txt", "");
  EXPECT_EQ(resolve_path("SUB/A.TXT"), "sub/a.txt");
  fs::remove_all("sub");
  fs::create_directory("sub");
  dir.write("sub/b.txt", "");
  EXPECT_EQ(resolve_path("SUB/A.TXT"), "sub/A.TXT");
  EXPECT_EQ(resolve_path("SUB/B.TXT"), "sub/b.txt");
}

TEST(ResolvePath, ManyDirectories) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows finds a name in any case itself; resolve_path keeps it as typed";
#endif
  ScopedTempDir dir;
  for (int round = 0; round < 2; ++round) {
    for (int i = 0; i < 20; ++i) {
      std::string name = "d" + std::to_string(i);
      if (round == 0) {
        std::filesystem::create_directory(name);
        dir.write(name + "/f" + std::to_string(i) + ".txt", "");
      }
      EXPECT_EQ(resolve_path("D" + std::to_string(i) + "/F" + std::to_string(i) + ".TXT"),
                name + "/f" + std::to_string(i) + ".txt");
    }
  }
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
  EXPECT_LT(create_new_file("A.SCR"), 0);
#ifndef _WIN32  // symbolic links are for privileged users on Windows
  std::filesystem::create_symlink("nowhere", "B.SCR");
  EXPECT_LT(create_new_file("B.SCR"), 0);
#endif
  EXPECT_EQ(dir.read("A.SCR"), "keep");
  EXPECT_FALSE(std::filesystem::exists("nowhere"));
  EXPECT_TRUE(equal_ignoring_case("Scr", "sCR"));
  EXPECT_FALSE(equal_ignoring_case("SCR", "SCRX"));
}

}  // namespace
