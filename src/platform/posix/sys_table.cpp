/*
 * Fills the call table with the system's functions, wrapping the variadic open to fit its pointer
 * type.
 */
#include <fcntl.h>
#include <unistd.h>

#include "platform/sys.h"

namespace {
int open_file(const char* path, int flags, mode_t mode) {
  return ::open(path, flags, mode);
}
}  // namespace

SysCalls sys = {::read, ::write, open_file, ::close, ::lseek};
