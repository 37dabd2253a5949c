// Faults of the file system met by a conversion, injected through the system-call table: the
// run ends with the documented message and exit code, and nothing is reported as done.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "convert/convert_job.h"
#include "platform/files.h"
#include "platform/sys.h"
#include "support/capture.h"
#include "support/exact_output.h"
#include "support/fake_sys.h"
#include "support/temp_dir.h"

namespace {

// The input passes the existence test, then is gone (or unreadable) when the job opens it.
int opens_of_input = 0;
int vanish_errno = 0;
int open_then_vanish(const char* path, int flags, mode_t mode) {
  if (equal_ignoring_case(path, "PTS.TXT") && ++opens_of_input > 1) {
    errno = vanish_errno;
    return -1;
  }
  return real_sys.open(path, flags, mode);
}

void convert_vanishing_input(const ScopedTempDir& dir, int error_number) {
  dir.write("PTS.TXT", "1 2\n");
  ConsoleToStderr console;  // a death test sees only standard error
  opens_of_input = 0;
  vanish_errno = error_number;
  sys.open = open_then_vanish;
  ConversionSettings settings;
  convert_file("pts.txt", settings);
}

TEST(ConvertFaultsDeathTest, InputGoneBetweenTheExistenceTestAndTheOpen) {
  const struct {
    int error_number;
    const char* text;
  } cases[] = {{ENOENT, "No such file or directory"}, {EACCES, "Permission denied"}};
  for (const auto& c : cases) {
    ScopedTempDir dir;
    std::string expected = std::string("\a\a   Error in opening file 'pts.txt' for mode 'rt':  ") +
                           "Exiting...\n   Error: " + c.text + "\n";
    EXPECT_EXIT(convert_vanishing_input(dir, c.error_number), testing::ExitedWithCode(2),
                exact_output(expected));
  }
}

// Closing the script fails (as on a network file system that writes back at close).
int writer_fd = -1;
int open_noting_writer(const char* path, int flags, mode_t mode) {
  int fd = real_sys.open(path, flags, mode);
  if ((flags & (O_WRONLY | O_RDWR)) == O_WRONLY) writer_fd = fd;
  return fd;
}

int failing_close_of_writer(int fd) {
  int result = real_sys.close(fd);
  if (result == 0 && fd == writer_fd) {
    errno = EIO;
    return -1;
  }
  return result;
}

void convert_with_failing_close(const ScopedTempDir& dir) {
  dir.write("PTS.TXT", "1 2\n");
  ConsoleToStderr console;  // a death test sees only standard error
  sys.open = open_noting_writer;
  sys.close = failing_close_of_writer;
  ConversionSettings settings;
  convert_file("PTS.TXT", settings);
}

TEST(ConvertFaultsDeathTest, FailedCloseOfTheScriptIsNotCompleted) {
  ScopedTempDir dir;
  EXPECT_EXIT(convert_with_failing_close(dir), testing::ExitedWithCode(2),
              exact_output("Processing 'PTS.TXT' . . . .\n\a\a   Error in writing file 'PTS.SCR':"
                           "  Exiting...\n   Error: Input/output error\n"));
}

// A disk that takes one byte per write, and is interrupted now and then, still gets it all.
int write_calls = 0;
ssize_t byte_at_a_time(int fd, const void* buffer, size_t count) {
  if (++write_calls % 3 == 0) {
    errno = EINTR;
    return -1;
  }
  return real_sys.write(fd, buffer, count > 0 ? 1 : 0);
}

TEST(ConvertFaults, ShortAndInterruptedWritesLoseNothing) {
  ScopedTempDir dir;
  CapturedConsole console;
  SysGuard guard;
  dir.write("PTS.TXT", "1 2\n3 4\n");
  sys.write = byte_at_a_time;
  ConversionSettings settings;
  convert_file("PTS.TXT", settings);
  EXPECT_EQ(dir.read("PTS.SCR"), "PLINE\r\n1.000,2.000\r\n3.000,4.000\r\n\r\n");
  EXPECT_EQ(console.out_, "Processing 'PTS.TXT' . . . .\n   ... completed.\n");
}

}  // namespace
