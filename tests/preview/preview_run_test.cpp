/*
 * Runs the preview command in-process through run_preview and checks its exit status, its standard
 * error text and the files it leaves. The fixture puts keep_errors into the sys table before each
 * test, and the failure tests swap in further fakes before they call run. The fakes are plain
 * functions, so they share their state through two globals.
 */
#include "preview/preview_run.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/sys.h"
#include "support/fake_sys.h"
#include "support/temp_dir.h"

namespace {

// What the failing system calls below see and do; reset by each test.
std::string g_errors;
bool g_rewound = false;

ssize_t keep_errors(int fd, const void* data, size_t count) {
  if (fd != STDERR_FILENO) return ::write(fd, data, count);
  g_errors.append(static_cast<const char*>(data), count);
  return static_cast<ssize_t>(count);
}

// The script's first digit reads as another one in the second pass, as if the file changed.
ssize_t changing_read(int fd, void* buffer, size_t count) {
  ssize_t got = ::read(fd, buffer, count);
  // Only the first '1' of each read is altered, and only once a seek was seen: "1.000,2.000" comes
  // back as "9.000,2.000", the same length but another coordinate.
  char* digit =
      got > 0 ? static_cast<char*>(std::memchr(buffer, '1', static_cast<size_t>(got))) : nullptr;
  if (g_rewound && digit) *digit = '9';
  return got;
}

off_t noting_lseek(int fd, off_t offset, int whence) {
  g_rewound = true;
  return ::lseek(fd, offset, whence);
}

ssize_t disk_full(int fd, const void* data, size_t count) {
  // Standard error still goes to g_errors, so the message about the failed write can be checked.
  if (fd == STDERR_FILENO) return keep_errors(fd, data, count);
  errno = ENOSPC;
  return -1;
}

class PreviewRun : public ::testing::Test {
 protected:
  void SetUp() override {
    g_errors.clear();
    g_rewound = false;
    sys.write = keep_errors;
    dir_.write("t.scr", "PLINE\r\n1.000,2.000\r\n3.000,4.000\r\n\r\n");
  }
  int run(const std::vector<std::string>& args) {
    // Made at its size at once: strings moved within the vector made g++'s -O3 warn of a null
    // dereference inside the library.
    std::vector<std::string> words;
    words.reserve(args.size() + 1);
    words.emplace_back("plottex-preview");
    words.insert(words.end(), args.begin(), args.end());
    return run_preview(words);
  }

  std::vector<std::string> files() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir_.path())) {
      names.push_back(entry.path().filename().string());
    }
    return names;
  }

  // Built before SetUp runs, so it saves the table as it was before keep_errors went in.
  SysGuard guard_;
  ScopedTempDir dir_;
};

TEST_F(PreviewRun, WritesThePicture) {
  EXPECT_EQ(run({"t.scr", "out.svg"}), 0);
  EXPECT_EQ(g_errors, "");
  EXPECT_NE(dir_.read("out.svg").find("<title>t.scr: 2 vertices, 0 nodes, 0 blocks</title>"),
            std::string::npos);
}

TEST_F(PreviewRun, ScriptChangedBetweenThePassesLeavesNoFile) {
  sys.read = changing_read;
  sys.lseek = noting_lseek;
  EXPECT_EQ(run({"t.scr", "out.svg"}), 1);
  EXPECT_EQ(g_errors, "plottex-preview: t.scr: changed while it was read\n");
  // Directory order is unspecified, so comparing with a list is reliable only because a single
  // name is expected.
  EXPECT_EQ(files(), std::vector<std::string>{"t.scr"});
}

TEST_F(PreviewRun, WriteFailureLeavesNoFile) {
  sys.write = disk_full;
  EXPECT_EQ(run({"t.scr", "out.svg"}), 1);
  EXPECT_EQ(g_errors, "plottex-preview: out.svg: cannot write: No space left on device\n");
  EXPECT_EQ(files(), std::vector<std::string>{"t.scr"});
  // g_errors still holds the first run's message, hence the search below instead of an exact
  // comparison.
  EXPECT_EQ(run({"t.scr"}), 1);
  EXPECT_NE(g_errors.find("standard output: cannot write: No space left on device\n"),
            std::string::npos);
}

}  // namespace
