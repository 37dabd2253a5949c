/*
 * Judges render_frame by what its bytes do to a terminal, not by their exact form, so the renderer
 * may choose its cursor moves freely. A frame goes through MiniTerminal::feed, which keeps the
 * resulting cells, and expect_shows compares them with the source screen; the glyph count then
 * shows whether more was sent than needed. Colour sequences and the code page 437 table are also
 * checked directly, since expect_shows takes its expected glyphs from that same table.
 */
#include "window_kit/screen_render.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "window_kit/cp437.h"

namespace {

// Just enough of a VT terminal to judge the renderer's bytes by their effect: cursor position
// (CSI row;col H), colours (CSI 0;fg;bg m) and UTF-8 glyphs written at the cursor.
struct VtCell {
  char32_t glyph = U' ';
  // 39 and 49 are the terminal's default colours. expect_shows expects 30-37 or 90-97 on 40-47, so
  // a cell that was never written cannot pass, even where a blank is expected.
  int foreground = 39;
  int background = 49;
};

// Cursor and colours carry over from one feed to the next, as on a real terminal, so a later frame
// can be fed as a change to the earlier one. The cell array is fixed, so rows and columns must not
// exceed 25 and 80.
class MiniTerminal {
 public:
  MiniTerminal(int rows, int columns) : rows_(rows), columns_(columns) {}

  void feed(const std::string& bytes) {
    size_t i = 0;
    while (i < bytes.size()) {
      unsigned char byte = static_cast<unsigned char>(bytes[i]);
      if (byte == 0x1b) {
        // A failed ASSERT leaves feed, not the test that called it; the test goes on with the
        // cells as they stand.
        ASSERT_EQ(bytes[i + 1], '[');
        size_t end = bytes.find_first_of("Hm", i + 2);
        ASSERT_NE(end, std::string::npos);
        std::vector<int> numbers;
        std::string params = bytes.substr(i + 2, end - i - 2);
        // Splits at semicolons: "12;5" gives 12 and 5. The <= lets an empty last parameter reach
        // stoi, which throws, so sequences that leave out a number are not accepted.
        for (size_t start = 0; start <= params.size();) {
          size_t semicolon = params.find(';', start);
          if (semicolon == std::string::npos) semicolon = params.size();
          numbers.push_back(std::stoi(params.substr(start, semicolon - start)));
          start = semicolon + 1;
        }
        if (bytes[end] == 'H') {
          ASSERT_EQ(numbers.size(), 2u);
          // The sequence counts from 1, the cell array from 0.
          row_ = numbers[0] - 1;
          column_ = numbers[1] - 1;
          max_row_ = std::max(max_row_, row_);
          max_column_ = std::max(max_column_, column_);
        } else {
          ASSERT_EQ(numbers.size(), 3u);
          ASSERT_EQ(numbers[0], 0);
          foreground_ = numbers[1];
          background_ = numbers[2];
        }
        i = end + 1;
        continue;
      }
      // The lead byte tells the length, up to three bytes. For ╔, E2 95 94, the lead gives 2 and
      // the six-bit steps then give 0x95 and 0x2554.
      int length = byte < 0x80 ? 1 : byte < 0xE0 ? 2 : 3;
      char32_t point = length == 1 ? byte : byte & (length == 2 ? 0x1F : 0x0F);
      for (int k = 1; k < length; ++k) point = (point << 6) | (bytes[i + k] & 0x3F);
      i += static_cast<size_t>(length);
      ++glyphs_written_;
      // A glyph outside the terminal is counted but not stored, so the count exposes output that
      // the cells would not show.
      if (row_ < rows_ && column_ < columns_) {
        cells_[row_][column_] = {point, foreground_, background_};
      }
      // There is no wrap: past the right edge the column runs on, and nothing more is stored until
      // a cursor sequence brings it back.
      ++column_;
    }
  }

  VtCell cells_[25][80];
  int glyphs_written_ = 0;
  // The furthest cursor moves; columns reached by writing glyphs do not count here.
  int max_row_ = 0;
  int max_column_ = 0;

 private:
  int rows_;
  int columns_;
  int row_ = 0;
  int column_ = 0;
  int foreground_ = 39;
  int background_ = 49;
};

// PC colour n is blue-green-red from bit 0; the terminal's are red-green-blue.
int ansi_colour(int pc) {
  // Swaps bits 0 and 2 and drops bit 3, which is brightness in a foreground and blink in a
  // background. Yellow, 0xE, becomes 3, hence 93 once the bright base of 90 is added; blue, 1,
  // becomes 4, hence 44.
  int low = pc & 7;
  return ((low & 1) << 2 | (low & 2) | (low & 4) >> 2);
}

void expect_shows(const MiniTerminal& terminal, const TextScreen& screen, int rows, int columns) {
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      const Cell& cell = screen.at(r, c);
      const VtCell& shown = terminal.cells_[r][c];
      int foreground = (cell.attribute & 8 ? 90 : 30) + ansi_colour(cell.attribute & 0xF);
      int background = 40 + ansi_colour(cell.attribute >> 4);
      ASSERT_EQ(shown.glyph, cp437_code_point(cell.code)) << r << "," << c;
      ASSERT_EQ(shown.foreground, foreground) << r << "," << c;
      ASSERT_EQ(shown.background, background) << r << "," << c;
    }
  }
}

