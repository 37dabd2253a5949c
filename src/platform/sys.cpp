/*
 * Writes a buffer through the call table, continuing after each short write where it stopped.
 */
#include "platform/sys.h"

#include <cerrno>

int write_all(int fd, const char* data, size_t count, size_t* written) {
  size_t total = 0;
  int result = 0;
  while (total < count) {
    ssize_t step = sys.write(fd, data + total, count - total);
    if (step < 0) {
      if (errno == EINTR) continue;
      result = -1;
      break;
    }
    // Zero bytes is no progress and sets no errno; retrying could loop forever.
    if (step == 0) {
      errno = EIO;
      result = -1;
      break;
    }
    total += static_cast<size_t>(step);
  }
  if (written != nullptr) *written = total;
  return result;
}
