#include "platform/posix/directory_index.h"

#include <dirent.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/files.h"

namespace {

constexpr uint32_t k_watched =
    IN_CREATE | IN_MOVED_TO | IN_DELETE | IN_MOVED_FROM | IN_DELETE_SELF | IN_ONLYDIR;

std::string folded(std::string_view name) {
  std::string result(name);
  for (char& c : result) c = lower_ascii(c);
  return result;
}

template <typename Names>
void add_name(Names& names, std::string_view name) {
  std::string& kept = names[folded(name)];
  if (kept.empty() || name < kept) kept = name;
}

}  // namespace

DirectoryIndex::DirectoryIndex(unsigned long lookups_before_indexing, size_t directories_kept,
                               size_t names_kept)
    : lookups_before_indexing_(lookups_before_indexing),
      directories_kept_(directories_kept > 0 ? directories_kept : 1),
      names_kept_(names_kept) {}

DirectoryIndex::~DirectoryIndex() {
  if (notices_ >= 0 && owner_ == getpid()) close(notices_);
}

size_t DirectoryIndex::directories() const {
  size_t count = 0;
  for (const auto& directory : kept_) count += directory->watch >= 0 ? 1 : 0;
  return count;
}

size_t DirectoryIndex::names() const {
  size_t count = 0;
  for (const auto& directory : kept_) count += directory->names.size();
  return count;
}

std::string DirectoryIndex::find(const std::string& directory, std::string_view component) {
  std::string opened = directory.empty() ? "." : directory;
  Directory listing;  // for this lookup only, when the directory cannot be followed
  bool few_so_far = ++lookups_ <= lookups_before_indexing_;
  Directory* index = few_so_far ? nullptr : current(opened);
  if (!index) {
    if (!list(listing, opened)) return {};
    index = &listing;
  }
  auto found = index->names.find(folded(component));
  return found == index->names.end() ? std::string() : found->second;
}

void DirectoryIndex::apply_notice(int watch, uint32_t mask, std::string_view name) {
  for (const auto& directory : kept_) {
    if (mask & IN_Q_OVERFLOW) directory->stale = true;
    if (directory->watch < 0 || directory->watch != watch) continue;
    if (mask & (IN_DELETE_SELF | IN_IGNORED)) {
      directory->watch = -1;  // the kernel has dropped the watch
      forget(*directory);
    } else if (mask & (IN_CREATE | IN_MOVED_TO)) {
      add_name(directory->names, name);
    } else if (mask & (IN_DELETE | IN_MOVED_FROM)) {
      directory->stale = true;  // another name of that form may be the smallest now
    }
  }
}

void DirectoryIndex::start_afresh_after_fork() {
  close(notices_);  // the parent's watches stay: removing them here would remove them there
  for (const auto& directory : kept_) directory->watch = -1;
  kept_.clear();
  notices_ = -2;
  lookups_ = 0;
  uses_ = 0;
}

// The index of the directory opened as `opened`, up to date; null when there is none to be had
// (no notices, a directory that cannot be watched or listed).
DirectoryIndex::Directory* DirectoryIndex::current(const std::string& opened) {
  if (notices_ >= 0 && owner_ != getpid()) start_afresh_after_fork();
  if (notices_ == -2) {
    notices_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    owner_ = getpid();
  }
  if (notices_ < 0) return nullptr;
  struct stat state;
  if (stat(opened.c_str(), &state) != 0 || !S_ISDIR(state.st_mode)) return nullptr;
  // After the stat: a directory removed before it, whose inode may be in use again, is forgotten.
  read_notices();
  Directory* index = kept_directory(state.st_dev, state.st_ino);
  if (!index) {
    index = &new_directory();
    index->device = state.st_dev;
    index->inode = state.st_ino;
    // Watched before it is listed, so that no change falls between the two.
    index->watch = inotify_add_watch(notices_, opened.c_str(), k_watched);
    if (index->watch < 0) return nullptr;
  }
  index->last_use = ++uses_;
  if (index->stale) {
    struct stat listed;
    if (!list(*index, opened) || stat(opened.c_str(), &listed) != 0 ||
        listed.st_ino != index->inode || listed.st_dev != index->device) {
      forget(*index);  // replaced while it was watched and listed
      return nullptr;
    }
    index->stale = false;
    keep_within_bounds(*index);
  }
  return index;
}

DirectoryIndex::Directory* DirectoryIndex::kept_directory(dev_t device, ino_t inode) {
  for (const auto& directory : kept_) {
    if (directory->watch >= 0 && directory->device == device && directory->inode == inode) {
      return directory.get();
    }
  }
  return nullptr;
}

// A forgotten directory's place, a new one, or else the place of the least recently used.
DirectoryIndex::Directory& DirectoryIndex::new_directory() {
  Directory* oldest = nullptr;
  for (const auto& directory : kept_) {
    if (directory->watch < 0) {
      forget(*directory);
      return *directory;
    }
    if (!oldest || directory->last_use < oldest->last_use) oldest = directory.get();
  }
  if (kept_.size() < directories_kept_) {
    kept_.push_back(std::make_unique<Directory>());
    return *kept_.back();
  }
  forget(*oldest);
  return *oldest;
}

// Forgets the least recently used directories until the names of the others fit; the directory
// in use stays, however many names it holds.
void DirectoryIndex::keep_within_bounds(const Directory& in_use) {
  size_t held = names() - in_use.names.size();
  while (held > names_kept_) {
    Directory* oldest = nullptr;
    for (const auto& directory : kept_) {
      if (directory.get() == &in_use || directory->watch < 0) continue;
      if (!oldest || directory->last_use < oldest->last_use) oldest = directory.get();
    }
    if (!oldest) return;
    held -= oldest->names.size();
    forget(*oldest);
  }
}

bool DirectoryIndex::list(Directory& directory, const std::string& opened) {
  directory.names.clear();
  ++listings_;
  DIR* dir = opendir(opened.c_str());
  if (!dir) return false;
  while (struct dirent* entry = readdir(dir)) add_name(directory.names, entry->d_name);
  closedir(dir);
  return true;
}

void DirectoryIndex::forget(Directory& directory) {
  if (directory.watch >= 0) inotify_rm_watch(notices_, directory.watch);
  directory = Directory{};
}

// Applies the notices that came since the last lookup.
void DirectoryIndex::read_notices() {
  alignas(struct inotify_event) char buffer[4096];
  for (;;) {
    ssize_t count = read(notices_, buffer, sizeof buffer);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) return;
    for (ssize_t at = 0; at < count;) {
      const auto* notice = reinterpret_cast<const struct inotify_event*>(buffer + at);
      at += static_cast<ssize_t>(sizeof(struct inotify_event) + notice->len);
      apply_notice(notice->wd, notice->mask, notice->len > 0 ? notice->name : "");
    }
  }
}
