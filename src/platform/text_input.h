#pragma once
// An input file read as a text-mode stream of the old system: carriage returns are dropped
// wherever they stand and a Ctrl-Z ends the input. A UTF-8 byte-order mark at the very start of
// the text (as spreadsheets write before CSV) is dropped too. The text is handed out in pieces
// of at most a given length, each up to and including a newline, as a fixed-size line buffer
// reads it: one piece a call (next_piece), or chunks of whole pieces for readers that cut the
// pieces apart themselves (read_chunk).

#include <cstddef>
#include <cstring>
#include <string_view>

/// The length of the piece that text begins, with left bytes of text there: up to and with its
/// first newline, at most max_length bytes.
inline size_t piece_length(const char* text, size_t left, size_t max_length) {
  size_t window = left < max_length ? left : max_length;
  const char* newline = static_cast<const char*>(std::memchr(text, '\n', window));
  return newline ? static_cast<size_t>(newline - text) + 1 : window;
}

class TextInput {
 public:
  TextInput() = default;
  TextInput(const TextInput&) = delete;
  TextInput& operator=(const TextInput&) = delete;
  ~TextInput();

  /// Takes over an open descriptor (closed by close() or the destructor).
  void attach(int fd);

  /// The next piece: up to and including the next newline, but at most max_length characters
  /// (after carriage returns are dropped). False at the end of the input or on a read error;
  /// the text of a line that a read error cut short is not handed out.
  bool next_piece(std::string_view& piece, size_t max_length) {
    // Inline while max_length bytes are buffered, which hold a whole piece: it is called once a
    // line.
    if (end_ - begin_ < max_length) return next_piece_at_refill(piece, max_length);
    cut_piece(piece, max_length);
    return true;
  }
  /// The next chunk of whole pieces of at most max_piece characters, for readers that cut them
  /// apart themselves (with piece_length): copied into text, which has room for capacity >=
  /// target + max_piece bytes (and at least 3, for a byte-order mark), in reads of at most
  /// read_bytes. Returns its length: at least target where the input has that much, and ending
  /// where a piece ends, so that the pieces of the chunks are those next_piece hands out. last is
  /// set when no chunk follows: at the end of the input, on a read error (the text of a line it cut
  /// short is dropped) and when a terminating signal is held (held_signal()), which stops the reads
  /// at once.
  size_t read_chunk(char* text, size_t capacity, size_t target, size_t max_piece, size_t read_bytes,
                    bool& last);

  /// Back to the first byte, with the end and error state cleared. When seeking fails it
  /// returns false and the stream stands at its end with error() set.
  bool rewind();

  /// The errno of a failed read, or 0.
  int error() const { return error_; }

  /// The descriptor read (-1 when none is attached).
  int descriptor() const { return fd_; }

  /// Closes the descriptor. Returns 0, or the errno of a failed close.
  int close();

 private:
  bool fill();
  void fill_to(size_t length);
  bool next_piece_at_refill(std::string_view& piece, size_t max_length);
  // Reads on into text until it holds at least target bytes and a whole piece, the input ends
  // or a signal is held (stopped set).
  size_t fill_chunk(char* text, size_t capacity, size_t length, size_t target, size_t max_piece,
                    size_t read_bytes, bool& stopped);

  // Hands out the buffered text up to and including its first newline within window bytes.
  void cut_piece(std::string_view& piece, size_t window) {
    piece = std::string_view(buffer_ + begin_, piece_length(buffer_ + begin_, window, window));
    begin_ += piece.size();
  }

  static constexpr size_t k_capacity = 256 * 1024;
  int fd_ = -1;
  char* buffer_ = nullptr;
  size_t begin_ = 0;
  size_t end_ = 0;
  bool at_end_ = false;   // no more bytes will come: end of file, Ctrl-Z or an error
  bool at_start_ = true;  // nothing handed out yet: a byte-order mark may stand first
  int error_ = 0;
};

/// Makes freshly read bytes the text that a text-mode stream of the old system reads: cut at a
/// Ctrl-Z (which sets ended) and without carriage returns. Returns the text's length.
size_t text_mode_bytes(char* fresh, size_t length, bool& ended);

/// The length of the UTF-8 byte-order mark that text begins with: 3, or 0 when it begins with
/// none (text shorter than 3 characters may be its whole input).
size_t byte_order_mark_length(const char* text, size_t length);
