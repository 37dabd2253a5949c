#include "platform/file_ops.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>

bool name_taken(const std::string& path) {
  struct stat info;
  return lstat(path.c_str(), &info) == 0;
}

int rename_without_replacing(const std::string& from, const std::string& to) {
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return -1;
  // File systems without that flag still refuse a link to a name that exists.
  if (link(from.c_str(), to.c_str()) != 0) return -1;
  unlink(from.c_str());
  return 0;
}

int sync_to_disk(int fd) {
  return fsync(fd);
}

void begin_sync_to_disk(int fd) {
  // Only a hint: a failure shows in the fsync that follows.
  sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
}

int remove_file(const char* path) {
  return unlink(path);
}

long process_number() {
  return static_cast<long>(getpid());
}
