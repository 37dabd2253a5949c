/*
 * Hands out lines as views into one buffer: next() searches the unread bytes, begin_ to end_, for
 * a newline and calls fill() for more, which moves them and so invalidates earlier views.
 */
#include "preview/line_source.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/sys.h"

LineSource::LineSource(int fd) : fd_(fd), buffer_(k_buffer_size, '\0') {}

// Moves the unread bytes to the front and reads more behind them. False at the end of the file
// or on a read error (error_ set).
bool LineSource::fill() {
  if (at_eof_) return false;
  std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
  end_ -= begin_;
  begin_ = 0;
  for (;;) {
    ssize_t got = sys.read(fd_, buffer_.data() + end_, buffer_.size() - end_);
    if (got > 0) {
      end_ += static_cast<size_t>(got);
      return true;
    }
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) error_ = errno;
    at_eof_ = true;
    return false;
  }
}

SourceLineStatus LineSource::next(std::string_view& line) {
  size_t searched = begin_;
  const char* newline = nullptr;
  for (;;) {
    newline =
        static_cast<const char*>(std::memchr(buffer_.data() + searched, '\n', end_ - searched));
    // 4097 unread bytes may still be a full line and its CR; 4098 without a newline cannot.
    // Stopping there also leaves fill() room to read into.
    if (newline || end_ - begin_ > k_max_line_length + 1) break;
    size_t offset = end_ - begin_;  // all of it searched already
    if (!fill()) break;
    // fill() has moved the unread bytes to the front, so the position is worked out afresh.
    searched = begin_ + offset;
  }
  if (error_ != 0) {
    ++line_number_;
    return SourceLineStatus::read_error;
  }
  size_t stop = newline ? static_cast<size_t>(newline - buffer_.data()) : end_;
  if (!newline && stop == begin_) return SourceLineStatus::end;
  ++line_number_;
  size_t length = stop - begin_;
  if (length > 0 && buffer_[stop - 1] == '\r') --length;
  line = std::string_view(buffer_.data() + begin_, std::min(length, k_max_line_length));
  // begin_ stays put here, so another call would meet the same line again.
  if (length > k_max_line_length) return SourceLineStatus::too_long;
  begin_ = newline ? stop + 1 : stop;
  return SourceLineStatus::line;
}
