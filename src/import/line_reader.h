#pragma once
// The lines of an input, read in large blocks: LF, CR LF and CR all end a line, and a line may be
// of any length (the block grows to hold it). Memory stays that of the longest line.

#include <cstring>
#include <string_view>
#include <vector>

class LineReader {
 public:
  /// Reads from fd, which stays the caller's to close.
  explicit LineReader(int fd);

  /// The next line without its end, valid until the next call. False at the end of the input
  /// or on a read error (then error() is the errno value).
  bool next(std::string_view& line) {
    // The usual line, inline: an LF ends it, before any CR and within what is held.
    if (!skip_line_feed_ && carriage_return_ >= begin_ && returns_searched_to_ == end_) {
      const char* start = buffer_.data() + begin_;
      size_t before_cr = carriage_return_ - begin_;
      const void* lf = std::memchr(start, '\n', before_cr);
      if (lf) {
        line = {start, static_cast<size_t>(static_cast<const char*>(lf) - start)};
        begin_ += line.size() + 1;
        return true;
      }
      return next_line(line, before_cr);
    }
    return next_line(line, 0);
  }

  /// The errno value of a failed read, or 0.
  int error() const { return error_; }

  /// The bytes read from the input so far.
  long long bytes_read() const { return bytes_read_; }

  /// The first bytes of the input, read without taking them: at most count bytes, fewer at the
  /// end of the input or on an error. Only before the first next().
  std::string_view peek(size_t count);

  /// Drops count bytes at the start of what is buffered (a byte-order mark seen by peek).
  void skip(size_t count);

 private:
  bool fill();  // reads more behind what is held; false at the end or on an error
  // next() for every other case; searched bytes after begin_ are known to hold no LF.
  bool next_line(std::string_view& line, size_t searched);

  int fd_;
  std::vector<char> buffer_;
  size_t begin_ = 0;  // the first byte not yet returned
  size_t end_ = 0;    // the end of the bytes held
  bool at_end_ = false;
  bool skip_line_feed_ = false;  // the last line ended in CR at the end of the buffer
  size_t carriage_return_ = 0;   // the first CR at or after begin_, or end_ when none is held
  size_t returns_searched_to_ = static_cast<size_t>(-1);  // carriage_return_ holds up to here
  int error_ = 0;
  long long bytes_read_ = 0;
};
