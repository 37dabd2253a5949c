#include "import/output_file.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/file_ops.h"
#include "platform/files.h"
#include "platform/sys.h"

namespace {

constexpr int k_standard_output = 1;
constexpr long long k_sync_step = 16 * 1024 * 1024;

// The temporary files being written, for the interruption handler: fixed storage, since the
// handler may neither allocate nor take a lock.
constexpr size_t k_max_guarded = 300;
std::array<std::array<char, 4096>, k_max_guarded> g_temporaries{};

void remove_temporaries_and_die(int signal_number) {
  for (auto& path : g_temporaries) {
    if (path[0]) remove_file(path.data());
  }
  end_interrupted_run(signal_number);
}

void guard(const std::string& path) {
  static bool installed = false;
  if (!installed) on_interruption(remove_temporaries_and_die);
  installed = true;
  for (auto& slot : g_temporaries) {
    if (!slot[0] && path.size() < slot.size()) {
      std::memcpy(slot.data(), path.c_str(), path.size() + 1);
      return;
    }
  }
}

void unguard(const std::string& path) {
  for (auto& slot : g_temporaries) {
    if (path == slot.data()) slot[0] = '\0';
  }
}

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
  fd_ = create_temporary(target, temporary_);
  if (fd_ < 0) {
    temporary_.clear();
    return errno;
  }
  guard(temporary_);
  return 0;
}

void OutputFile::flush() {
  if (used_ > 0 && error_ == 0) {
    sent_ += static_cast<long long>(used_);
    if (write_all(fd_, buffer_.data(), used_) != 0) error_ = errno;
  }
  unsynced_ += static_cast<long long>(used_);
  used_ = 0;
  // A big file goes to the disk while it is written, so that the sync at its end is short.
  if (!temporary_.empty() && unsynced_ >= k_sync_step) {
    begin_sync_to_disk(fd_);
    unsynced_ = 0;
  }
}

void OutputFile::write(std::string_view bytes) {
  if (bytes.size() > buffer_.size() - used_) flush();
  if (bytes.size() > buffer_.size()) {
    if (error_ == 0) {
      sent_ += static_cast<long long>(bytes.size());
      if (write_all(fd_, bytes.data(), bytes.size()) != 0) error_ = errno;
    }
    return;
  }
  std::memcpy(buffer_.data() + used_, bytes.data(), bytes.size());
  used_ += bytes.size();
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
  if (error_ == 0 && rename_without_replacing(temporary_, target_) != 0) error_ = errno;
  if (error_ != 0) remove_file(temporary_.c_str());
  unguard(temporary_);
  temporary_.clear();
  return error_;
}

void OutputFile::discard() {
  if (fd_ < 0) return;
  if (!temporary_.empty()) {
    sys.close(fd_);
    remove_file(temporary_.c_str());
    unguard(temporary_);
    temporary_.clear();
  }
  fd_ = -1;
  used_ = 0;
}
