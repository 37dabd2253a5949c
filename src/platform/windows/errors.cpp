/*
 * Two constant tables, each searched from the top, carry a failure from Windows' numbering to
 * words. The code of a failed call goes through errno_from_windows_error into an errno value, and
 * error_text turns such a value into a message. The tables meet only in that value, so an errno
 * newly used in the first needs a row in the second to keep its wording.
 */
#include "platform/windows/errors.h"

#include "platform/console.h"

#include <windows.h>

#include <cerrno>
#include <cstring>

namespace {

struct ErrorMapping {
  unsigned long code;
  int error_number;
};

// Several codes share one errno, so the way back is lost: after a sharing violation a caller sees
// the same EACCES as after a denied access.
constexpr ErrorMapping k_error_mappings[] = {
    {ERROR_FILE_NOT_FOUND, ENOENT},
    {ERROR_PATH_NOT_FOUND, ENOENT},
    {ERROR_INVALID_DRIVE, ENOENT},
    {ERROR_INVALID_NAME, ENOENT},
    {ERROR_BAD_NETPATH, ENOENT},
    {ERROR_BAD_PATHNAME, ENOENT},
    {ERROR_BAD_NET_NAME, ENOENT},
    {ERROR_TOO_MANY_OPEN_FILES, EMFILE},
    {ERROR_ACCESS_DENIED, EACCES},
    {ERROR_SHARING_VIOLATION, EACCES},
    {ERROR_LOCK_VIOLATION, EACCES},
    {ERROR_INVALID_HANDLE, EBADF},
    {ERROR_NOT_ENOUGH_MEMORY, ENOMEM},
    {ERROR_OUTOFMEMORY, ENOMEM},
    {ERROR_WRITE_PROTECT, EROFS},
    {ERROR_FILE_EXISTS, EEXIST},
    {ERROR_ALREADY_EXISTS, EEXIST},
    {ERROR_DISK_FULL, ENOSPC},
    {ERROR_HANDLE_DISK_FULL, ENOSPC},
    {ERROR_NOT_ENOUGH_QUOTA, ENOSPC},
    {ERROR_BROKEN_PIPE, EPIPE},
    {ERROR_NO_DATA, EPIPE},
    {ERROR_FILENAME_EXCED_RANGE, ENAMETOOLONG},
    {ERROR_DIRECTORY, ENOTDIR},
    {ERROR_DIR_NOT_EMPTY, ENOTEMPTY},
    {ERROR_NEGATIVE_SEEK, EINVAL},
    {ERROR_SEEK_ON_DEVICE, ESPIPE},
    {ERROR_OPERATION_ABORTED, EINTR},
    {ERROR_NOT_SUPPORTED, ENOSYS},
    {ERROR_FILE_TOO_LARGE, EFBIG},
};

struct ErrorText {
  int error_number;
  const char* text;
};

// The texts of the errors a conversion can meet, in Linux's words: Windows' C library words
// several of them differently ("Filename too long", "No such device").
constexpr ErrorText k_error_texts[] = {
    {EPERM, "Operation not permitted"},
    {ENOENT, "No such file or directory"},
    {EINTR, "Interrupted system call"},
    {EIO, "Input/output error"},
    {ENXIO, "No such device or address"},
    {EBADF, "Bad file descriptor"},
    {EAGAIN, "Resource temporarily unavailable"},
    {ENOMEM, "Cannot allocate memory"},
    {EACCES, "Permission denied"},
    {EEXIST, "File exists"},
    {ENODEV, "No such device"},
    {ENOTDIR, "Not a directory"},
    {EISDIR, "Is a directory"},
    {EINVAL, "Invalid argument"},
    {EMFILE, "Too many open files"},
    {EFBIG, "File too large"},
    {ENOSPC, "No space left on device"},
    {ESPIPE, "Illegal seek"},
    {EROFS, "Read-only file system"},
    {EPIPE, "Broken pipe"},
    {ENAMETOOLONG, "File name too long"},
    {ENOSYS, "Function not implemented"},
    {ENOTEMPTY, "Directory not empty"},
};

}  // namespace

// ERROR_HANDLE_DISK_FULL, for one, gives ENOSPC, which error_text words as "No space left on
// device".
int errno_from_windows_error(unsigned long code) {
  for (const ErrorMapping& mapping : k_error_mappings) {
    if (mapping.code == code) return mapping.error_number;
  }
  // Code 0 ends here too, so the result is never 0 and cannot be taken for success.
  return EIO;
}

const char* error_text(int error_number) {
  for (const ErrorText& entry : k_error_texts) {
    if (entry.error_number == error_number) return entry.text;
  }
  // Unlike the literals above, this text may sit in a buffer that a later strerror call
  // overwrites.
  return std::strerror(error_number);
}
