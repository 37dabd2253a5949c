#include "platform/sys.h"

#include <cerrno>

int write_all(int fd, const char* data, size_t count) {
  while (count > 0) {
    ssize_t written = sys.write(fd, data, count);
    if (written < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    if (written == 0) {
      errno = EIO;
      return -1;
    }
    data += written;
    count -= static_cast<size_t>(written);
  }
  return 0;
}
