// Files as Windows holds them: devices, directories, hidden and system files, long paths.
#include "platform/files.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "platform/sys.h"
#include "platform/windows/wide.h"
#include "support/temp_dir.h"

namespace {

TEST(WindowsFiles, DevicesAndDirectoriesAreNoInputButDevicesAreTakenNames) {
  ScopedTempDir dir;
  std::filesystem::create_directory("sub.txt");
  dir.write("pts.txt", "1 2\n");
  EXPECT_TRUE(regular_file_readable("PTS.TXT"));  // Windows finds it in any case
  EXPECT_FALSE(regular_file_readable("sub.txt"));
  EXPECT_EQ(open_for_reading("sub.txt"), -1);
  EXPECT_EQ(errno, EISDIR);
  // Device names count in either case and with an extension. They cannot be read as input, yet
  // creating one reports EEXIST, so to a caller they look like names already in use.
  for (const char* device : {"NUL", "con", "NUL.TXT"}) {
    EXPECT_FALSE(regular_file_readable(device)) << device;
    EXPECT_EQ(create_new_file(device), -1) << device;
    EXPECT_EQ(errno, EEXIST) << device;
  }
  EXPECT_EQ(open_for_reading("missing.txt"), -1);
  EXPECT_EQ(errno, ENOENT);
}

TEST(WindowsFiles, NewFilesNeverReplaceAndLongPathsWork) {
  ScopedTempDir dir;
  dir.write("A.SCR", "keep");
  // The names differ only in case, so Windows takes them for the same file; reading the content
  // back shows that the refused call did not truncate it.
  EXPECT_EQ(create_new_file("a.scr"), -1);
  EXPECT_EQ(errno, EEXIST);
  EXPECT_EQ(dir.read("A.SCR"), "keep");

  // A path far beyond the classic 260 characters, made and read through the program's calls.
  std::string path = dir.path();
  // Each round adds 1 + 60 characters, 366 in all, and "/pts.scr" adds 8. The length check below
  // therefore needs a temporary directory whose own path has at least 27 characters.
  for (int i = 0; i < 6; ++i) {
    path += "/" + std::string(60, static_cast<char>('a' + i));
    // One level per call, from the outside in, because CreateDirectoryW makes no missing parents.
    ASSERT_TRUE(CreateDirectoryW(windows_path(path).c_str(), nullptr)) << path.size();
  }
  path += "/pts.scr";
  ASSERT_GT(path.size(), 400u);
  int fd = create_new_file(path);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(write_all(fd, "PLINE\r\n", 7), 0);
  // Closed before the deletion below, which Windows can refuse while a handle is open.
  ASSERT_EQ(sys.close(fd), 0);
  EXPECT_TRUE(regular_file_readable(path));
  EXPECT_EQ(create_new_file(path), -1);
  // Taken down through the same long names: the C++ library's own calls stop at 260.
  EXPECT_TRUE(DeleteFileW(windows_path(path).c_str()));
  // From the inside out, as RemoveDirectoryW takes only empty directories. The first pass cuts
  // "/pts.scr" and removes the "f" level, the sixth removes the "a" level.
  for (int i = 0; i < 6; ++i) {
    path.resize(path.rfind('/'));
    EXPECT_TRUE(RemoveDirectoryW(windows_path(path).c_str())) << path.size();
  }
}

TEST(WindowsFiles, ListingLeavesOutHiddenSystemFilesAndDirectories) {
  ScopedTempDir dir;
  for (const char* name : {"a.txt", "hidden.txt", "system.txt", "b.TXT"}) dir.write(name, "1\n");
  std::filesystem::create_directory("folder.txt");
  SetFileAttributesW(L"hidden.txt", FILE_ATTRIBUTE_HIDDEN);
  SetFileAttributesW(L"system.txt", FILE_ATTRIBUTE_SYSTEM);
  std::vector<std::string> names = list_plain_files(".");
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"a.txt", "b.TXT"}));
  // Compared unsorted, so both spellings of the directory must give the names in the same order
  // too.
  EXPECT_EQ(list_plain_files(dir.path() + "/"), list_plain_files("."));
  EXPECT_TRUE(list_plain_files("no such folder").empty());
}

}  // namespace
