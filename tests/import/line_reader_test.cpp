#include "import/line_reader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "platform/sys.h"
#include "support/fake_sys.h"
#include "support/seeded_random.h"

namespace {

// The input the fake read hands out, a few bytes a call, so that line ends fall on the edges
// of the reads.
std::string g_input;
size_t g_at = 0;
size_t g_step = 1;

ssize_t fake_read(int, void* buffer, size_t count) {
  size_t n = std::min({count, g_step, g_input.size() - g_at});
  std::memcpy(buffer, g_input.data() + g_at, n);
  g_at += n;
  return static_cast<ssize_t>(n);
}

std::vector<std::string> lines_of(const std::string& input, size_t step) {
  SysGuard guard;
  sys.read = fake_read;
  g_input = input;
  g_at = 0;
  g_step = step;
  LineReader reader(0);
  std::vector<std::string> lines;
  std::string_view line;
  while (reader.next(line)) lines.emplace_back(line);
  return lines;
}

TEST(ImportLineReader, EveryLineEndAndTheirEdges) {
  const std::string input = "a\r\nb\nc\rd\r\r\ne\n\nf";
  const std::vector<std::string> expected = {"a", "b", "c", "d", "", "e", "", "f"};
  for (size_t step : {1, 2, 3, 1000}) EXPECT_EQ(lines_of(input, step), expected) << step;
  EXPECT_EQ(lines_of("x\r", 1), std::vector<std::string>{"x"});
  EXPECT_EQ(lines_of("", 1), std::vector<std::string>{});
}

// Many blocks of lines of every length with every line end, read in pieces of odd sizes, so that
// line ends and CR LF pairs fall on the edges of the blocks and of the reads.
TEST(ImportLineReader, LinesAcrossManyBlocks) {
  SeededRandom random{21};
  std::string input;
  const char* const ends[] = {"\n", "\n", "\n", "\r\n", "\r"};
  while (input.size() < 3 * 1024 * 1024) {
    std::string line(random.below(4) == 0 ? random.below(300) : random.below(40), 'x');
    for (char& c : line) c = static_cast<char>('0' + random.below(10));
    input += line + ends[random.below(std::size(ends))];
  }
  // The lines a byte at a time: a CR, an LF or a CR LF ends each.
  std::vector<std::string> expected;
  std::string line;
  for (size_t i = 0; i < input.size(); ++i) {
    if (input[i] != '\r' && input[i] != '\n') {
      line += input[i];
      continue;
    }
    if (input[i] == '\r' && i + 1 < input.size() && input[i + 1] == '\n') ++i;
    expected.push_back(line);
    line.clear();
  }
  for (size_t step : {4093, 65537, 1 << 20}) EXPECT_EQ(lines_of(input, step), expected) << step;
}

// A line longer than the window is handed out cut to it, the rest passed over unread, whether
// the line is held whole or spans many blocks and whatever ends it.
TEST(ImportLineReader, ALongLineIsCutToTheWindow) {
  SysGuard guard;
  sys.read = fake_read;
  for (size_t length : {k_line_window, k_line_window + 1, size_t{200 * 1024}, size_t{3 << 20}}) {
    for (const char* end : {"\n", "\r\n", "\r"}) {
      g_input = "1,2\n" + std::string(length, '7') + end + "3,4" + end + std::string(length, '8');
      g_at = 0;
      g_step = 100000;
      LineReader reader(0);
      std::string_view line;
      ASSERT_TRUE(reader.next(line));
      EXPECT_EQ(line, "1,2");
      EXPECT_FALSE(reader.cut());
      ASSERT_TRUE(reader.next(line));
      bool longer = length > k_line_window;
      EXPECT_EQ(line, std::string(std::min(length, k_line_window), '7')) << length;
      EXPECT_EQ(reader.cut(), longer) << length;
      ASSERT_TRUE(reader.next(line));
      EXPECT_EQ(line, "3,4") << length;
      EXPECT_FALSE(reader.cut());
      ASSERT_TRUE(reader.next(line));  // the last line, ended by the input's end
      EXPECT_EQ(line.size(), std::min(length, k_line_window)) << length;
      EXPECT_EQ(reader.cut(), longer) << length;
      EXPECT_FALSE(reader.next(line));
    }
  }
}

TEST(ImportLineReader, AFailedReadIsKept) {
  SysGuard guard;
  sys.read = [](int, void*, size_t) -> ssize_t {
    errno = EIO;
    return -1;
  };
  LineReader reader(0);
  std::string_view line;
  EXPECT_FALSE(reader.next(line));
  EXPECT_EQ(reader.error(), EIO);
}

}  // namespace
