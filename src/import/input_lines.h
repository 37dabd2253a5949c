#pragma once
// The lines of one input, in order, numbered: the first few thousand data lines read ahead (the
// sample the layout is found from, which also tells the encoding), then the rest as it comes.
// The empty and comment lines before the first data line are only counted, however many there
// are, and every line is kept to the line reader's window: memory is bounded whatever the input.

#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "import/layout.h"
#include "import/line_reader.h"

struct InputLine {
  long long number = 0;  // 1-based
  std::string_view text;
  bool cut = false;  // the line was longer than the reader's window: text is its start
};

/// A line held to be read again (or read ahead): its text and whether it was cut.
struct HeldLine {
  std::string text;
  bool cut = false;
  long long repeat = 1;  // the same line this many times (the empty and comment lines)
};

class InputLines {
 public:
  InputLines() = default;
  InputLines(const InputLines&) = delete;
  InputLines& operator=(const InputLines&) = delete;
  ~InputLines();

  /// Opens the file ("-": standard input). Returns 0 or the errno value.
  int open(const std::string& input);

  /// Reads ahead the sample: lines until a few thousand hold data or a megabyte of lines from
  /// the first data line on is read. Returns 0 or the errno value of a failed read.
  int read_sample();

  /// The lines of the sample that hold data (no empty lines, no comments, none with a NUL byte,
  /// none longer than the reader's window).
  const std::vector<SampleLine>& sample() const { return sample_; }

  /// The first data line of the sample that holds a NUL byte, or 0.
  long long nul_line() const { return nul_line_; }

  /// True when the sample is not UTF-8, so that the file is read as Latin-1.
  bool latin1() const { return latin1_; }

  /// True when the file is UTF-16: it begins with its byte-order mark, or its first characters
  /// are ASCII in UTF-16 without one.
  bool utf16() const { return utf16_; }

  /// The next line, valid until the next call; false at the end or on a read error.
  bool next(InputLine& line) {
    if (!ahead_.empty()) return next_ahead(line);
    if (!reader_->next(line.text)) return false;
    // Member by member: a whole new record stored at once would be read back in pieces that
    // its stores do not match, which stalls every line.
    line.number = ++number_;
    line.cut = reader_->cut();
    return true;
  }

  /// The usual lines that follow, at once, as LineReader::take_lines has them; 0 while lines
  /// read ahead are waiting. Lines taken so are not numbered: next() numbers on without them.
  size_t take_lines(char* out, size_t room) {
    return ahead_.empty() ? reader_->take_lines(out, room) : 0;
  }

  /// Puts back lines taken, to be read again from the one numbered first_number on.
  void read_again(std::vector<HeldLine>& lines, long long first_number);

  int error() const { return reader_ ? reader_->error() : 0; }
  long long bytes_read() const { return reader_ ? reader_->bytes_read() : 0; }
  /// The size of the input, or -1 when it cannot be told (a pipe).
  long long size() const { return size_; }
  /// True every few megabytes of input.
  bool progress_due();

 private:
  bool next_ahead(InputLine& line);  // the next of the lines read ahead

  int fd_ = -1;
  bool owned_ = false;
  std::unique_ptr<LineReader> reader_;
  std::deque<HeldLine> ahead_;  // the lines read ahead and not yet taken
  std::vector<SampleLine> sample_;
  long long number_ = 0;
  long long size_ = -1;
  long long next_progress_ = 0;
  long long nul_line_ = 0;
  bool latin1_ = false;
  bool utf16_ = false;
  std::string current_;
};
