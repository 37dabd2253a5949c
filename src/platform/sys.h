#pragma once
// The system calls the program makes on files and the terminal, gathered in one table so that a
// test can make a read, a write or an open fail without hooks elsewhere in the code.

#include <sys/types.h>

struct SysCalls {
  ssize_t (*read)(int fd, void* buffer, size_t count);
  ssize_t (*write)(int fd, const void* buffer, size_t count);
  int (*open)(const char* path, int flags, mode_t mode);
  int (*close)(int fd);
  off_t (*lseek)(int fd, off_t offset, int whence);
};

/// The table in use; it starts with the real calls.
extern SysCalls sys;

/// Writes all of the bytes, retrying short writes and EINTR. Returns 0, or -1 with errno set.
/// written, when given, gets the count of bytes that reached the file.
int write_all(int fd, const char* data, size_t count, size_t* written = nullptr);
