#include "platform/file_ops.h"

#include <windows.h>

#include <io.h>
#include <cerrno>

#include "platform/files.h"
#include "platform/windows/errors.h"
#include "platform/windows/wide.h"

namespace {

int fail_with_last_error() {
  errno = errno_from_windows_error(GetLastError());
  return -1;
}

}  // namespace

bool name_taken(const std::string& path) {
  return is_device_name(path) ||
         GetFileAttributesW(windows_path(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

int rename_without_replacing(const std::string& from, const std::string& to) {
  // Without MOVEFILE_REPLACE_EXISTING the move fails when the name is taken.
  if (is_device_name(to)) {
    errno = EEXIST;
    return -1;
  }
  if (MoveFileExW(windows_path(from).c_str(), windows_path(to).c_str(), MOVEFILE_WRITE_THROUGH)) {
    return 0;
  }
  return fail_with_last_error();
}

int sync_to_disk(int fd) {
  if (FlushFileBuffers(reinterpret_cast<HANDLE>(_get_osfhandle(fd)))) return 0;
  return fail_with_last_error();
}

void begin_sync_to_disk(int) {
  // Windows has no call that starts a flush without waiting for it.
}

int remove_file(const char* path) {
  return DeleteFileW(windows_path(path).c_str()) ? 0 : -1;
}

long process_number() {
  return static_cast<long>(GetCurrentProcessId());
}
