#include "platform/text_input.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "platform/signals.h"
#include "platform/sys.h"
#include "support/failing_disk.h"
#include "support/fake_sys.h"
#include "support/temp_dir.h"

namespace {

// Reads give at most this many bytes, as a slow device may; after `good_reads` reads (when not
// negative) every read fails with EIO.
size_t read_size = 0;
int good_reads = -1;
ssize_t limited_read(int fd, void* buffer, size_t count) {
  if (good_reads >= 0 && good_reads-- == 0) {
    errno = EIO;
    return -1;
  }
  return ::read(fd, buffer, std::min(count, read_size));
}

std::vector<std::string> pieces(const std::string& bytes, size_t max_length = 134,
                                int* error = nullptr) {
  ScopedTempDir dir;
  dir.write("in.txt", bytes);
  TextInput input;
  input.attach(::open("in.txt", O_RDONLY));
  std::vector<std::string> result;
  std::string_view piece;
  while (input.next_piece(piece, max_length)) result.emplace_back(piece);
  if (error) *error = input.error();
  return result;
}

TEST(TextInput, PiecesAsALineBufferReadsThem) {
  using Pieces = std::vector<std::string>;
  EXPECT_EQ(pieces("1,2\n3,4\n"), (Pieces{"1,2\n", "3,4\n"}));
  EXPECT_EQ(pieces("1,2\r\n3,4"), (Pieces{"1,2\n", "3,4"}));
  EXPECT_EQ(pieces("1\r2,3\n"), (Pieces{"12,3\n"}));
  EXPECT_EQ(pieces("1,2\n\x1a"
                   "3,4\n"),
            (Pieces{"1,2\n"}));
  EXPECT_EQ(pieces("\r\r\r"), Pieces{});
  EXPECT_EQ(pieces(""), Pieces{});
  EXPECT_EQ(pieces(std::string(134, 'a') + "\n"), (Pieces{std::string(134, 'a'), "\n"}));
  EXPECT_EQ(pieces(std::string(200, 'b') + "\n"),
            (Pieces{std::string(134, 'b'), std::string(66, 'b') + "\n"}));
  // Carriage returns do not count toward the 134 characters.
  EXPECT_EQ(pieces(std::string(133, 'c') + "\r\r\n"), (Pieces{std::string(133, 'c') + "\n"}));
}

TEST(TextInput, ByteOrderMarkDroppedAtTheVeryStartOnly) {
  using Pieces = std::vector<std::string>;
  const std::string mark = "\xEF\xBB\xBF";
  const struct {
    std::string bytes;
    Pieces expected;
  } cases[] = {
      {mark + "1,2\n3,4\n", {"1,2\n", "3,4\n"}},
      {mark + "\r\n1,2", {"\n", "1,2"}},
      {mark, {}},
      {mark + mark + "1\n", {mark + "1\n"}},
      {"1\n" + mark + "2\n", {"1\n", mark + "2\n"}},
      {"\r" + mark + "1\n", {"1\n"}},  // the start of the text, as carriage returns go
      // A start of the mark is text like any other.
      {mark.substr(0, 2), {mark.substr(0, 2)}},
      {mark.substr(0, 2) + "1\n", {mark.substr(0, 2) + "1\n"}},
      {mark.substr(0, 1) + "1\n", {mark.substr(0, 1) + "1\n"}},
  };
  SysGuard guard;
  sys.read = limited_read;
  good_reads = -1;
  for (size_t size : {size_t{1}, size_t{2}, size_t{4096}}) {
    read_size = size;  // the mark may come in pieces
    for (const auto& c : cases) EXPECT_EQ(pieces(c.bytes), c.expected) << c.bytes << " " << size;
  }
}

TEST(TextInput, ReadErrorCutsNoLine) {
  // "1 2\n3 4\n" read a few bytes at a time, then the disk fails.
  using Pieces = std::vector<std::string>;
  const struct {
    size_t read_size;
    int good_reads;
    Pieces expected;
  } cases[] = {
      {4, 1, {"1 2\n"}}, {6, 1, {"1 2\n"}},          {3, 1, {}},
      {8, 0, {}},        {8, 1, {"1 2\n", "3 4\n"}}, {3, 2, {"1 2\n"}},
  };
  SysGuard guard;
  sys.read = limited_read;
  for (const auto& c : cases) {
    read_size = c.read_size;
    good_reads = c.good_reads;
    int error = 0;
    EXPECT_EQ(pieces("1 2\n3 4\n", 134, &error), c.expected) << c.read_size << " " << c.good_reads;
    EXPECT_EQ(error, EIO);
  }
  // A failure before three bytes are in, where a byte-order mark might be, gives no text at all,
  // not even a full piece of a short length.
  read_size = 2;
  good_reads = 1;
  int error = 0;
  EXPECT_EQ(pieces("\xEF\xBB\xBF"
                   "1\n",
                   2, &error),
            Pieces{});
  EXPECT_EQ(error, EIO);
}

TEST(TextInput, LongInputAcrossBufferRefills) {
  std::string line = "123.456,789.012\r\n";
  std::string bytes;
  for (int i = 0; i < 40000; ++i) bytes += line;
  std::vector<std::string> result = pieces(bytes);
  ASSERT_EQ(result.size(), 40000u);
  for (const std::string& piece : result) ASSERT_EQ(piece, "123.456,789.012\n");
}

TEST(TextInput, RewindStartsAgain) {
  ScopedTempDir dir;
  dir.write("in.txt",
            "\xEF\xBB\xBF"
            "1\n2\n");
  TextInput input;
  input.attach(::open("in.txt", O_RDONLY));
  std::string_view piece;
  while (input.next_piece(piece, 134)) {
  }
  ASSERT_TRUE(input.rewind());
  ASSERT_TRUE(input.next_piece(piece, 134));
  EXPECT_EQ(piece, "1\n");  // the byte-order mark is dropped again
}

TEST(TextInput, FailedRewindIsAnErrorNotAShortFile) {
  int ends[2];
#ifdef _WIN32
  ASSERT_EQ(_pipe(ends, 64, O_BINARY), 0);  // a pipe cannot seek
#else
  ASSERT_EQ(::pipe(ends), 0);  // a pipe cannot seek
#endif
  ASSERT_EQ(::write(ends[1], "1\n2\n", 4), 4);
  ::close(ends[1]);
  TextInput input;
  input.attach(ends[0]);
  std::string_view piece;
  ASSERT_TRUE(input.next_piece(piece, 2));
  EXPECT_FALSE(input.rewind());
  EXPECT_EQ(input.error(), ESPIPE);
  EXPECT_FALSE(input.next_piece(piece, 134));
}

// The pieces, and "error" after them when the input ended in a read error.
constexpr size_t k_piece = 134;

std::vector<std::string> pieces_of_text_input(const std::string& path) {
  TextInput input;
  input.attach(::open(path.c_str(), O_RDONLY));
  std::vector<std::string> pieces;
  std::string_view piece;
  while (input.next_piece(piece, k_piece)) pieces.emplace_back(piece);
  if (input.error() != 0) pieces.emplace_back("error");
  return pieces;
}

std::vector<std::string> pieces_of_chunks(const std::string& path, size_t target,
                                          size_t read_bytes) {
  TextInput input;
  input.attach(::open(path.c_str(), O_RDONLY));
  std::vector<char> text(target + k_piece);
  std::vector<std::string> pieces;
  for (bool last = false; !last;) {
    size_t length = input.read_chunk(text.data(), text.size(), target, k_piece, read_bytes, last);
    for (size_t at = 0; at < length;) {
      size_t piece = piece_length(text.data() + at, length - at, k_piece);
      pieces.emplace_back(text.data() + at, piece);
      at += piece;
    }
  }
  if (input.error() != 0) pieces.emplace_back("error");
  return pieces;
}

// Cut into chunks of any size and read in reads of any size, also when a read fails anywhere,
// an input gives exactly the pieces that next_piece hands out.
TEST(TextInput, ChunksHoldThePiecesNextPieceHandsOut) {
  const std::string long_line = std::string(300, '7') + "\n";
  const std::string mark = "\xEF\xBB\xBF";  // a UTF-8 byte-order mark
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
    for (off_t failing_at : {-1, 0, 1, 2, 3, 4, 6, 140, 300}) {
      FailingDisk disk(failing_at);
      std::vector<std::string> expected = pieces_of_text_input("in.txt");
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

// A held terminating signal stops the reads of chunks at once: the chunk that was being read
// ends at its last whole piece and is the last.
int reads = 0;
ssize_t counted_read(int fd, void* buffer, size_t count) {
  ++reads;
  return ::read(fd, buffer, count);
}

TEST(TextInput, HeldSignalStopsChunkReadsAtOnce) {
  ScopedTempDir dir;
  dir.write("in.txt", "1 2\n3 4\n5 6\n");
  TextInput input;
  input.attach(::open("in.txt", O_RDONLY));
  SysGuard guard;
  sys.read = counted_read;
  reads = 0;
  char text[4 + k_piece];
  bool last = false;
  EXPECT_EQ(input.read_chunk(text, sizeof text, 4, k_piece, 6, last), 4u);  // "1 2\n", "3 "
  EXPECT_FALSE(last);
  held_signal_number = SIGINT;
  size_t length = input.read_chunk(text, sizeof text, 4, k_piece, 6, last);
  held_signal_number = 0;
  EXPECT_EQ(reads, 1);
  EXPECT_TRUE(last);
  EXPECT_EQ(length, 0u) << "the cut line is dropped";
}

}  // namespace
