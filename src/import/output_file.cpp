#include "import/output_file.h"

#include <cerrno>
#include <cstring>

#include "platform/file_ops.h"
#include "platform/sys.h"
#include "platform/temporary_files.h"

namespace {

constexpr int k_standard_output = 1;
constexpr long long k_sync_step = 16 * 1024 * 1024;

}  // namespace

OutputFile::~OutputFile() {
  discard();
}

int OutputFile::open(const std::string& target, size_t buffer_size) {
  target_ = target;
  error_ = 0;
  used_ = 0;
  unsynced_ = 0;
  sent_ = 0;
  buffer_.resize(buffer_size);
  if (target == "-") {
    fd_ = k_standard_output;
    return 0;
  }
  fd_ = create_temporary(target, temporary_, guard_);
  if (fd_ < 0) {
    temporary_.clear();
    return errno;
  }
  return 0;
}

void OutputFile::flush() {
  send(buffer_.data(), used_);
  used_ = 0;
}

void OutputFile::send(const char* bytes, size_t count) {
  if (count > 0 && error_ == 0) {
    sent_ += static_cast<long long>(count);
    if (write_all(fd_, bytes, count) != 0) error_ = errno;
  }
  unsynced_ += static_cast<long long>(count);
  // A big file goes to the disk while it is written, so that the sync at its end is short.
  if (!temporary_.empty() && unsynced_ >= k_sync_step) {
    begin_sync_to_disk(fd_);
    unsynced_ = 0;
  }
}

void OutputFile::write_lines(const char* text, const uint32_t* ends, size_t start, size_t count,
                             size_t room_each) {
  for (size_t line = 0; line < count;) {
    if (buffer_.size() - used_ < room_each) flush();
    // The lines that each find room_each bytes free when they come, copied at once.
    size_t end = start;
    while (line < count && buffer_.size() - used_ - (end - start) >= room_each) end = ends[line++];
    if (used_ == 0 && line < count) {
      send(text + start, end - start);  // a whole buffer's write, made without the copy
    } else {
      std::memcpy(buffer_.data() + used_, text + start, end - start);
      used_ += end - start;
    }
    start = end;
  }
}

int OutputFile::finish() {
  if (fd_ < 0) return error_;
  flush();
  if (temporary_.empty()) {
    fd_ = -1;
    return error_;
  }
  // The data must be on the disk before the name is, or a crash could leave an empty file.
  if (error_ == 0 && sync_to_disk(fd_) != 0) error_ = errno;
  if (sys.close(fd_) != 0 && error_ == 0) error_ = errno;
  fd_ = -1;
  if (error_ == 0 && rename_guarded(guard_, target_) != 0) error_ = errno;
  if (error_ != 0) {
    remove_guarded(guard_);
  } else {
    keep_guarded(guard_);
  }
  temporary_.clear();
  return error_;
}

void OutputFile::discard() {
  if (fd_ < 0) return;
  if (!temporary_.empty()) {
    sys.close(fd_);
    remove_guarded(guard_);
    temporary_.clear();
  }
  fd_ = -1;
  used_ = 0;
}
