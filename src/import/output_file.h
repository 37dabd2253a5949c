#pragma once
// The one output of an input: written under a temporary name in the target's folder and given
// its name, without replacing anything, only when it is complete; or standard output. A run
// ended by a signal removes the temporary file (temporary_files.h).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct GuardedFile;

class OutputFile {
 public:
  OutputFile() = default;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  ~OutputFile();

  /// Starts the file target ("-": standard output) with a buffer of buffer_size bytes. Returns
  /// 0, or the errno value of a failed create.
  int open(const std::string& target, size_t buffer_size);

  /// Room for count bytes (at most the buffer's size) at the end of the buffer, to be filled
  /// and then taken with commit.
  char* room(size_t count) {
    if (buffer_.size() - used_ < count) flush();
    return buffer_.data() + used_;
  }

  /// Adds lines as room(room_each), copying and commit would, each line's, in the same writes:
  /// line k ends at ends[k] of text, the first begins at start. A write of a whole buffer's
  /// lines goes straight from text.
  void write_lines(const char* text, const uint32_t* ends, size_t start, size_t count,
                   size_t room_each);

  /// Takes the bytes written into room() up to end.
  void commit(const char* end) { used_ = static_cast<size_t>(end - buffer_.data()); }

  /// Writes out the rest, puts the data on the disk and gives the file its name. Returns 0, or
  /// the errno value of the failed step (EEXIST when the name was taken meanwhile); the
  /// temporary file is gone either way.
  int finish();

  /// Drops what was written: the temporary file is removed (standard output keeps its bytes).
  void discard();

  const std::string& target() const { return target_; }

  /// True when bytes went out to standard output: a discard cannot take them back.
  bool sent_out() const { return target_ == "-" && sent_ > 0; }

 private:
  void flush();
  void send(const char* bytes, size_t count);  // a write of the buffer's, from bytes

  std::string target_;
  std::string temporary_;  // empty for standard output
  GuardedFile* guard_ = nullptr;
  int fd_ = -1;
  int error_ = 0;
  std::vector<char> buffer_;
  size_t used_ = 0;
  long long unsynced_ = 0;  // bytes written since the disk was last asked to take them
  long long sent_ = 0;      // bytes handed to write_all
};
