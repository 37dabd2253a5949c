#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <cerrno>
#include <cstdio>

#include "platform/files.h"
#include "platform/sys.h"
#include "platform/windows/errors.h"
#include "platform/windows/wide.h"

namespace {

bool on_disk(int fd) {
  return GetFileType(reinterpret_cast<HANDLE>(_get_osfhandle(fd))) == FILE_TYPE_DISK;
}

}  // namespace

std::string resolve_path(std::string_view path) {
  return std::string(path);  // Windows itself finds a name in any letter case
}

int open_for_reading(const std::string& path) {
  if (is_device_name(path)) {
    errno = ENXIO;  // NUL or CON is no input file, as /dev/null is none on Linux
    return -1;
  }
  DWORD attributes = GetFileAttributesW(windows_path(path).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    errno = errno_from_windows_error(GetLastError());
    return -1;
  }
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
    errno = EISDIR;
    return -1;
  }
  int fd = sys.open(path.c_str(), O_RDONLY, 0);
  if (fd >= 0 && !on_disk(fd)) {
    sys.close(fd);
    errno = ENXIO;
    return -1;
  }
  return fd;
}

long long file_size(int fd) {
  LARGE_INTEGER size;
  if (!GetFileSizeEx(reinterpret_cast<HANDLE>(_get_osfhandle(fd)), &size)) return -1;
  return static_cast<long long>(size.QuadPart);
}

int create_new_file(const std::string& path) {
  if (is_device_name(path)) {
    errno = EEXIST;  // the device is there, in every directory
    return -1;
  }
  int fd = sys.open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
  if (fd >= 0 && !on_disk(fd)) {
    // A name that reached a device after all: nothing may be written into it.
    sys.close(fd);
    errno = EEXIST;
    return -1;
  }
  return fd;
}

int open_to_append(const std::string& path) {
  // The writes go to the handle itself, which knows no appending: they start at the end.
  int fd = sys.open(path.c_str(), O_WRONLY, 0);
  if (fd >= 0 && sys.lseek(fd, 0, SEEK_END) < 0) {
    int error = errno;
    sys.close(fd);
    errno = error;
    return -1;
  }
  return fd;
}
