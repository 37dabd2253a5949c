#pragma once
// The lines of a file read through a fixed buffer, so a file of any size needs the same memory.
// A line ends with LF or CR LF; the last line may lack its line end.

#include <cstddef>
#include <string>
#include <string_view>

/// Longest line accepted, its line end not counted; a script line is far shorter.
constexpr size_t k_max_line_length = 4096;

enum class SourceLineStatus { line, end, too_long, read_error };

class LineSource {
 public:
  /// Reads the open descriptor fd from its current position; the descriptor stays the caller's.
  explicit LineSource(int fd);
  LineSource(const LineSource&) = delete;
  LineSource& operator=(const LineSource&) = delete;

  /// Gives the next line without its line end in line (valid until the next call). On too_long
  /// line holds the line's first k_max_line_length bytes; on read_error, error() is the errno.
  SourceLineStatus next(std::string_view& line);

  /// Number of the line last given, counting from 1.
  size_t line_number() const { return line_number_; }
  int error() const { return error_; }

 private:
  bool fill();

  static constexpr size_t k_buffer_size = 64 * 1024;
  int fd_;
  std::string buffer_;
  size_t begin_ = 0;
  size_t end_ = 0;
  bool at_eof_ = false;
  size_t line_number_ = 0;
  int error_ = 0;
};
