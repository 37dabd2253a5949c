// Any bytes as an input file, read in pieces through reads of any sizes, some cut short by a
// signal: the pieces put together are the file with its carriage returns dropped, a leading
// byte-order mark dropped and cut at its first Ctrl-Z; each piece holds at most the asked
// length and ends with its only newline, unless it is full or the last; a rewind reads the same
// pieces again, and so do chunks of whole pieces; a disk that fails part way gives a part of the
// text and keeps the failure.

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "platform/sys.h"
#include "platform/text_input.h"

namespace {

constexpr int k_fake_fd = 1000;

struct FakeFile {
  std::string_view content;
  size_t position = 0;
  uint32_t chunk_state = 1;  // the sizes of the reads follow from it
  bool interrupt_next = false;
  size_t fail_from = SIZE_MAX;  // a read that starts here or later fails as a bad disk's does
};
FakeFile file;

ssize_t fake_read(int fd, void* buffer, size_t count) {
  fuzz_check(fd == k_fake_fd, "the input reads its own descriptor");
  file.chunk_state = file.chunk_state * 1103515245u + 12345u;
  if ((file.chunk_state >> 28) == 0 && !file.interrupt_next) {
    file.interrupt_next = true;
    errno = EINTR;
    return -1;
  }
  file.interrupt_next = false;
  if (file.position >= file.fail_from) {
    errno = EIO;
    return -1;
  }
  size_t chunk = 1 + (file.chunk_state >> 16) % 300;
  size_t left = file.content.size() - file.position;
  size_t n = std::min({count, chunk, left});
  std::memcpy(buffer, file.content.data() + file.position, n);
  file.position += n;
  return static_cast<ssize_t>(n);
}

off_t fake_lseek(int, off_t offset, int whence) {
  fuzz_check(offset == 0 && whence == SEEK_SET, "a rewind goes to the first byte");
  file.position = 0;
  return 0;
}

int fake_close(int) {
  return 0;
}

std::string expected_text(std::string_view content) {
  std::string text;
  for (char c : content) {
    if (c == 0x1A) break;
    if (c != '\r') text += c;
  }
  // A UTF-8 byte-order mark at the start of the text is no part of it.
  if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
  return text;
}

std::vector<std::string> read_pieces(TextInput& input, size_t max_length) {
  std::vector<std::string> pieces;
  std::string_view piece;
  while (input.next_piece(piece, max_length)) {
    fuzz_check(!piece.empty() && piece.size() <= max_length, "a piece holds 1..max bytes");
    size_t newline = piece.find('\n');
    fuzz_check(newline == std::string_view::npos || newline == piece.size() - 1,
               "a newline ends its piece");
    pieces.emplace_back(piece);
  }
  for (size_t i = 0; i + 1 < pieces.size(); ++i) {
    fuzz_check(pieces[i].back() == '\n' || pieces[i].size() == max_length,
               "only the last piece may end without a newline short of the length");
  }
  return pieces;
}

// The pieces of the chunks that read_chunk gives, cut as workers cut them.
std::vector<std::string> read_chunk_pieces(TextInput& input, size_t max_length, size_t target) {
  std::vector<std::string> pieces;
  std::vector<char> text(std::max<size_t>(target + max_length, 3));
  for (bool last = false; !last;) {
    size_t length =
        input.read_chunk(text.data(), text.size(), target, max_length, 1 + target % 7, last);
    fuzz_check(length <= text.size(), "a chunk fits its room");
    for (size_t at = 0; at < length;) {
      size_t piece = piece_length(text.data() + at, length - at, max_length);
      pieces.emplace_back(text.data() + at, piece);
      at += piece;
    }
  }
  return pieces;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Two bytes choose the piece length, four the sizes of the reads; the rest is the file.
  if (size < 6) return 0;
  size_t max_length = 1 + (data[0] | data[1] << 8) % 300;
  uint32_t chunk_seed =
      static_cast<uint32_t>(data[2] | data[3] << 8 | data[4] << 16 | data[5] << 24);
  std::string content(reinterpret_cast<const char*>(data) + 6, size - 6);
  ExactCopy exact(content);

  SysCalls saved = sys;
  sys.read = fake_read;
  sys.lseek = fake_lseek;
  sys.close = fake_close;
  file = FakeFile{exact.view(), 0, chunk_seed | 1, false};
  {
    TextInput input;
    input.attach(k_fake_fd);
    std::vector<std::string> first = read_pieces(input, max_length);
    std::string joined;
    for (const std::string& piece : first) joined += piece;
    fuzz_check(input.error() == 0, "reads that succeed leave no error");
    fuzz_check(joined == expected_text(content), "the pieces are the text of the file");
    fuzz_check(input.rewind(), "a rewind succeeds");
    fuzz_check(read_pieces(input, max_length) == first, "a rewind reads the same pieces");
    fuzz_check(input.rewind(), "a rewind succeeds");
    size_t target = 1 + (chunk_seed >> 4) % 500;
    fuzz_check(read_chunk_pieces(input, max_length, target) == first,
               "the chunks hold the pieces that next_piece hands out");

    // Once more, with the disk failing part way: what comes is the text up to there, and the
    // failure is kept, unless a Ctrl-Z ended the input before it.
    file.fail_from = (chunk_seed >> 8) % (content.size() + 1);
    fuzz_check(input.rewind(), "a rewind succeeds");
    joined.clear();
    for (const std::string& piece : read_pieces(input, max_length)) joined += piece;
    std::string text = expected_text(content);
    fuzz_check(text.starts_with(joined), "a failing disk gives a part of the text");
    fuzz_check(input.error() == EIO || joined == text, "the failure is kept");
    fuzz_check(input.close() == 0, "the close succeeds");
  }
  sys = saved;
  return 0;
}
