/*
 * Runs import_file on small exports in a temporary folder and checks the status, the messages and
 * which files are left there. Two tests make the disk fail, once on writing and once on reading,
 * and expect the input to be the only file afterwards. The others check the names and contents of
 * what is written.
 */
#include "import/import_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <set>
#include <string>

#include "import/file_setup.h"
#include "platform/console.h"
#include "platform/sys.h"
#include "support/failing_disk.h"
#include "support/fake_sys.h"
#include "support/temp_dir.h"

namespace {

// Northing stands before Easting here, while the output is east first, so '7250.125,5012.250'
// comes out as '5012.250,7250.125'.
const char* const k_export =
    "Point,Northing,Easting,Elevation,Code\n"
    "1,7250.125,5012.250,101.50,MH\n"
    "2,7262.480,5030.000,101.92,TREE\n"
    "3,7259.010,5047.875,102.33,MH\n";

std::set<std::string> files_in(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

ssize_t disk_full(int fd, const void* data, size_t count) {
  // The standard streams still work, so the test's own messages get through; a write to any other
  // descriptor fails as on a full disk.
  if (fd <= 2) return ::write(fd, data, count);
  errno = ENOSPC;
  return -1;
}

TEST(ImportFile, AFullDiskLeavesNoFileBehind) {
  ScopedTempDir dir;
  dir.write("pts.csv", k_export);
  SysGuard guard;
  sys.write = disk_full;
  FileResult result = import_file("pts.csv", ImportSettings(), nullptr);
  EXPECT_EQ(result.status, ImportStatus::file_error);
  ASSERT_EQ(result.errors.size(), 1u);
  EXPECT_EQ(result.errors[0],
            "plottex-import: pts.csv: pts.xyz: cannot write: " + std::string(error_text(ENOSPC)));
  EXPECT_EQ(files_in(dir.path()), std::set<std::string>{"pts.csv"});
}

TEST(ImportFile, AFailedReadLeavesNoFileBehind) {
  ScopedTempDir dir;
  // More than the sample, so that the read fails after the output was begun.
  std::string big = k_export;
  // Each line is 30 bytes, so the file grows by 3,000,000 bytes and goes past the 2,097,152 given
  // to FailingDisk.
  for (int i = 0; i < 100000; ++i) big += "4,7259.010,5047.875,102.33,MH\n";
  dir.write("big.csv", big);
  FailingDisk disk(2 * 1024 * 1024);
  FileResult result = import_file("big.csv", ImportSettings(), nullptr);
  EXPECT_EQ(result.status, ImportStatus::file_error);
  ASSERT_EQ(result.errors.size(), 1u);
  EXPECT_EQ(result.errors[0],
            "plottex-import: big.csv: cannot read: " + std::string(error_text(EIO)));
  EXPECT_EQ(files_in(dir.path()), std::set<std::string>{"big.csv"});
}

TEST(ImportFile, SplitByCodeWritesAFileACode) {
  ScopedTempDir dir;
  dir.write("topo0.csv", k_export);
  ImportSettings settings;
  settings.split_by = "Code";
  FileResult result = import_file("topo0.csv", settings, nullptr);
  ASSERT_EQ(result.status, ImportStatus::written) << result.errors[0];
  // Both names have 8 characters before the extension: 'TOPO0' fits whole in front of '_MH', but
  // '_TREE' takes 5 and leaves room for 'TOP'.
  EXPECT_EQ(dir.read("TOPO0_MH.xyz"), "5012.250,7250.125,101.50\n5047.875,7259.010,102.33\n");
  EXPECT_EQ(dir.read("TOP_TREE.xyz"), "5030.000,7262.480,101.92\n");
  EXPECT_NE(result.report.find("  code 'MH': 2 points in TOPO0_MH.xyz\n"
                               "  code 'TREE': 1 point in TOP_TREE.xyz\n"
                               "  next: plottex -3 -b MH TOPO0_MH.xyz -b TREE TOP_TREE.xyz\n"),
            std::string::npos)
      << result.report;
}

TEST(ImportFile, DefaultNamesArePlottexNames) {
  // The folder is dropped, '-' becomes '_' and just the last extension is replaced, so '.v1'
  // stays.
  EXPECT_EQ(default_output_name("../exports/site-2024.v1.csv"), "site_2024.v1.xyz");
  EXPECT_EQ(default_output_name("C:\\data\\pts.txt"), "pts.xyz");
  // A dot at the very start begins no extension, so the whole name is kept.
  EXPECT_EQ(default_output_name(".hidden"), ".hidden.xyz");
  EXPECT_EQ(default_output_name("noext"), "noext.xyz");
}

}  // namespace
