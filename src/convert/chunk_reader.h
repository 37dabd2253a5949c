#pragma once
// An input file read in chunks of whole pieces, for workers that convert chunks apart from each
// other. Every chunk begins where the one-thread reader (platform/text_input.h) begins a piece,
// so that cutting a chunk's pieces anew gives exactly the pieces that reader hands out.

#include <cstddef>
#include <cstring>

#include "convert/point_reader.h"

/// The reading state of one pass over an input, used by one reader at a time.
struct ChunkSource {
  int fd = -1;
  size_t read_bytes = 64 * 1024;  // asked of one read
  bool ended = false;             // no more bytes will come: end of file, Ctrl-Z or read error
  int error = 0;                  // the errno of a failed read
  bool at_start = true;           // no text read yet: a byte-order mark may stand first
  char carry[k_max_piece_length] = {};  // the text after the last chunk's last whole piece
  size_t carried = 0;
};

/// Fills text, with room for capacity >= target + k_max_piece_length bytes, with the next
/// chunk and returns its length: at least target bytes where the input has them, ending where a
/// piece ends. last is set when no chunk follows (the end of the input, a Ctrl-Z or a read
/// error); the last chunk holds all the text that remains, but for a line cut short by a read
/// error. A byte-order mark that begins the text is dropped.
size_t read_chunk(ChunkSource& source, char* text, size_t capacity, size_t target, bool& last);

/// The length of the piece at text, with left bytes of the chunk from there: up to and with the
/// first newline, at most k_max_piece_length bytes, as the one-thread reader cuts it.
inline size_t piece_length(const char* text, size_t left) {
  size_t window = left < k_max_piece_length ? left : k_max_piece_length;
  const char* newline = static_cast<const char*>(std::memchr(text, '\n', window));
  return newline ? static_cast<size_t>(newline - text) + 1 : window;
}
