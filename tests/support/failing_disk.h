#pragma once

#include <unistd.h>

#include <cerrno>
#include <cstddef>

#include "platform/sys.h"
#include "support/fake_sys.h"

/// A file that gives out at a byte, as a bad sector or a full disk does: the call that reaches
/// `limit` (when not negative) stops short there and the next one fails with `error`. Returns
/// the count the call may pass on, or -1 with errno set.
inline ssize_t count_before_limit(int fd, size_t count, off_t limit, int error) {
  if (limit < 0) return static_cast<ssize_t>(count);
  off_t at = ::lseek(fd, 0, SEEK_CUR);
  if (at >= limit) {
    errno = error;
    return -1;
  }
  if (at + static_cast<off_t>(count) > limit) count = static_cast<size_t>(limit - at);
  return static_cast<ssize_t>(count);
}

/// Reads of the file fail at this byte of it (never at -1) once FailingDisk is in place.
inline off_t failing_offset = -1;

inline ssize_t read_failing_at_offset(int fd, void* buffer, size_t count) {
  ssize_t allowed = count_before_limit(fd, count, failing_offset, EIO);
  return allowed < 0 ? -1 : ::read(fd, buffer, static_cast<size_t>(allowed));
}

/// Makes every read through the system-call table fail at `offset`, until it goes.
struct FailingDisk {
  explicit FailingDisk(off_t offset) {
    failing_offset = offset;
    sys.read = read_failing_at_offset;
  }
  SysGuard guard;
};
