#include "platform/temporary_files.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/file_ops.h"
#include "platform/files.h"
#include "platform/signals.h"

struct GuardedFile {
  std::unique_ptr<char[]> name;
  size_t capacity = 0;
  std::atomic<bool> listed{false};
  GuardedFile* next = nullptr;
};

namespace {

std::atomic<GuardedFile*> g_head{nullptr};

// The entries taken off the list, for new names; only steps touch it, never the handler.
std::vector<GuardedFile*>& idle_entries() {
  static std::vector<GuardedFile*> idle;
  return idle;
}

// Sets the entry's name; an entry only while it is not marked (see the header).
void set_name(GuardedFile& entry, const std::string& path) {
  if (entry.capacity < path.size() + 1) {
    entry.capacity = path.size() + 1;
    entry.name = std::make_unique<char[]>(entry.capacity);
  }
  std::memcpy(entry.name.get(), path.c_str(), path.size() + 1);
}

// A marked entry named path: an idle one taken again, or a new one linked in at the head.
GuardedFile* list(const std::string& path) {
  std::vector<GuardedFile*>& idle = idle_entries();
  if (!idle.empty()) {
    GuardedFile* entry = idle.back();
    idle.pop_back();
    set_name(*entry, path);
    entry->listed.store(true, std::memory_order_release);
    return entry;
  }
  auto* entry = new GuardedFile;  // never freed: the handler may be walking past it
  set_name(*entry, path);
  entry->listed.store(true, std::memory_order_relaxed);
  entry->next = g_head.load(std::memory_order_relaxed);
  g_head.store(entry, std::memory_order_release);
  return entry;
}

void unlist(GuardedFile* entry) {
  entry->listed.store(false, std::memory_order_release);
  idle_entries().push_back(entry);
}

}  // namespace

int create_temporary(const std::string& target, std::string& path, GuardedFile*& guard) {
  guard = nullptr;
  for (int attempt = 0; attempt < 100; ++attempt) {
    path = target + "." + std::to_string(process_number()) + "." + std::to_string(attempt) + ".tmp";
    begin_uninterrupted_step();
    int fd = create_new_file(path);
    int error = errno;
    if (fd >= 0) guard = list(path);
    end_uninterrupted_step();
    if (fd >= 0 || error != EEXIST) {
      errno = error;
      return fd;
    }
  }
  return -1;
}

int rename_guarded(GuardedFile* guard, const std::string& to) {
  begin_uninterrupted_step();
  std::string from = guard->name.get();
  int result = rename_without_replacing(from, to);
  int error = errno;
  if (result == 0) {
    // Unmarked for the new name: the entry's file is the one the rename moved.
    guard->listed.store(false, std::memory_order_release);
    set_name(*guard, to);
    guard->listed.store(true, std::memory_order_release);
  }
  end_uninterrupted_step();
  errno = error;
  return result;
}

void keep_guarded(GuardedFile* guard) {
  begin_uninterrupted_step();
  unlist(guard);
  end_uninterrupted_step();
}

void remove_guarded(GuardedFile* guard) {
  begin_uninterrupted_step();
  remove_file(guard->name.get());
  unlist(guard);
  end_uninterrupted_step();
}

void remove_guarded_files() {
  for (GuardedFile* entry = g_head.load(std::memory_order_acquire); entry; entry = entry->next) {
    if (entry->listed.load(std::memory_order_acquire)) remove_file(entry->name.get());
  }
}
