/*
 * Checks the file helpers on real entries in a temporary folder. Each ScopedTempDir is made first,
 * since the relative names that follow are looked up inside it.
 */
#include "platform/files.h"
#include "platform/file_ops.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/temp_dir.h"

namespace {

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
  // A negative result means refused, and the old content must survive.
  EXPECT_LT(create_new_file("A.SCR"), 0);
  EXPECT_EQ(dir.read("A.SCR"), "keep");
  EXPECT_TRUE(equal_ignoring_case("Scr", "sCR"));
  EXPECT_FALSE(equal_ignoring_case("SCR", "SCRX"));
}

TEST(Files, ANameIsTakenByAnyEntryInAnyCase) {
  ScopedTempDir dir;
  std::filesystem::create_directory("a.scr");
  dir.write("B.Scr", "");
  EXPECT_TRUE(name_taken(resolve_path("A.SCR")));
  EXPECT_TRUE(name_taken(resolve_path("B.SCR")));
  EXPECT_FALSE(name_taken(resolve_path("C.SCR")));
  // The folder a.scr exists but holds no such entry, so the name is free.
  EXPECT_FALSE(name_taken(resolve_path("a.scr/none")));
}

}  // namespace
