#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <cerrno>
#include <cstdint>

#include "platform/sys.h"
#include "platform/windows/errors.h"
#include "platform/windows/wide.h"

// The descriptors are the C library's, each on a Windows handle; the reads and writes go to the
// handle itself, so that a failure carries its Windows error (as errno) and not the C library's
// guess ("Invalid argument" for a full disk).
namespace {

// The descriptor's handle; INVALID_HANDLE_VALUE, with errno EBADF, for a descriptor not open.
HANDLE handle_of(int fd) {
  HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
  if (handle == INVALID_HANDLE_VALUE) errno = EBADF;
  return handle;
}

int fail_with_last_error() {
  errno = errno_from_windows_error(GetLastError());
  return -1;
}

// One call moves at most this much; the callers loop over short reads and writes.
constexpr size_t k_max_transfer = size_t{1} << 30;

ssize_t read_file(int fd, void* buffer, size_t count) {
  HANDLE handle = handle_of(fd);
  if (handle == INVALID_HANDLE_VALUE) return -1;
  DWORD got = 0;
  DWORD wanted = static_cast<DWORD>(count < k_max_transfer ? count : k_max_transfer);
  if (!ReadFile(handle, buffer, wanted, &got, nullptr)) {
    DWORD error = GetLastError();
    if (error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF) return 0;  // the writer left
    errno = errno_from_windows_error(error);
    return -1;
  }
  return static_cast<ssize_t>(got);
}

ssize_t write_file(int fd, const void* buffer, size_t count) {
  HANDLE handle = handle_of(fd);
  if (handle == INVALID_HANDLE_VALUE) return -1;
  DWORD written = 0;
  DWORD wanted = static_cast<DWORD>(count < k_max_transfer ? count : k_max_transfer);
  if (!WriteFile(handle, buffer, wanted, &written, nullptr)) return fail_with_last_error();
  return static_cast<ssize_t>(written);
}

DWORD creation_disposition(int flags) {
  if (flags & O_CREAT) {
    if (flags & O_EXCL) return CREATE_NEW;
    return (flags & O_TRUNC) ? CREATE_ALWAYS : OPEN_ALWAYS;
  }
  return (flags & O_TRUNC) ? TRUNCATE_EXISTING : OPEN_EXISTING;
}

int open_file(const char* path, int flags, mode_t) {
  DWORD access = GENERIC_READ;
  if (flags & O_WRONLY) access = GENERIC_WRITE;
  if (flags & O_RDWR) access = GENERIC_READ | GENERIC_WRITE;
  HANDLE handle = CreateFileW(windows_path(path).c_str(), access,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              creation_disposition(flags), FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return fail_with_last_error();
  int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle),
                           (flags & (O_WRONLY | O_RDWR | O_APPEND)) | O_BINARY);
  if (fd < 0) {
    CloseHandle(handle);
    errno = EMFILE;
  }
  return fd;
}

int close_file(int fd) {
  return _close(fd);
}

off_t seek_file(int fd, off_t offset, int whence) {
  HANDLE handle = handle_of(fd);
  LARGE_INTEGER distance;
  distance.QuadPart = offset;
  LARGE_INTEGER position;
  DWORD method = whence == SEEK_SET ? FILE_BEGIN : whence == SEEK_CUR ? FILE_CURRENT : FILE_END;
  if (handle == INVALID_HANDLE_VALUE) return -1;
  if (GetFileType(handle) != FILE_TYPE_DISK) {
    errno = ESPIPE;  // a pipe or a device has no position to go back to
    return -1;
  }
  if (!SetFilePointerEx(handle, distance, &position, method)) {
    return static_cast<off_t>(fail_with_last_error());
  }
  return static_cast<off_t>(position.QuadPart);
}

}  // namespace

SysCalls sys = {read_file, write_file, open_file, close_file, seek_file};
