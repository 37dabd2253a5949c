#include "platform/text_input.h"

#include <unistd.h>
#include <cerrno>
#include <cstring>

#include "platform/signals.h"
#include "platform/sys.h"

TextInput::~TextInput() {
  close();
  delete[] buffer_;
}

void TextInput::attach(int fd) {
  close();
  if (!buffer_) buffer_ = new char[k_capacity];
  fd_ = fd;
  begin_ = end_ = 0;
  at_end_ = false;
  at_start_ = true;
  error_ = 0;
}

int TextInput::close() {
  if (fd_ < 0) return 0;
  int result = sys.close(fd_) == 0 ? 0 : errno;
  fd_ = -1;
  return result;
}

bool TextInput::rewind() {
  if (fd_ < 0 || sys.lseek(fd_, 0, SEEK_SET) != 0) {
    // Reading on from where the stream stands would pass for a short file.
    error_ = fd_ < 0 ? EBADF : errno;
    at_end_ = true;
    begin_ = end_;
    return false;
  }
  begin_ = end_ = 0;
  at_end_ = false;
  at_start_ = true;
  error_ = 0;
  return true;
}

bool TextInput::fill() {
  if (at_end_) return false;
  if (begin_ > 0) {
    std::memmove(buffer_, buffer_ + begin_, end_ - begin_);
    end_ -= begin_;
    begin_ = 0;
  }
  for (;;) {
    ssize_t count = sys.read(fd_, buffer_ + end_, k_capacity - end_);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) {
      if (count < 0) error_ = errno;
      at_end_ = true;
      return false;
    }
    end_ += text_mode_bytes(buffer_ + end_, static_cast<size_t>(count), at_end_);
    return true;
  }
}

size_t text_mode_bytes(char* fresh, size_t length, bool& ended) {
  if (char* stop = static_cast<char*>(std::memchr(fresh, 0x1A, length))) {
    length = static_cast<size_t>(stop - fresh);
    ended = true;
  }
  if (char* carriage_return = static_cast<char*>(std::memchr(fresh, '\r', length))) {
    // Move the runs between carriage returns down: far fewer steps than a byte at a time.
    char* out = carriage_return;
    char* in = carriage_return + 1;
    char* stop = fresh + length;
    while (in < stop) {
      char* next = static_cast<char*>(std::memchr(in, '\r', static_cast<size_t>(stop - in)));
      char* run_end = next ? next : stop;
      std::memmove(out, in, static_cast<size_t>(run_end - in));
      out += run_end - in;
      in = run_end + 1;
    }
    length = static_cast<size_t>(out - fresh);
  }
  return length;
}

size_t byte_order_mark_length(const char* text, size_t length) {
  return length >= 3 && std::memcmp(text, "\xEF\xBB\xBF", 3) == 0 ? 3 : 0;
}

void TextInput::fill_to(size_t length) {
  while (end_ - begin_ < length && !at_end_) {
    if (!fill() && end_ == begin_) break;
  }
}

bool TextInput::next_piece_at_refill(std::string_view& piece, size_t max_length) {
  // Nothing is buffered before the first piece, so the first call comes here.
  if (at_start_) {
    fill_to(3);
    at_start_ = false;
    if (error_ != 0 && end_ - begin_ < 3) {
      begin_ = end_;  // a read error before a mark could be told from text: nothing was read
      return false;
    }
    begin_ += byte_order_mark_length(buffer_ + begin_, end_ - begin_);
  }
  fill_to(max_length);
  size_t available = end_ - begin_;
  if (available == 0) return false;
  if (available < max_length && error_ != 0 && !std::memchr(buffer_ + begin_, '\n', available)) {
    return false;  // a read error cut this line short: it is no line of the file
  }
  cut_piece(piece, available < max_length ? available : max_length);
  return true;
}

namespace {

// Where the last whole piece of text ends. text begins a piece; a piece ends at every newline
// and max_piece characters after the start of a line or of a piece cut so.
size_t last_piece_end(const char* text, size_t length, size_t max_piece) {
  size_t line_start = length;
  while (line_start > 0 && text[line_start - 1] != '\n') --line_start;
  size_t rest = length - line_start;
  return line_start + rest / max_piece * max_piece;
}

bool holds_a_whole_piece(const char* text, size_t length, size_t max_piece) {
  return length >= max_piece || std::memchr(text, '\n', length) != nullptr;
}

}  // namespace

size_t TextInput::fill_chunk(char* text, size_t capacity, size_t length, size_t target,
                             size_t max_piece, size_t read_bytes, bool& stopped) {
  while (!at_end_ && length < capacity &&
         (length < target || !holds_a_whole_piece(text, length, max_piece))) {
    if (held_signal() != 0) {
      stopped = true;
      at_end_ = true;
      break;
    }
    size_t room = capacity - length;
    ssize_t count = sys.read(fd_, text + length, room < read_bytes ? room : read_bytes);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) {
      if (count < 0) error_ = errno;
      at_end_ = true;
      break;
    }
    length += text_mode_bytes(text + length, static_cast<size_t>(count), at_end_);
  }
  return length;
}

size_t TextInput::read_chunk(char* text, size_t capacity, size_t target, size_t max_piece,
                             size_t read_bytes, bool& last) {
  // What the last chunk left after its last whole piece waits in the buffer.
  size_t length = end_ - begin_;
  std::memcpy(text, buffer_ + begin_, length);
  begin_ = end_ = 0;
  bool stopped = false;
  if (at_start_) {
    length = fill_chunk(text, capacity, length, 3, max_piece, read_bytes, stopped);
    at_start_ = false;
    // A read error before a mark could be told from text: nothing was read.
    if (error_ != 0 && length < 3) length = 0;
    size_t mark = byte_order_mark_length(text, length);
    std::memmove(text, text + mark, length - mark);
    length -= mark;
  }
  length = fill_chunk(text, capacity, length, target, max_piece, read_bytes, stopped);
  last = at_end_;
  if (last && error_ == 0 && !stopped) return length;
  // A line that a read error or a signal cut short is no line of the file.
  size_t end = last_piece_end(text, length, max_piece);
  if (last) return end;
  end_ = length - end;
  std::memcpy(buffer_, text + end, end_);
  return end;
}
