#include "convert/chunk_reader.h"

#include <cerrno>

#include "platform/sys.h"
#include "platform/text_input.h"

namespace {

// Where the last whole piece of text ends. text begins a piece; a piece ends at every newline
// and k_max_piece_length characters after the start of a line or of a piece cut so.
size_t last_piece_end(const char* text, size_t length) {
  size_t line_start = length;
  while (line_start > 0 && text[line_start - 1] != '\n') --line_start;
  size_t rest = length - line_start;
  return line_start + rest / k_max_piece_length * k_max_piece_length;
}

bool holds_a_whole_piece(const char* text, size_t length) {
  return length >= k_max_piece_length || std::memchr(text, '\n', length) != nullptr;
}

// Reads on until text holds at least target bytes and a whole piece, or the input ends.
size_t fill_text(ChunkSource& source, char* text, size_t capacity, size_t length, size_t target) {
  while (!source.ended && (length < target || !holds_a_whole_piece(text, length))) {
    size_t room = capacity - length;
    ssize_t count =
        sys.read(source.fd, text + length, room < source.read_bytes ? room : source.read_bytes);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) {
      if (count < 0) source.error = errno;
      source.ended = true;
      break;
    }
    length += text_mode_bytes(text + length, static_cast<size_t>(count), source.ended);
  }
  return length;
}

}  // namespace

size_t read_chunk(ChunkSource& source, char* text, size_t capacity, size_t target, bool& last) {
  size_t length = source.carried;
  std::memcpy(text, source.carry, length);
  source.carried = 0;
  if (source.at_start) {
    length = fill_text(source, text, capacity, length, 3);
    source.at_start = false;
    // A read error before a mark could be told from text: nothing was read.
    if (source.error != 0 && length < 3) length = 0;
    size_t mark = byte_order_mark_length(text, length);
    std::memmove(text, text + mark, length - mark);
    length -= mark;
  }
  length = fill_text(source, text, capacity, length, target);
  last = source.ended;
  // A line that a read error cut short is no line of the file.
  if (last && source.error == 0) return length;
  size_t end = last_piece_end(text, length);
  if (last) return end;
  source.carried = length - end;
  std::memcpy(source.carry, text + end, source.carried);
  return end;
}
