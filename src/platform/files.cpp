/*
 * Finds files by names typed in any letter case, and opens or creates them under strict
 * conditions. resolve_path rebuilds a path from left to right, listing a directory only where the
 * exact name is missing. The opening functions take a path literally, so a typed path goes through
 * resolve_path first.
 */
#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>

#include "platform/sys.h"

namespace {

bool path_exists(const std::string& path) {
  // lstat does not follow links, so a dangling symbolic link still counts as an exact match.
  struct stat info;
  return lstat(path.c_str(), &info) == 0;
}

// The name in directory that equals component but for letter case; the smallest such name when
// there are several, so the choice does not depend on the directory's order. Empty when none.
std::string find_case_insensitive(const std::string& directory, std::string_view component) {
  DIR* dir = opendir(directory.empty() ? "." : directory.c_str());
  if (!dir) return {};
  std::string best;
  while (struct dirent* entry = readdir(dir)) {
    std::string_view name(entry->d_name);
    // Names compare by byte value: with README and Readme both present, readme gives README, since
    // 'E' sorts before 'e'.
    if (equal_ignoring_case(name, component) && (best.empty() || name < best)) best = name;
  }
  closedir(dir);
  return best;
}

}  // namespace

char lower_ascii(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool equal_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (lower_ascii(a[i]) != lower_ascii(b[i])) return false;
  }
  return true;
}

std::string resolve_path(std::string_view path) {
  bool absolute = !path.empty() && (path[0] == '/' || path[0] == '\\');
  std::string resolved(absolute ? 1 : 0, '/');
  size_t start = absolute ? 1 : 0;
  // With docs/A.TXT on disk, "Docs\a.txt" first becomes "docs/", then "docs/A.TXT". Each search
  // uses the part already corrected. A trailing separator leaves one last empty component, which
  // adds nothing.
  while (start <= path.size()) {
    size_t end = path.find_first_of("/\\", start);
    if (end == std::string_view::npos) end = path.size();
    std::string_view component = path.substr(start, end - start);
    bool last = end == path.size();
    if (!component.empty()) {
      std::string candidate = resolved + std::string(component);
      if (component != "." && component != ".." && !path_exists(candidate)) {
        std::string match = find_case_insensitive(resolved, component);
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
  // Without O_NONBLOCK, opening a FIFO that has no writer would hang before its type could be
  // checked.
  int fd = sys.open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC, 0);
  if (fd < 0) return -1;
  struct stat info;
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    int error = errno;
    if (error == 0 || S_ISDIR(info.st_mode)) error = S_ISDIR(info.st_mode) ? EISDIR : ENXIO;
    sys.close(fd);
    // Closing may change errno, so the saved reason is put back last.
    errno = error;
    return -1;
  }
  int flags = fcntl(fd, F_GETFL);
  if (flags >= 0) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  return fd;
}

bool regular_file_readable(const std::string& path) {
  int fd = open_for_reading(path);
  if (fd < 0) return false;
  sys.close(fd);
  return true;
}

int create_new_file(const std::string& path) {
  // O_EXCL makes the existence check and the creation one step, so two processes cannot both
  // create the name.
  return sys.open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
}

long long file_size(int fd) {
  struct stat info;
  return fstat(fd, &info) == 0 ? static_cast<long long>(info.st_size) : -1;
}
