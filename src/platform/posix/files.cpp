#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <vector>

#include "platform/posix/directory_index.h"
#include "platform/sys.h"

namespace {

bool path_exists(const std::string& path) {
  struct stat info;
  return lstat(path.c_str(), &info) == 0;
}

// A run's inputs, block drawings and scripts may lie in a handful of directories or in one
// folder each: every directory is kept while the names of the others stay within about five
// megabytes (some 100 bytes a name), and while the kernel's watches, of which a user has a
// limited number, stay within a few thousand.
constexpr unsigned long k_lookups_before_indexing = 8;
constexpr size_t k_directories_kept = 4096;
constexpr size_t k_names_kept = 50000;

}  // namespace

DirectoryIndex& run_directory_index() {
  static DirectoryIndex index(k_lookups_before_indexing, k_directories_kept, k_names_kept);
  return index;
}

std::string resolve_path(std::string_view path) {
  bool absolute = !path.empty() && (path[0] == '/' || path[0] == '\\');
  std::string resolved(absolute ? 1 : 0, '/');
  size_t start = absolute ? 1 : 0;
  while (start <= path.size()) {
    size_t end = path.find_first_of("/\\", start);
    if (end == std::string_view::npos) end = path.size();
    std::string_view component = path.substr(start, end - start);
    bool last = end == path.size();
    if (!component.empty()) {
      std::string candidate = resolved + std::string(component);
      if (component != "." && component != ".." && !path_exists(candidate)) {
        std::string match = run_directory_index().find(resolved, component);
        if (!match.empty()) candidate = resolved + match;
      }
      resolved = std::move(candidate);
      if (!last) resolved += '/';
    } else if (!last && !resolved.empty() && resolved.back() != '/') {
      resolved += '/';
    }
    start = end + 1;
  }
  return resolved;
}

int open_for_reading(const std::string& path) {
  errno = 0;
  int fd = sys.open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC, 0);
  if (fd < 0) return -1;
  struct stat info;
  int error = 0;
  if (fstat(fd, &info) != 0) {
    error = errno;  // the mode is not to be read then
  } else if (!S_ISREG(info.st_mode)) {
    error = S_ISDIR(info.st_mode) ? EISDIR : ENXIO;
  }
  if (error != 0) {
    sys.close(fd);
    errno = error;
    return -1;
  }
  int flags = fcntl(fd, F_GETFL);
  if (flags >= 0) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  return fd;
}

int create_new_file(const std::string& path) {
  return sys.open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
}

int open_to_append(const std::string& path) {
  return sys.open(path.c_str(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_CLOEXEC, 0);
}

long long file_size(int fd) {
  struct stat info;
  return fstat(fd, &info) == 0 ? static_cast<long long>(info.st_size) : -1;
}

std::vector<std::string> list_plain_files(const std::string& directory) {
  std::vector<std::string> names;
  DIR* dir = opendir(directory.empty() ? "." : directory.c_str());
  if (!dir) return names;
  std::string path = directory.empty() ? "./" : directory;
  if (path.back() != '/') path += '/';
  const size_t directory_length = path.size();
  while (const struct dirent* entry = readdir(dir)) {
    std::string_view name(entry->d_name);
    if (name.front() == '.') continue;
    path.resize(directory_length);
    path += name;
    struct stat info;  // stat, not lstat: a link to a regular file counts as one
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
    names.emplace_back(name);
  }
  closedir(dir);
  return names;
}

bool is_device_name(std::string_view) {
  return false;  // devices live in /dev, not in every directory
}
