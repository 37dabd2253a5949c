#include "platform/posix/directory_index.h"

#include <gtest/gtest.h>

#include <sys/inotify.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

std::string formatted(const char* format, int a, int b = 0, int c = 0) {
  char text[64];
  std::snprintf(text, sizeof text, format, a, b, c);
  return text;
}

// Folders d0, d1, ... each holding `files` names f<folder>_<i>.txt (and "." and "..").
void make_folders(const ScopedTempDir& dir, int folders, int files = 1) {
  for (int d = 0; d < folders; ++d) {
    fs::create_directory(formatted("d%d", d));
    for (int i = 0; i < files; ++i) dir.write(formatted("d%d/f%d_%d.txt", d, d, i), "");
  }
}

// Looks up the first file of folder d; the listings it cost.
unsigned long listings_of_lookup(DirectoryIndex& index, int d) {
  unsigned long before = index.listings();
  EXPECT_EQ(index.find(formatted("d%d/", d), formatted("F%d_0.TXT", d)), formatted("f%d_0.txt", d));
  return index.listings() - before;
}

TEST(DirectoryIndex, FirstLookupsListPlainlyThenAnIndexAnswers) {
  ScopedTempDir dir;
  make_folders(dir, 1);
  DirectoryIndex index(3, 4, 1000);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(listings_of_lookup(index, 0), 1u);
  EXPECT_EQ(index.directories(), 0u);
  EXPECT_EQ(listings_of_lookup(index, 0), 1u);  // the index made
  for (int i = 0; i < 5; ++i) EXPECT_EQ(listings_of_lookup(index, 0), 0u);
  EXPECT_EQ(index.directories(), 1u);
  EXPECT_EQ(index.find("d0/", "MISSING.TXT"), "");
  EXPECT_EQ(index.find("nowhere/", "F0_0.TXT"), "");
}

TEST(DirectoryIndex, TheLeastRecentlyUsedDirectoryGoesFirst) {
  ScopedTempDir dir;
  make_folders(dir, 3);
  DirectoryIndex index(0, 2, 1000);
  EXPECT_EQ(listings_of_lookup(index, 0), 1u);
  EXPECT_EQ(listings_of_lookup(index, 1), 1u);
  EXPECT_EQ(listings_of_lookup(index, 0), 0u);
  EXPECT_EQ(listings_of_lookup(index, 2), 1u);  // in place of d1, used longest ago
  EXPECT_EQ(index.directories(), 2u);
  EXPECT_EQ(listings_of_lookup(index, 0), 0u);
  EXPECT_EQ(listings_of_lookup(index, 2), 0u);
  EXPECT_EQ(listings_of_lookup(index, 1), 1u);
}

TEST(DirectoryIndex, EveryDirectoryOfARotationIsKeptWhileTheNamesFit) {
  ScopedTempDir dir;
  make_folders(dir, 12, 3);
  DirectoryIndex index(0, 64, 1000);
  for (int round = 0; round < 3; ++round) {
    for (int d = 0; d < 12; ++d) EXPECT_EQ(listings_of_lookup(index, d), round == 0 ? 1u : 0u);
  }
  EXPECT_EQ(index.names(), 12u * 5);
}

TEST(DirectoryIndex, NamesBeyondTheBoundForgetTheOldestButNeverTheDirectoryInUse) {
  ScopedTempDir dir;
  make_folders(dir, 3, 3);  // 5 names each
  DirectoryIndex index(0, 64, 6);
  EXPECT_EQ(listings_of_lookup(index, 0), 1u);
  EXPECT_EQ(listings_of_lookup(index, 1), 1u);  // d0 (5 names) besides it still fits
  EXPECT_EQ(index.directories(), 2u);
  EXPECT_EQ(listings_of_lookup(index, 2), 1u);  // d0 and d1 would be 10: d0 goes
  EXPECT_EQ(index.directories(), 2u);
  EXPECT_EQ(listings_of_lookup(index, 1), 0u);
  EXPECT_EQ(listings_of_lookup(index, 0), 1u);

  DirectoryIndex none_besides(0, 64, 0);
  EXPECT_EQ(listings_of_lookup(none_besides, 0), 1u);
  EXPECT_EQ(listings_of_lookup(none_besides, 0), 0u);  // alone over the bound, and kept
  EXPECT_EQ(listings_of_lookup(none_besides, 1), 1u);
  EXPECT_EQ(none_besides.directories(), 1u);
}

TEST(DirectoryIndex, ADirectoryReplacedIsListedAnew) {
  ScopedTempDir dir;
  make_folders(dir, 1);
  DirectoryIndex index(0, 4, 1000);
  EXPECT_EQ(listings_of_lookup(index, 0), 1u);
  fs::remove_all("d0");
  fs::create_directory("d0");  // its inode may well be the old one's
  dir.write("d0/other.txt", "");
  EXPECT_EQ(index.find("d0/", "F0_0.TXT"), "");
  EXPECT_EQ(index.find("d0/", "OTHER.TXT"), "other.txt");
  // Renamed away and another put in its place.
  fs::rename("d0", "old");
  fs::create_directory("d0");
  dir.write("d0/f0_0.txt", "");
  EXPECT_EQ(index.find("d0/", "OTHER.TXT"), "");
  EXPECT_EQ(listings_of_lookup(index, 0), 0u);
  EXPECT_EQ(index.find("old/", "OTHER.TXT"), "other.txt");
}

// When the kernel's queue of notices overflows, some changes are lost: every directory is
// listed again at its next lookup.
TEST(DirectoryIndex, LostNoticesListEveryDirectoryAgain) {
  ScopedTempDir dir;
  make_folders(dir, 2);
  DirectoryIndex index(0, 4, 1000);
  EXPECT_EQ(listings_of_lookup(index, 0), 1u);
  EXPECT_EQ(listings_of_lookup(index, 1), 1u);
  index.apply_notice(-1, IN_Q_OVERFLOW, "");
  EXPECT_EQ(listings_of_lookup(index, 0), 1u);
  EXPECT_EQ(listings_of_lookup(index, 1), 1u);
  EXPECT_EQ(listings_of_lookup(index, 0), 0u);
}

TEST(DirectoryIndex, NoticesKeepTheSmallestNameOfEachForm) {
  ScopedTempDir dir;
  make_folders(dir, 1);
  DirectoryIndex index(0, 4, 1000);
  EXPECT_EQ(listings_of_lookup(index, 0), 1u);
  dir.write("d0/PTS.txt", "");
  dir.write("d0/Pts.txt", "");
  EXPECT_EQ(index.find("d0/", "pts.TXT"), "PTS.txt");
  fs::remove("d0/PTS.txt");
  EXPECT_EQ(index.find("d0/", "pts.TXT"), "Pts.txt");
}

}  // namespace
