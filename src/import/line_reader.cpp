#include "import/line_reader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/sys.h"

namespace {

constexpr size_t k_block = 256 * 1024;

}  // namespace

LineReader::LineReader(int fd) : fd_(fd), buffer_(k_block) {}

bool LineReader::fill() {
  if (at_end_) return false;
  if (begin_ > 0) {
    std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
    end_ -= begin_;
    begin_ = 0;
  }
  if (buffer_.size() - end_ < k_block / 4) buffer_.resize(buffer_.size() * 2);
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

bool LineReader::next(std::string_view& line) {
  size_t searched = 0;  // bytes after begin_ known to hold no line end
  for (;;) {
    if (skip_line_feed_ && begin_ < end_) {
      if (buffer_[begin_] == '\n') ++begin_;
      skip_line_feed_ = false;
    }
    const char* start = buffer_.data() + begin_;
    size_t held = end_ - begin_;
    const char* lf = static_cast<const char*>(std::memchr(start + searched, '\n', held - searched));
    size_t scan = lf ? static_cast<size_t>(lf - start) : held;
    const char* cr = static_cast<const char*>(std::memchr(start + searched, '\r', scan - searched));
    if (cr || lf) {
      const char* stop = cr ? cr : lf;
      line = {start, static_cast<size_t>(stop - start)};
      size_t used = line.size() + 1;
      if (cr && cr + 1 == lf) {
        ++used;
      } else if (cr && cr + 1 == buffer_.data() + end_) {
        skip_line_feed_ = true;  // its LF, if any, is in the next block
      }
      begin_ += used;
      return true;
    }
    searched = held;
    if (!fill()) {
      if (begin_ == end_) return false;
      line = {buffer_.data() + begin_, end_ - begin_};
      begin_ = end_;
      return true;
    }
  }
}
