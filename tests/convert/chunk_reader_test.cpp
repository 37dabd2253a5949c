/*
 * Reads the same file through TextInput and through read_chunk with piece_length, and compares the
 * two lists of pieces. TextInput serves as the reference, so no expected pieces are written out by
 * hand. Each comparison is repeated over failure offsets, chunk sizes and read sizes, with the
 * failing disk in place for both readers.
 */
#include "convert/chunk_reader.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>
#include <string>
#include <vector>

#include "platform/sys.h"
#include "platform/text_input.h"
#include "support/failing_disk.h"
#include "support/temp_dir.h"

namespace {

// The pieces, and "error" after them when the input ended in a read error.
std::vector<std::string> pieces_of_text_input(const std::string& path) {
  TextInput input;
  input.attach(::open(path.c_str(), O_RDONLY));
  std::vector<std::string> pieces;
  std::string_view piece;
  while (input.next_piece(piece, k_max_piece_length)) pieces.emplace_back(piece);
  // The marker makes a failed read differ from a plain end of input, even where the pieces before
  // it are the same.
  if (input.error() != 0) pieces.emplace_back("error");
  return pieces;
}

std::vector<std::string> pieces_of_chunks(const std::string& path, size_t target,
                                          size_t read_bytes) {
  ChunkSource source;
  source.fd = ::open(path.c_str(), O_RDONLY);
  source.read_bytes = read_bytes;
  // The room beyond target lets a chunk hold a whole piece of the greatest length even when target
  // is 1.
  std::vector<char> text(target + k_max_piece_length);
  std::vector<std::string> pieces;
  // The loop asks for a chunk at least once, so empty input is covered. It relies on read_chunk
  // setting last at a read error as well as at the end.
  for (bool last = false; !last;) {
    size_t length = read_chunk(source, text.data(), text.size(), target, last);
    for (size_t at = 0; at < length;) {
      // Cutting starts afresh in each chunk, so a chunk that ended inside a piece would show up as
      // two pieces where TextInput gives one.
      size_t piece = piece_length(text.data() + at, length - at);
      pieces.emplace_back(text.data() + at, piece);
      at += piece;
    }
  }
  ::close(source.fd);
  if (source.error != 0) pieces.emplace_back("error");
  return pieces;
}

// Cut into chunks of any size and read in reads of any size, also when a read fails anywhere,
// an input gives exactly the pieces the one-thread reader gives.
TEST(ReadChunk, PiecesAreThoseOfTheOneThreadReader) {
  const std::string long_line = std::string(300, '7') + "\n";
  const std::string mark = "\xEF\xBB\xBF";  // a UTF-8 byte-order mark
  // The NUL case passes its length, 11, because a string built from the bare literal would end at
  // the first NUL.
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"lines", "1 2\n3 4\n\n5 6\n"},
      {"short_first_lines", "7\n\n1 2\n"},
      {"no_final_newline", "1 2\n3 4"},
      {"crs_anywhere", "1\r 2\r\n\r\r3,4\r\n5\r"},
      {"ctrl_z_ends_it", "1 2\n3 \x1a 4\n5 6\n"},
      {"nuls", std::string("1\0 2\n\0\n3 4\n", 11)},
      {"piece_of_134_then_newline", std::string(134, '1') + "\n2 3\n"},
      {"long_lines", long_line + "1 2\n" + long_line + long_line},
      {"long_line_with_crs", std::string(133, '1') + "\r\r" + std::string(140, '2') + "\r\n"},
      {"long_tail_without_newline", "1 2\n" + std::string(400, '9')},
      {"empty", ""},
      {"byte_order_mark", mark + "1 2\n3 4\n"},
      {"byte_order_mark_after_a_cr", "\r" + mark + "1 2\n"},
      {"byte_order_mark_alone", mark},
      {"byte_order_mark_not_first", "1 2\n" + mark + "3 4\n"},
      {"start_of_a_byte_order_mark", mark.substr(0, 2)},
  };
  for (const auto& c : cases) {
    ScopedTempDir dir;
    dir.write("in.txt", c.bytes);
    // The low offsets fall in or just behind a leading byte-order mark; 140 and 300 fall within
    // the lines that are longer than one piece.
    for (off_t failing_at : {-1, 0, 1, 2, 3, 4, 6, 140, 300}) {
      FailingDisk disk(failing_at);
      std::vector<std::string> expected = pieces_of_text_input("in.txt");
      // Targets 134 and 135 lie on either side of the end of the 134-byte piece. Reads of one byte
      // part every CR from its LF and split the byte-order mark.
      for (size_t target : {1, 2, 7, 134, 135, 1000}) {
        for (size_t read_bytes : {1, 3, 65536}) {
          EXPECT_EQ(pieces_of_chunks("in.txt", target, read_bytes), expected)
              << c.name << " chunks of " << target << ", reads of " << read_bytes << ", failing at "
              << failing_at;
        }
      }
    }
  }
}

}  // namespace
