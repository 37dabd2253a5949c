#pragma once
// An output of the import: written under a temporary name in the target's folder and given its
// name, without replacing anything, only when it is complete; or standard output. A run ended
// from outside (Ctrl-C) removes the temporary files it holds.

#include <string>
#include <string_view>
#include <vector>

class OutputFile {
 public:
  OutputFile() = default;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  ~OutputFile();

  /// Starts the file target ("-": standard output) with a buffer of buffer_size bytes. Returns
  /// 0, or the errno value of a failed create.
  int open(const std::string& target, size_t buffer_size);

  /// Adds bytes; a failed write is kept and returned by finish().
  void write(std::string_view bytes);

  /// Writes out the rest, puts the data on the disk and gives the file its name. Returns 0, or
  /// the errno value of the failed step (EEXIST when the name was taken meanwhile); the
  /// temporary file is gone either way.
  int finish();

  /// Drops what was written: the temporary file is removed (standard output keeps its bytes).
  void discard();

  const std::string& target() const { return target_; }

 private:
  void flush();

  std::string target_;
  std::string temporary_;  // empty for standard output
  int fd_ = -1;
  int error_ = 0;
  std::vector<char> buffer_;
  size_t used_ = 0;
};
