#pragma once
// File lookups as the program's users expect them from a system with case-insensitive names:
// every component of a path is found exactly first, else by a case-insensitive (ASCII) match in
// its directory; '\' separates components like '/'. A directory is listed once and then
// followed through the kernel's notices of its changes, so that a lookup costs about the same
// however many names the directory holds.

#include <string>
#include <string_view>
#include <vector>

/// The path with '\' read as '/' and each component replaced by the name it matches on disk;
/// a component that matches nothing is kept as typed.
std::string resolve_path(std::string_view path);

/// Opens an existing file for reading (never blocking on a FIFO). Returns the descriptor, or -1
/// with errno set; a directory or other file that is not a regular file fails with EISDIR or
/// ENXIO. The path is used as given (resolve it first).
int open_for_reading(const std::string& path);

/// The size in bytes of the open file fd, or -1 when it cannot be told.
long long file_size(int fd);

/// True when path (as given) names a regular file that can be opened for reading.
bool regular_file_readable(const std::string& path);

/// Creates a new file for writing; never opens an existing file or follows a symbolic link.
/// Returns the descriptor, or -1 with errno set (EEXIST when the name is taken).
int create_new_file(const std::string& path);

/// Opens a file this run created (never through a symbolic link) to write at its end. Returns
/// the descriptor, or -1 with errno set.
int open_to_append(const std::string& path);

/// The lower-case letter of an ASCII upper-case letter; any other byte as it is.
char lower_ascii(char c);

/// The names of the regular files in directory (links to them count) that a listing shows:
/// hidden files (and on Windows system files) left out, in the order the directory lists them.
/// Empty when the directory cannot be read.
std::vector<std::string> list_plain_files(const std::string& directory);

/// True when the last component of path names a device that exists in every directory (on
/// Windows NUL, CON, PRN, AUX, COM1-9, LPT1-9 in any case and with any extension); false on a
/// system without such names.
bool is_device_name(std::string_view path);

/// Case-insensitive comparison of ASCII letters; other bytes compare as they are.
bool equal_ignoring_case(std::string_view a, std::string_view b);
