#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/sys.h"

namespace {

bool path_exists(const std::string& path) {
  struct stat info;
  return lstat(path.c_str(), &info) == 0;
}

std::string folded(std::string_view name) {
  std::string result(name);
  for (char& c : result) c = lower_ascii(c);
  return result;
}

// Listing a directory for every lookup made a folder of thousands of inputs cost the square of
// their number. So a directory is listed once, into an index of its names by their lower-case
// form, and kept up to date by the kernel's notices of names made and removed in it (its own
// scripts included). Without notices every lookup lists the directory, as it always did.
struct DirectoryIndex {
  dev_t device = 0;
  ino_t inode = 0;
  int watch = -1;
  bool stale = true;  // to be listed again before it is used
  unsigned long last_use = 0;
  // Each lower-case form with the smallest name of that form, so that the choice does not
  // depend on the directory's order.
  std::unordered_map<std::string, std::string> names;
};

// A few directories at a time: inputs, block drawings and scripts lie in a handful of them.
constexpr size_t k_max_indexes = 8;
constexpr uint32_t k_watched =
    IN_CREATE | IN_MOVED_TO | IN_DELETE | IN_MOVED_FROM | IN_DELETE_SELF | IN_ONLYDIR;

// Closing a notice descriptor can cost the kernel milliseconds at exit, more than a run of a
// few files spends on its lookups: the first lookups of a run list the directory instead.
constexpr unsigned long k_lookups_before_indexing = 8;

struct DirectoryIndexes {
  int notices = -2;  // the notice descriptor; -2 not yet opened, -1 not available
  pid_t owner = 0;   // the process that opened it: a forked child must not take its notices
  unsigned long lookups = 0;
  unsigned long uses = 0;
  std::vector<std::unique_ptr<DirectoryIndex>> kept;
};
DirectoryIndexes indexes;

void add_name(DirectoryIndex& index, std::string_view name) {
  std::string& kept = index.names[folded(name)];
  if (kept.empty() || name < kept) kept = name;
}

void forget(DirectoryIndex& index) {
  if (index.watch >= 0) inotify_rm_watch(indexes.notices, index.watch);
  index = DirectoryIndex{};
}

// Applies the notices that came since the last lookup.
void read_notices() {
  alignas(struct inotify_event) char buffer[4096];
  for (;;) {
    ssize_t count = read(indexes.notices, buffer, sizeof buffer);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) return;
    for (ssize_t at = 0; at < count;) {
      const auto* notice = reinterpret_cast<const struct inotify_event*>(buffer + at);
      at += static_cast<ssize_t>(sizeof(struct inotify_event) + notice->len);
      for (const auto& index : indexes.kept) {
        if (notice->mask & IN_Q_OVERFLOW) index->stale = true;
        if (index->watch != notice->wd) continue;
        if (notice->mask & (IN_DELETE_SELF | IN_IGNORED)) {
          index->watch = -1;  // the kernel has dropped the watch
          forget(*index);
        } else if (notice->mask & (IN_CREATE | IN_MOVED_TO)) {
          add_name(*index, notice->name);
        } else if (notice->mask & (IN_DELETE | IN_MOVED_FROM)) {
          index->stale = true;  // another name of that form may be the smallest now
        }
      }
    }
  }
}

bool list_directory(DirectoryIndex& index, const std::string& opened) {
  index.names.clear();
  DIR* dir = opendir(opened.c_str());
  if (!dir) return false;
  while (struct dirent* entry = readdir(dir)) add_name(index, entry->d_name);
  closedir(dir);
  return true;
}

DirectoryIndex& index_to_reuse() {
  if (indexes.kept.size() < k_max_indexes) {
    indexes.kept.push_back(std::make_unique<DirectoryIndex>());
    return *indexes.kept.back();
  }
  DirectoryIndex* oldest = indexes.kept.front().get();
  for (const auto& index : indexes.kept) {
    if (index->last_use < oldest->last_use) oldest = index.get();
  }
  forget(*oldest);
  return *oldest;
}

// The index of the directory opened as `opened`, up to date; null when there is none to be had
// (no notices, a directory that cannot be watched or listed).
DirectoryIndex* current_index(const std::string& opened) {
  if (indexes.notices >= 0 && indexes.owner != getpid()) {
    close(indexes.notices);  // the parent's watches stay: this process starts afresh
    indexes = DirectoryIndexes{};
  }
  if (indexes.notices == -2) {
    indexes.notices = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    indexes.owner = getpid();
  }
  if (indexes.notices < 0) return nullptr;
  struct stat state;
  if (stat(opened.c_str(), &state) != 0 || !S_ISDIR(state.st_mode)) return nullptr;
  // After the stat: a directory removed before it, whose inode may be in use again, is forgotten.
  read_notices();
  DirectoryIndex* index = nullptr;
  for (const auto& kept : indexes.kept) {
    if (kept->watch >= 0 && kept->device == state.st_dev && kept->inode == state.st_ino) {
      index = kept.get();
    }
  }
  if (!index) {
    index = &index_to_reuse();
    index->device = state.st_dev;
    index->inode = state.st_ino;
    // Watched before it is listed, so that no change falls between the two.
    index->watch = inotify_add_watch(indexes.notices, opened.c_str(), k_watched);
    if (index->watch < 0) return nullptr;
  }
  index->last_use = ++indexes.uses;
  if (index->stale) {
    struct stat listed;
    if (!list_directory(*index, opened) || stat(opened.c_str(), &listed) != 0 ||
        listed.st_ino != index->inode || listed.st_dev != index->device) {
      forget(*index);  // replaced while it was watched and listed
      return nullptr;
    }
    index->stale = false;
  }
  return index;
}

// The name in directory that equals component but for letter case; the smallest such name when
// there are several, so the choice does not depend on the directory's order. Empty when none.
std::string find_case_insensitive(const std::string& directory, std::string_view component) {
  std::string opened = directory.empty() ? "." : directory;
  DirectoryIndex listing;  // for this lookup only, when the directory cannot be followed
  bool few_so_far = ++indexes.lookups <= k_lookups_before_indexing;
  DirectoryIndex* index = few_so_far ? nullptr : current_index(opened);
  if (!index) {
    if (!list_directory(listing, opened)) return {};
    index = &listing;
  }
  auto found = index->names.find(folded(component));
  return found == index->names.end() ? std::string() : found->second;
}

}  // namespace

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
  int fd = sys.open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC, 0);
  if (fd < 0) return -1;
  struct stat info;
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    int error = errno;
    if (error == 0 || S_ISDIR(info.st_mode)) error = S_ISDIR(info.st_mode) ? EISDIR : ENXIO;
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
