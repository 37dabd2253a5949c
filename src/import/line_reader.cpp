#include "import/line_reader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/sys.h"

namespace {

constexpr size_t k_block = 256 * 1024;

// The last LF of text, or nullptr.
const char* last_line_feed(const char* text, size_t length) {
  for (const char* at = text + length; at != text;) {
    if (*--at == '\n') return at;
  }
  return nullptr;
}

}  // namespace

LineReader::LineReader(int fd) : fd_(fd), buffer_(k_block) {}

size_t LineReader::take_lines(char* out, size_t room) {
  // Only where next() would go the inline way: nothing pending, and the CRs held known.
  if (after_ != After::nothing || carriage_return_ < begin_ || returns_searched_to_ != end_) {
    return 0;
  }
  const char* start = buffer_.data() + begin_;
  const char* last = last_line_feed(start, std::min(carriage_return_ - begin_, room));
  if (!last) return 0;
  size_t length = static_cast<size_t>(last - start) + 1;
  // No line longer than the window: an LF in every stretch of the window's length and one.
  for (size_t at = 0; length - at > k_line_window + 1;) {
    const char* line_feed = last_line_feed(start + at, k_line_window + 1);
    if (!line_feed) {
      length = at;  // the line at at is longer: next() cuts it
      break;
    }
    at = static_cast<size_t>(line_feed - start) + 1;
  }
  std::memcpy(out, start, length);
  begin_ += length;
  return length;
}

bool LineReader::fill() {
  if (at_end_) return false;
  if (begin_ > 0) {
    std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
    end_ -= begin_;
    begin_ = 0;
  }
  // What is held is less than a window (more would have been cut), so a block has room.
  for (;;) {
    ssize_t got = sys.read(fd_, buffer_.data() + end_, buffer_.size() - end_);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      at_end_ = true;
      if (got < 0) error_ = errno;
      return false;
    }
    end_ += static_cast<size_t>(got);
    bytes_read_ += got;
    return true;
  }
}

std::string_view LineReader::peek(size_t count) {
  while (end_ - begin_ < count && fill()) {
  }
  return {buffer_.data() + begin_, std::min(count, end_ - begin_)};
}

void LineReader::skip(size_t count) {
  begin_ += std::min(count, end_ - begin_);
}

bool LineReader::keep_window(std::string_view& line) {
  if (line.size() > k_line_window) {
    line = line.substr(0, k_line_window);
    cut_ = true;
    if (after_ == After::nothing) after_ = After::cut_line;
  }
  return true;
}

bool LineReader::skip_rest() {
  for (;;) {
    const char* start = buffer_.data() + begin_;
    const char* end = buffer_.data() + end_;
    const char* stop = static_cast<const char*>(std::memchr(start, '\n', end_ - begin_));
    if (!stop) stop = end;
    const void* cr = std::memchr(start, '\r', static_cast<size_t>(stop - start));
    if (cr) stop = static_cast<const char*>(cr);
    if (stop < end) {
      begin_ = static_cast<size_t>(stop - buffer_.data()) + 1;
      after_ = *stop == '\r' ? After::line_feed : After::nothing;
      return true;
    }
    begin_ = end_;
    if (!fill()) {
      after_ = After::nothing;
      return false;
    }
    returns_searched_to_ = static_cast<size_t>(-1);  // the bytes moved
  }
}

bool LineReader::next_line(std::string_view& line, size_t searched) {
  cut_ = false;
  if (after_ == After::cut_line) after_ = After::nothing;
  if (after_ == After::rest && !skip_rest()) return false;
  for (;;) {
    if (after_ == After::line_feed && begin_ < end_) {
      if (buffer_[begin_] == '\n') ++begin_;
      after_ = After::nothing;
    }
    // Where the next CR is, looked for once over all that is held rather than once a line, so
    // that a file of LF line ends costs one search a line.
    if (carriage_return_ < begin_ || returns_searched_to_ != end_) {
      const void* cr = std::memchr(buffer_.data() + begin_, '\r', end_ - begin_);
      carriage_return_ =
          cr ? static_cast<size_t>(static_cast<const char*>(cr) - buffer_.data()) : end_;
      returns_searched_to_ = end_;
    }
    const char* start = buffer_.data() + begin_;
    size_t before_cr = carriage_return_ - begin_;
    const char* lf = static_cast<const char*>(
        searched < before_cr ? std::memchr(start + searched, '\n', before_cr - searched) : nullptr);
    if (lf) {
      line = {start, static_cast<size_t>(lf - start)};
      begin_ += line.size() + 1;
      return keep_window(line);
    }
    if (carriage_return_ < end_) {
      line = {start, before_cr};
      begin_ = carriage_return_ + 1;
      if (begin_ < end_) {
        if (buffer_[begin_] == '\n') ++begin_;
      } else {
        after_ = After::line_feed;  // its LF, if any, is in the next block
      }
      return keep_window(line);
    }
    if (end_ - begin_ > k_line_window) {
      // Longer than the window and not yet ended: the window now, the rest passed over later.
      line = {start, k_line_window};
      begin_ += k_line_window;
      after_ = After::rest;
      cut_ = true;
      return true;
    }
    searched = end_ - begin_;
    if (!fill()) {
      if (begin_ == end_) return false;
      line = {buffer_.data() + begin_, end_ - begin_};
      begin_ = end_;
      return keep_window(line);
    }
    returns_searched_to_ = static_cast<size_t>(-1);  // the bytes moved
  }
}
