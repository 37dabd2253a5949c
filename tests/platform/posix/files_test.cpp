#include "platform/files.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/posix/directory_index.h"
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

// A directory is listed once and then followed: what other programs make, rename or remove in
// it after a lookup must show in the next one.
TEST(ResolvePath, SeesChangesAfterALookup) {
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

// The path of folder i's file by a format with two %d.
std::string in_folder(const char* format, int i) {
  char path[64];
  std::snprintf(path, sizeof path, format, i, i);
  return path;
}

// Inputs from many folders in rotation, each folder below a common one: every directory is
// listed once, however many the run goes through.
TEST(ResolvePath, ManyDirectoriesInRotationAreListedOnce) {
  ScopedTempDir dir;
  constexpr int k_folders = 20;
  for (int i = 0; i < k_folders; ++i) {
    std::filesystem::create_directories(in_folder("data/d%d", i));
    dir.write(in_folder("data/d%d/f%d.txt", i), "");
  }
  unsigned long listings_before = run_directory_index().listings();
  for (int round = 0; round < 3; ++round) {
    for (int i = 0; i < k_folders; ++i) {
      EXPECT_EQ(resolve_path(in_folder("DATA/D%d/F%d.TXT", i)), in_folder("data/d%d/f%d.txt", i));
    }
  }
  // The folders, "data" and the current directory; up to 8 more for the plain lookups that
  // begin a run.
  EXPECT_LE(run_directory_index().listings() - listings_before, k_folders + 2 + 8);
}

TEST(Files, CreateNewFileNeverFollowsALink) {
  ScopedTempDir dir;
  std::filesystem::create_symlink("nowhere", "B.SCR");
  EXPECT_LT(create_new_file("B.SCR"), 0);
  EXPECT_FALSE(std::filesystem::exists("nowhere"));
}

}  // namespace
