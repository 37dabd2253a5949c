#include "platform/files.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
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

// Makes every later status call on a descriptor (fstat, and the fstatat and statx that the C
// library may make of it, with AT_EMPTY_PATH) fail with EIO, as a failing disk or network file
// system can; status calls on paths stay. False where the kernel takes no such filter.
bool fail_status_calls_on_descriptors() {
#if defined(__x86_64__)
  constexpr unsigned k_arch = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
  constexpr unsigned k_arch = AUDIT_ARCH_AARCH64;
#else
  return false;
#endif
  constexpr unsigned k_fail = SECCOMP_RET_ERRNO | EIO;
  auto arg = [](int n) {
    return static_cast<unsigned>(offsetof(struct seccomp_data, args) + 8 * n);
  };
  struct sock_filter filter[] = {
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(struct seccomp_data, arch)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, k_arch, 1, 0),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(struct seccomp_data, nr)),
#ifdef __NR_fstat
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_fstat, 0, 1),
      BPF_STMT(BPF_RET | BPF_K, k_fail),
#endif
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_newfstatat, 0, 2),
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, arg(3)),
      BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, AT_EMPTY_PATH, 3, 4),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_statx, 0, 3),
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, arg(2)),
      BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, AT_EMPTY_PATH, 0, 1),
      BPF_STMT(BPF_RET | BPF_K, k_fail),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
  };
  struct sock_fprog program = {static_cast<unsigned short>(std::size(filter)), filter};
  return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
         prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

// A descriptor whose status cannot be read is no file to read: the open fails with the status
// call's error (not one made up from a mode never read) and leaves no descriptor open.
TEST(Files, AFailedStatusOfTheOpenedFileFailsTheOpen) {
  ScopedTempDir dir;
  dir.write("IN.TXT", "1 2\n");
  std::fflush(nullptr);
  pid_t child = fork();
  if (child == 0) {
    // Descriptors of its own: the suite may run with no standard input.
    int probe = ::open("IN.TXT", O_RDONLY);
    struct stat info;
    if (probe < 0 || !fail_status_calls_on_descriptors() || fstat(probe, &info) == 0 ||
        errno != EIO) {
      _exit(77);
    }
    int next_free = dup(probe);
    close(next_free);
    errno = 0;
    int fd = open_for_reading("IN.TXT");
    int error = errno;
    int after = dup(probe);
    // 0: the open failed with EIO and gave its descriptor back; otherwise what went wrong.
    _exit(fd >= 0 ? 1 : error != EIO ? 2 : after != next_free ? 3 : 0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "the kernel takes no system-call filter here";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: opened; 2: another errno; 3: a descriptor left open";
}

}  // namespace
