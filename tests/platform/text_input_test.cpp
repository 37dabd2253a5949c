#include "platform/text_input.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace {

std::vector<std::string> pieces(const std::string& bytes, size_t max_length = 134) {
  ScopedTempDir dir;
  dir.write("in.txt", bytes);
  TextInput input;
  input.attach(::open("in.txt", O_RDONLY));
  std::vector<std::string> result;
  std::string_view piece;
  while (input.next_piece(piece, max_length)) result.emplace_back(piece);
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
  dir.write("in.txt", "1\n2\n");
  TextInput input;
  input.attach(::open("in.txt", O_RDONLY));
  std::string_view piece;
  while (input.next_piece(piece, 134)) {
  }
  ASSERT_TRUE(input.rewind());
  ASSERT_TRUE(input.next_piece(piece, 134));
  EXPECT_EQ(piece, "1\n");
}

TEST(TextInput, FailedRewindIsAnErrorNotAShortFile) {
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);  // a pipe cannot seek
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

}  // namespace
