#include "import/split_files.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/file_ops.h"
#include "platform/files.h"
#include "platform/sys.h"
#include "platform/temporary_files.h"

namespace {

constexpr size_t k_chunk_bytes = 512;
constexpr size_t k_staging_bytes = 64 * 1024;

}  // namespace

struct SplitFiles::Chunk {
  uint32_t next;
  uint32_t used;
  char bytes[k_chunk_bytes - 2 * sizeof(uint32_t)];
};

SplitFiles::SplitFiles(size_t pool_bytes)
    : chunk_count_(static_cast<uint32_t>(std::max<size_t>(pool_bytes / k_chunk_bytes, 1))) {}

SplitFiles::~SplitFiles() {
  discard();
}

int SplitFiles::add(const std::string& target, int& error) {
  if (!pool_) {
    pool_.reset(new Chunk[chunk_count_]);  // not value-initialized: pages come as they are used
    staging_.resize(k_staging_bytes);
  }
  File file;
  file.target = target;
  file.last = k_none;
  file.fd = create_temporary(target, file.temporary, file.guard);
  if (file.fd < 0 && out_of_descriptors()) {
    file.fd = create_temporary(target, file.temporary, file.guard);
  }
  if (file.fd < 0) {
    error = errno;
    return -1;
  }
  if (open_files_ < max_open_files_) {
    ++open_files_;
  } else if (sys.close(file.fd) != 0) {
    error = errno;
    remove_guarded(file.guard);
    return -1;
  } else {
    file.fd = -1;
  }
  files_.push_back(std::move(file));
  return static_cast<int>(files_.size() - 1);
}

void SplitFiles::append(int number, std::string_view bytes) {
  File& file = files_[static_cast<size_t>(number)];
  while (!bytes.empty()) {
    Chunk* tail = file.last == k_none ? nullptr : &pool_[file.last];
    if (!tail || tail->used == sizeof tail->bytes) {
      if (chunks_used_ == chunk_count_) {
        write_out();
        continue;  // the file's chunks are gone with the others'
      }
      uint32_t taken = chunks_used_++;
      pool_[taken].next = k_none;
      pool_[taken].used = 0;
      if (tail) {
        tail->next = taken;
      } else {
        file.first = taken;
      }
      file.last = taken;
      tail = &pool_[taken];
    }
    size_t count = std::min(bytes.size(), sizeof tail->bytes - tail->used);
    std::memcpy(tail->bytes + tail->used, bytes.data(), count);
    tail->used += static_cast<uint32_t>(count);
    bytes.remove_prefix(count);
  }
}

bool SplitFiles::out_of_descriptors() {
  if ((errno != EMFILE && errno != ENFILE) || open_files_ == 0) return false;
  // A lower limit on descriptors than the files held: none is held any more.
  for (size_t number = 0; number < files_.size(); ++number) {
    File& file = files_[number];
    if (file.fd >= 0 && sys.close(file.fd) != 0) fail(number, errno);
    file.fd = -1;
  }
  open_files_ = 0;
  max_open_files_ = 0;
  return true;
}

int SplitFiles::open_again(const File& file) {
  int fd = open_to_append(file.temporary);
  if (fd < 0 && out_of_descriptors()) fd = open_to_append(file.temporary);
  return fd;
}

void SplitFiles::fail(size_t number, int error) {
  if (error_ != 0) return;
  error_ = error;
  failed_ = number;
}

// Writes one file's chunks: gathered into the staging buffer, so that a file takes one write a
// buffer's worth however small its chunks.
void SplitFiles::write_file(File& file, size_t number) {
  if (file.last == k_none) return;
  file.last = k_none;  // its chunks go back to the pool, written or, after a failure, dropped
  if (error_ != 0) return;
  bool opened = file.fd < 0;
  if (opened) {
    file.fd = open_again(file);
    if (file.fd < 0) {
      fail(number, errno);
      return;
    }
  }
  size_t staged = 0;
  for (uint32_t at = file.first; at != k_none; at = pool_[at].next) {
    const Chunk& chunk = pool_[at];
    if (staged + chunk.used > staging_.size()) {
      if (error_ == 0 && write_all(file.fd, staging_.data(), staged) != 0) fail(number, errno);
      staged = 0;
    }
    std::memcpy(staging_.data() + staged, chunk.bytes, chunk.used);
    staged += chunk.used;
  }
  if (error_ == 0 && write_all(file.fd, staging_.data(), staged) != 0) fail(number, errno);
  if (opened) {
    if (sys.close(file.fd) != 0) fail(number, errno);
    file.fd = -1;
  }
}

void SplitFiles::write_out() {
  for (size_t number = 0; number < files_.size(); ++number) write_file(files_[number], number);
  chunks_used_ = 0;
}

int SplitFiles::finish(int& failed) {
  write_out();
  for (size_t number = 0; number < files_.size() && error_ == 0; ++number) {
    File& file = files_[number];
    if (file.fd < 0) file.fd = open_again(file);
    // The data must be on the disk before the name is, or a crash could leave an empty file.
    if (file.fd < 0 || sync_to_disk(file.fd) != 0) fail(number, errno);
    if (file.fd >= 0 && sys.close(file.fd) != 0) fail(number, errno);
    file.fd = -1;
  }
  // One by one, each rename and the list's entry together: a signal in between removes the
  // files renamed and those still to be, and so does a failure here.
  for (size_t number = 0; number < files_.size() && error_ == 0; ++number) {
    if (rename_guarded(files_[number].guard, files_[number].target) != 0) fail(number, errno);
  }
  int error = error_;
  failed = static_cast<int>(failed_);
  if (error != 0) {
    discard();
    return error;
  }
  for (File& file : files_) keep_guarded(file.guard);
  files_.clear();
  open_files_ = 0;
  return 0;
}

void SplitFiles::discard() {
  for (File& file : files_) {
    if (file.fd >= 0) sys.close(file.fd);
    remove_guarded(file.guard);
  }
  files_.clear();
  open_files_ = 0;
  chunks_used_ = 0;
}
