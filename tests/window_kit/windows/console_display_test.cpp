/*
 * Fills a text screen with a few telling cells, converts it into Windows console cells and
 * compares characters and attributes. The samples sit at the four corners and the middle, so a
 * wrong row or column stride shows up.
 */
#include "window_kit/windows/console_display.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(ConsoleCells, CodePageGlyphsAndAttributesAsTheyAre) {
  TextScreen screen;
  screen.at(0, 0) = {0xC9, 0x1F};    // double-line corner, bright white on blue
  screen.at(0, 79) = {'A', 0x4E};    // yellow on red
  screen.at(24, 0) = {0xB0, 0x07};   // light shade
  screen.at(24, 79) = {0x00, 0x70};  // code 0 shows as a blank
  screen.at(12, 40) = {0xF9, 0x8F};  // the bullet, with the blink bit
  // The buffer must hold the whole screen before the call, since the converter gets only a bare
  // pointer and no size.
  std::vector<CHAR_INFO> cells(k_screen_rows * k_screen_columns);
  fill_console_cells(screen, cells.data());
  const struct {
    int row, column;
    wchar_t character;
    WORD attributes;
  } cases[] = {
      {0, 0, L'\u2554',
       FOREGROUND_BLUE | FOREGROUND_GREEN | FOREGROUND_RED | FOREGROUND_INTENSITY |
           BACKGROUND_BLUE},
      {0, 79, L'A', FOREGROUND_RED | FOREGROUND_GREEN | FOREGROUND_INTENSITY | BACKGROUND_RED},
      {24, 0, L'\u2591', FOREGROUND_BLUE | FOREGROUND_GREEN | FOREGROUND_RED},
      {24, 79, L' ', BACKGROUND_BLUE | BACKGROUND_GREEN | BACKGROUND_RED},
      {12, 40, L'\u2219', 0x8F},
      {1, 1, L' ', 0x07},
  };
  for (const auto& c : cases) {
    // Cells lie row after row: with 80 columns, row 12, column 40 is index 1000.
    const CHAR_INFO& cell = cells[c.row * k_screen_columns + c.column];
    EXPECT_EQ(cell.Char.UnicodeChar, c.character) << c.row << "," << c.column;
    EXPECT_EQ(cell.Attributes, c.attributes) << c.row << "," << c.column;
  }
}

}  // namespace
