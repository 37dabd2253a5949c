#pragma once
// The lines of an input, read in large blocks: LF, CR LF and CR all end a line. A line may be of
// any length, but only its first k_line_window bytes are kept: the rest is passed over as it is
// read, so that memory is one block whatever the input.

#include <cstring>
#include <string_view>
#include <vector>

/// The most of a line that is kept; a longer line is handed out cut to it.
constexpr size_t k_line_window = 64 * 1024;

class LineReader {
 public:
  /// Reads from fd, which stays the caller's to close.
  explicit LineReader(int fd);

  /// The next line without its end, at most k_line_window bytes of it (cut() tells that it was
  /// longer), valid until the next call. False at the end of the input or on a read error (then
  /// error() is the errno value).
  bool next(std::string_view& line) {
    // The usual line, inline: an LF ends it, before any CR and within what is held.
    if (after_ == After::nothing && carriage_return_ >= begin_ && returns_searched_to_ == end_) {
      const char* start = buffer_.data() + begin_;
      size_t before_cr = carriage_return_ - begin_;
      const void* lf = std::memchr(start, '\n', before_cr);
      if (!lf) return next_line(line, before_cr);
      size_t length = static_cast<size_t>(static_cast<const char*>(lf) - start);
      if (length <= k_line_window) {
        line = {start, length};
        begin_ += length + 1;
        return true;
      }
    }
    return next_line(line, 0);
  }

  /// The usual lines held, at once: whole lines that an LF ends, none of them longer than
  /// k_line_window bytes, before any CR, copied into out (at most room bytes, each with its LF).
  /// Returns their length: 0 when the next line is not such a line, or none is held whole
  /// (next() then takes it).
  size_t take_lines(char* out, size_t room);

  /// True when the last line handed out was longer than k_line_window bytes and was cut.
  bool cut() const { return cut_; }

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
  // What comes before the next line: nothing, an LF that belongs to the CR that ended the last
  // line, or the rest of a line that was cut; cut_line only keeps the next line off the inline
  // way, so that cut_ is cleared.
  enum class After { nothing, line_feed, rest, cut_line };

  bool fill();  // reads more behind what is held; false at the end or on an error
  // next() for every other case; searched bytes after begin_ are known to hold no LF.
  bool next_line(std::string_view& line, size_t searched);
  bool skip_rest();  // passes over the rest of a cut line; false at the end or on an error
  bool keep_window(std::string_view& line);  // cuts a line found whole to the window; true

  int fd_;
  std::vector<char> buffer_;
  size_t begin_ = 0;  // the first byte not yet returned
  size_t end_ = 0;    // the end of the bytes held
  bool at_end_ = false;
  After after_ = After::nothing;
  bool cut_ = false;
  size_t carriage_return_ = 0;  // the first CR at or after begin_, or end_ when none is held
  size_t returns_searched_to_ = static_cast<size_t>(-1);  // carriage_return_ holds up to here
  int error_ = 0;
  long long bytes_read_ = 0;
};
