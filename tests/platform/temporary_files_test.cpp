#include "platform/temporary_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/file_ops.h"
#include "platform/sys.h"
#include "support/temp_dir.h"

namespace {

std::set<std::string> names_in(const std::string& directory) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

std::string temporary_name(const std::string& target, int attempt) {
  return target + "." + std::to_string(process_number()) + "." + std::to_string(attempt) + ".tmp";
}

// What a signal's handler does, called here directly: every file on the list goes, renamed or
// not, however many; a kept file, a removed one and a file of someone else's stay out of it.
TEST(TemporaryFiles, ListedFilesAreRemovedWhereverTheyAre) {
  ScopedTempDir dir;
  const std::string folder = dir.path() + "/";
  dir.write(temporary_name("taken.xyz", 0), "not ours");
  dir.write("final.xyz", "not ours either");
  std::vector<GuardedFile*> guards;
  for (int i = 0; i < 1000; ++i) {
    std::string target = folder + (i == 0 ? "taken.xyz" : "f" + std::to_string(i) + ".xyz");
    std::string path;
    GuardedFile* guard = nullptr;
    int fd = create_temporary(target, path, guard);
    ASSERT_GE(fd, 0);
    ASSERT_NE(guard, nullptr);
    EXPECT_EQ(path, temporary_name(target, i == 0 ? 1 : 0));
    sys.close(fd);
    guards.push_back(guard);
  }
  ASSERT_EQ(rename_guarded(guards[1], folder + "renamed.xyz"), 0);
  ASSERT_EQ(rename_guarded(guards[2], folder + "final.xyz"), -1);
  EXPECT_EQ(errno, EEXIST);
  keep_guarded(guards[3]);
  remove_guarded(guards[4]);
  EXPECT_EQ(names_in(dir.path()).size(), 1000u + 2 - 1);

  remove_guarded_files();
  EXPECT_EQ(names_in(dir.path()),
            (std::set<std::string>{temporary_name("taken.xyz", 0), "final.xyz",
                                   temporary_name("f3.xyz", 0)}));
  EXPECT_EQ(dir.read("final.xyz"), "not ours either");
  for (size_t i = 0; i < guards.size(); ++i) {
    if (i != 3 && i != 4) remove_guarded(guards[i]);
  }
}

// An entry taken off the list serves a new file, and only that one is removed.
TEST(TemporaryFiles, EntriesTakenOffServeNewFiles) {
  ScopedTempDir dir;
  std::string path;
  GuardedFile* first = nullptr;
  int fd = create_temporary(dir.path() + "/a.svg", path, first);
  ASSERT_GE(fd, 0);
  sys.close(fd);
  keep_guarded(first);
  GuardedFile* second = nullptr;
  fd = create_temporary(dir.path() + "/" + std::string(200, 'b') + ".svg", path, second);
  ASSERT_GE(fd, 0);
  sys.close(fd);
  remove_guarded_files();
  EXPECT_EQ(names_in(dir.path()), (std::set<std::string>{temporary_name("a.svg", 0)}));
  remove_guarded(second);
}

}  // namespace
