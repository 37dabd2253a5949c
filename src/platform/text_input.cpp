#include "platform/text_input.h"

#include <unistd.h>
#include <cerrno>
#include <cstring>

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