TextScreen patterned_screen() {
  TextScreen screen;
  for (int r = 0; r < k_screen_rows; ++r) {
    for (int c = 0; c < k_screen_columns; ++c) {
      // The two fields step differently along a row, so a glyph or colour from a neighbouring cell
      // does not match.
      screen.at(r, c) = {static_cast<std::uint8_t>((r * 80 + c) % 256),
                         static_cast<std::uint8_t>((r * 7 + c * 13) % 256)};
    }
  }
  return screen;
}

TEST(ScreenRender, FullFrameShowsEveryCellWithItsGlyphAndColours) {
  TextScreen screen = patterned_screen();  // all 256 codes and attributes appear
  MiniTerminal terminal(25, 80);
  terminal.feed(render_frame(nullptr, screen));
  expect_shows(terminal, screen, 25, 80);
  EXPECT_EQ(terminal.glyphs_written_, 2000);
}

TEST(ScreenRender, NextFrameSendsOnlyTheChangedCells) {
  TextScreen first = patterned_screen();
  TextScreen second = first;
  second.at(0, 0) = {'A', 0x1E};
  second.at(12, 79) = {0xC9, 0x4F};
  second.at(13, 0) = {0xCD, 0x4F};  // right after the previous change: no cursor move needed
  second.at(24, 79) = {0xBC, 0x00};
  MiniTerminal terminal(25, 80);
  terminal.feed(render_frame(nullptr, first));
  int before = terminal.glyphs_written_;
  terminal.feed(render_frame(&first, second));
  expect_shows(terminal, second, 25, 80);
  EXPECT_EQ(terminal.glyphs_written_ - before, 4);
  // Equal screens must give no bytes at all, not even a cursor move or colour.
  EXPECT_EQ(render_frame(&second, second), "");
}

TEST(ScreenRender, SmallerTerminalGetsWhatFits) {
  TextScreen screen = patterned_screen();
  MiniTerminal terminal(10, 30);
  terminal.feed(render_frame(nullptr, screen, 10, 30));
  expect_shows(terminal, screen, 10, 30);
  // 10 times 30: with all 300 cells shown correctly, this leaves no glyph for a second write or
  // one outside.
  EXPECT_EQ(terminal.glyphs_written_, 300);
  EXPECT_LT(terminal.max_row_, 10);
  EXPECT_LT(terminal.max_column_, 30);
}

TEST(ScreenRender, PcColoursInTheTerminalsOrder) {
  const struct {
    int attribute;
    const char* sgr;
  } cases[] = {
      {0x07, "37;40"}, {0x1E, "93;44"}, {0x2F, "97;42"}, {0x4F, "97;41"}, {0x57, "37;45"},
      {0x0C, "91;40"}, {0x63, "36;43"}, {0x00, "30;40"}, {0x9F, "97;44"},  // blink bit not shown
      {0x38, "90;46"},
  };
  for (const auto& c : cases) EXPECT_EQ(sgr_colours(c.attribute), c.sgr) << c.attribute;
}

TEST(Cp437, GlyphsOfTheScreens) {
  const struct {
    std::uint8_t code;
    const char* glyph;
  } cases[] = {
      {0xC9, "╔"}, {0xBB, "╗"}, {0xC8, "╚"}, {0xBC, "╝"}, {0xCD, "═"}, {0xBA, "║"},
      {0x11, "◄"}, {0xC4, "─"}, {0xD9, "┘"}, {0x18, "↑"}, {0x19, "↓"}, {'A', "A"},
      {0x00, " "}, {0xDB, "█"}, {0xE1, "ß"}, {0x7F, "⌂"}, {0x01, "☺"}, {0xFF, "\u00A0"},
  };
  for (const auto& c : cases) {
    std::string text;
    append_cp437_glyph(text, c.code);
    EXPECT_EQ(text, c.glyph) << int{c.code};
  }
}

TEST(Cp437, EveryCodeHasItsOwnGlyph) {
  std::set<char32_t> points;
  // Code 0 is left out because it shows as a blank, the glyph 0x20 already has.
  for (int code = 1; code < 256; ++code) {
    char32_t point = cp437_code_point(static_cast<std::uint8_t>(code));
    EXPECT_TRUE(code == 0x20 || point != U' ') << code;
    points.insert(point);
  }
  EXPECT_EQ(points.size(), 255u);
}

}  // namespace
