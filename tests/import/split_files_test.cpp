#include "import/split_files.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "support/fake_sys.h"
#include "support/temp_dir.h"

namespace {

size_t files_in(const std::string& directory) {
  size_t count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(directory)) {
    ++count;
  }
  return count;
}

// More files than keep a descriptor, through a pool of three chunks: lines of every length
// land in their own files, in order, across many writings out.
TEST(SplitFiles, ManyFilesThroughASmallPool) {
  ScopedTempDir dir;
  SplitFiles files(3 * 512);
  const size_t count = k_split_open_files + 40;
  std::vector<std::string> expected(count);
  int error = 0;
  for (size_t i = 0; i < count; ++i) {
    ASSERT_EQ(files.add("f" + std::to_string(i) + ".xyz", error), static_cast<int>(i));
  }
  for (size_t round = 0; round < 30; ++round) {
    for (size_t i = 0; i < count; ++i) {
      std::string line = std::to_string(round) + "," + std::string(i * 7 % 700, 'x') + "\n";
      files.append(static_cast<int>(i), line);
      expected[i] += line;
    }
  }
  int failed = -1;
  ASSERT_EQ(files.finish(failed), 0);
  EXPECT_EQ(files_in(dir.path()), count);
  for (size_t i = 0; i < count; ++i)
    EXPECT_EQ(dir.read("f" + std::to_string(i) + ".xyz"), expected[i]);
}

ssize_t disk_full(int, const void*, size_t) {
  errno = ENOSPC;
  return -1;
}

// A failure anywhere leaves no file: not the temporary files, nor those renamed already.
TEST(SplitFiles, AllOrNone) {
  for (int fault = 0; fault < 2; ++fault) {
    SCOPED_TRACE(fault == 0 ? "a name taken meanwhile" : "a full disk");
    ScopedTempDir dir;
    SysGuard guard;
    SplitFiles files(4 * 512);
    int error = 0;
    for (const char* name : {"a.xyz", "b.xyz", "c.xyz"}) {
      int number = files.add(name, error);
      ASSERT_GE(number, 0);
      files.append(number, "1,2\n");
    }
    if (fault == 0) dir.write("b.xyz", "someone's");
    if (fault == 1) sys.write = disk_full;
    int failed = -1;
    EXPECT_EQ(files.finish(failed), fault == 0 ? EEXIST : ENOSPC);
    EXPECT_EQ(failed, fault == 0 ? 1 : 0);
    EXPECT_EQ(files_in(dir.path()), fault == 0 ? 1u : 0u);
    if (fault == 0) {
      EXPECT_EQ(dir.read("b.xyz"), "someone's");
    }
  }
}

}  // namespace
