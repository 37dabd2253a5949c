/*
 * Drives the window kit through its public calls and reads the outcome from wn_screen, as glyphs
 * through text and as colours through attributes. The kit has one screen and one display, so a
 * RecordingDisplay must be in place before wn_setup and outlive wn_shutdown; the fixture keeps
 * that order, and the WindowKitSetup tests make the calls themselves because the order is their
 * subject. Tests of restoring copy the screen first and compare whole screens afterwards, which
 * also catches stray cells outside the window.
 */
#include "window_kit/window_kit.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "support/recording_display.h"
#include "support/screen_compare.h"

namespace {

// Screen coordinates, counted from 0, unlike the row and column given to wn_puts, which count from
// the window's interior.
std::string text(int row, int column, int rows, int columns) {
  return screen_text(wn_screen(), row, column, rows, columns);
}

// Attributes of a block as two hex digits a cell, one line per row.
std::string attributes(int row, int column, int rows, int columns) {
  std::string map;
  for (int r = row; r < row + rows; ++r) {
    if (r != row) map += '\n';
    for (int c = column; c < column + columns; ++c) {
      char hex[3];
      std::snprintf(hex, sizeof hex, "%02X", wn_screen().at(r, c).attribute);
      map += hex;
    }
  }
  return map;
}

class WindowKit : public ::testing::Test {
 protected:
  void SetUp() override { wn_setup(); }
  void TearDown() override { wn_shutdown(); }
  // As a member it is made before SetUp and destroyed after TearDown, so wn_setup and wn_shutdown
  // both find it installed.
  RecordingDisplay display_;
};

TEST_F(WindowKit, BorderOfDoubleLinesAroundClearedInterior) {
  // Row and column place the outer corner, while width 4 and height 2 measure the interior. The
  // border adds one cell on each side, so the window covers rows 1-4 and columns 2-7.
  TextWindow window = wn_create(0, 1, 2, 4, 2, 0x1E, 0x1F);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(text(0, 0, 5, 8),
            "        \n"
            "  ╔════╗\n"
            "  ║    ║\n"
            "  ║    ║\n"
            "  ╚════╝");
  EXPECT_EQ(attributes(1, 1, 4, 8),
            "071F1F1F1F1F1F07\n"
            "071F1E1E1E1E1F07\n"
            "071F1E1E1E1E1F07\n"
            "071F1F1F1F1F1F07");
}

TEST_F(WindowKit, BorderlessWindowIsAllInterior) {
  TextWindow window = wn_create(WN_BORDERLESS, 0, 0, 80, 2, 0x57, 0x55);
  ASSERT_NE(window, nullptr);
  // Column 79 is the last, so "c" is dropped; the blank row 2 below shows that it did not wrap.
  wn_puts(window, 1, 78, "abc");
  EXPECT_EQ(text(0, 76, 3, 4), "    \n  ab\n    ");
  EXPECT_EQ(attributes(1, 77, 2, 3), "575757\n070707");
  wn_titlea(window, "T", 0x1E, k_title_top_centre);  // no border to write on
  EXPECT_EQ(text(0, 39, 1, 2), "  ");
}

TEST_F(WindowKit, ShadowIsTwoStripsOneRowDownTwoColumnsRight) {
  wn_create(WN_BORDERLESS, 0, 0, 12, 6, 0x77, 0x77);
  TextScreen backdrop = wn_screen();
  // The frame covers rows 1-3 and columns 1-5. Its shadow is that area moved to rows 2-4 and
  // columns 3-7, less what the frame hides: columns 6-7 at the right and row 4 below.
  TextWindow window = wn_create(WN_SHADOWED, 1, 1, 3, 1, 0x57, 0x55);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(text(1, 1, 3, 5), "╔═══╗\n║   ║\n╚═══╝");
  EXPECT_EQ(attributes(0, 0, 6, 9),
            "777777777777777777\n"
            "775555555555777777\n"
            "775557575755000077\n"
            "775555555555000077\n"
            "777777000000000077\n"
            "777777777777777777");
  EXPECT_EQ(wn_screen().at(4, 3), (Cell{' ', 0x00}));
  wn_close(window);
  // Closing must put back the shadow's cells as well as the frame's.
  EXPECT_PRED_FORMAT2(same_screen, wn_screen(), backdrop);
}

TEST_F(WindowKit, WindowThatDoesNotFitIsNullAndDrawsNothing) {
  // With a border, row + height + 2 may be at most 25 and column + width + 2 at most 80; without
  // one, the 2 falls away. So 77 wide fits at column 1 (80) but not at column 2 (81). Sizes below
  // 1 and negative positions are refused too.
  const struct {
    int style, row, column, width, height;
    bool fits;
  } cases[] = {
      {0, 0, 0, 78, 23, true},
      {0, 0, 0, 79, 23, false},
      {0, 0, 0, 78, 24, false},
      {0, 2, 1, 77, 21, true},
      {0, 3, 1, 77, 21, false},
      {0, 0, 2, 77, 1, false},
      {WN_SHADOWED, 16, 5, 24, 5, true},  // the shadow may reach beyond; it is not checked
      {WN_BORDERLESS, 0, 0, 80, 25, true},
      {WN_BORDERLESS, 0, 1, 80, 1, false},
      {WN_BORDERLESS, 24, 0, 1, 2, false},
      {0, -1, 0, 5, 5, false},
      {0, 0, -1, 5, 5, false},
      {0, 0, 0, 0, 1, false},
      {0, 0, 0, 1, 0, false},
      {WN_EXPANDING, 0, 0, 78, 24, false},
  };
  for (const auto& c : cases) {
    TextScreen before = wn_screen();
    TextWindow window = wn_create(c.style, c.row, c.column, c.width, c.height, 0x17, 0x1F);
    EXPECT_EQ(window != nullptr, c.fits)
        << c.row << "," << c.column << " " << c.width << "x" << c.height;
    if (window) {
      // Closing each window gives the next case a blank screen and keeps the table from filling.
      wn_close(window);
    } else {
      EXPECT_PRED_FORMAT2(same_screen, wn_screen(), before);
    }
  }
}

TEST_F(WindowKit, FullWindowTableGivesNull) {
  for (int i = 0; i < k_max_windows; ++i) ASSERT_NE(wn_create(0, 0, 0, 1, 1, 0x07, 0x07), nullptr);
  EXPECT_EQ(wn_create(0, 5, 5, 1, 1, 0x17, 0x17), nullptr);
  // The refused window's border would have coloured this corner 0x1F or 0x17; the windows in the
  // table reach no further than row 2.
  EXPECT_EQ(wn_screen().at(5, 5).attribute, 0x07);
}

TEST_F(WindowKit, CloseRestoresWhatLayBeneathNewestFirst) {
  TextScreen blank = wn_screen();
  TextWindow lower = wn_create(0, 2, 2, 20, 6, 0x17, 0x1F);
  // Lands on screen row 4 from column 4, so the upper window's top border hides all but "un" and
  // closing that window has text to bring back.
  wn_puts(lower, 1, 1, "underneath");
  TextScreen with_lower = wn_screen();
  TextWindow upper = wn_create(WN_SHADOWED, 4, 6, 10, 3, 0x4F, 0x47);
  wn_printf(upper, "on top");
  EXPECT_NE(wn_screen(), with_lower);
  wn_close(upper);
  EXPECT_PRED_FORMAT2(same_screen, wn_screen(), with_lower);
  wn_close(lower);
  EXPECT_PRED_FORMAT2(same_screen, wn_screen(), blank);
}

TEST_F(WindowKit, MoveCarriesContentsAndRestoresOldPlace) {
  TextWindow backdrop = wn_create(WN_BORDERLESS, 0, 0, 20, 8, 0x77, 0x77);
  wn_puts(backdrop, 0, 0, "backdrop text here");
  TextScreen before = wn_screen();
  TextWindow box = wn_create(WN_SHADOWED, 0, 0, 2, 1, 0x57, 0x55);
  wn_puts(box, 0, 0, "ab");
  // A successful move returns the same handle, so the window can go on being used under it.
  EXPECT_EQ(wn_move(box, 3, 6), box);
  EXPECT_EQ(text(0, 0, 1, 18), "backdrop text here");
  EXPECT_EQ(text(3, 6, 3, 4), "╔══╗\n║ab║\n╚══╝");
  EXPECT_EQ(attributes(4, 10, 3, 2), "0000\n0000\n0000");  // the shadow went along
  EXPECT_EQ(attributes(6, 8, 1, 2), "0000");
  // 77 + 2 + 2 is 81, one column too many. The null reports the refusal only; the handle stays
  // valid and is closed below.
  EXPECT_EQ(wn_move(box, 0, 77), nullptr);  // would not fit: stays where it is
  EXPECT_EQ(text(3, 6, 3, 4), "╔══╗\n║ab║\n╚══╝");
  wn_close(box);
  EXPECT_PRED_FORMAT2(same_screen, wn_screen(), before);
}

TEST_F(WindowKit, PutsCutsAtTheRightEdgeAndSkipsRowsOutside) {
  TextWindow window = wn_create(0, 0, 0, 5, 2, 0x17, 0x1F);
  wn_puts(window, 0, 2, "abcdef");
  // Starts two columns left of the interior, so "x" and "y" are cut and "z" lands in column 0.
  wn_puts(window, 1, -2, "xyz");
  wn_puts(window, 2, 0, "gone");
  wn_puts(window, -1, 0, "gone");
  wn_putsa(window, 1, 3, "QR", 0x1E);
  EXPECT_EQ(text(0, 0, 4, 7), "╔═════╗\n║  abc║\n║z  QR║\n╚═════╝");
  EXPECT_EQ(attributes(2, 3, 1, 4), "171E1E1F");
}

TEST_F(WindowKit, PrintfFollowsTheWritingPositionAndScrolls) {
  TextWindow window = wn_create(0, 0, 0, 6, 3, 0x0C, 0x0F);
  // Writing starts at the interior's top left; each newline goes down a row and back to column 0,
  // so "head" lands on the third row.
  wn_printf(window, "%s", "\n\nhead");
  EXPECT_EQ(text(1, 1, 3, 6), "      \n      \nhead  ");
  // Continues where "head" stopped: "er" fills columns 4 and 5, and the digits neither wrap nor
  // scroll.
  wn_printf(window, "er%d", 12345);  // past the right edge: dropped
  EXPECT_EQ(text(3, 1, 1, 6), "header");
  // The position is on the last row, so this newline scrolls the interior up by one; the border
  // stays. The next call does the same, leaving "header" on the top row.
  wn_printf(window, "\n one");
  wn_printf(window, "\n two");
  EXPECT_EQ(text(0, 0, 5, 8), "╔══════╗\n║header║\n║ one  ║\n║ two  ║\n╚══════╝");
  EXPECT_EQ(attributes(3, 1, 1, 6), "0C0C0C0C0C0C");
}

TEST_F(WindowKit, PrintfFormatsAtMost255Characters) {
  TextWindow window = wn_create(0, 0, 0, 10, 1, 0x07, 0x07);
  // 253 newlines and "ab" make 255, so "c" is the one cut. In a window one row high each newline
  // scrolls, and the text still ends up on that row.
  wn_printf(window, "%s%s", std::string(253, '\n').c_str(), "abc");  // 256 characters
  EXPECT_EQ(text(1, 1, 1, 10), "ab        ");
}

TEST_F(WindowKit, TitlesCentredOnTopOrEndingBeforeBottomRightCorner) {
  TextWindow window = wn_create(0, 1, 8, 59, 11, 0x2F, 0x27);
  // Centred over the full outline: 61 columns from column 8 leave 50 beside the 11 characters, so
  // the title starts at 8 + 25 = 33.
  wn_titlea(window, "  PLOTTEX  ", 0x2E, k_title_top_centre);
  EXPECT_EQ(text(1, 32, 1, 13), "═  PLOTTEX  ═");
  EXPECT_EQ(attributes(1, 32, 1, 3), "272E2E");
  TextWindow page = wn_create(0, 2, 0, 78, 18, 0x17, 0x1F);
  // The 13 characters end at column 78, right before the corner at 79, and so start at 66.
  wn_titlea(page, " Page 1 of 4 ", 0x17, k_title_bottom_right);
  EXPECT_EQ(text(21, 64, 1, 16), "══ Page 1 of 4 ╝");
  // 81 characters exceed the 80 of the outline; such a title is left out whole, not cut.
  wn_titlea(page, std::string(81, 'x').c_str(), 0x17, k_title_top_centre);  // longer than width + 2
  wn_titlea(page, "left", 0x17, 1);  // not a position the kit has
  EXPECT_EQ(text(2, 0, 1, 3), "╔══");
  EXPECT_EQ(text(2, 37, 1, 4), "════");
}

TEST_F(WindowKit, ExpandingFrameGrowsFromTheMiddleWithinItsOutline) {
  // Earlier frames are skipped, so that only those shown by this wn_create are examined.
  size_t before = display_.frames_.size();
  TextWindow window = wn_create(WN_EXPANDING, 0, 0, 78, 23, 0x77, 0x77);
  ASSERT_NE(window, nullptr);
  std::vector<TextScreen> frames(display_.frames_.begin() + static_cast<long>(before),
                                 display_.frames_.end());
  ASSERT_GE(frames.size(), 3u);
  // The count of window-coloured cells stands for the frame's size; nothing else on this screen
  // has 0x77.
  auto grey_cells = [](const TextScreen& screen) {
    int count = 0;
    for (int r = 0; r < k_screen_rows; ++r) {
      for (int c = 0; c < k_screen_columns; ++c) count += screen.at(r, c).attribute == 0x77;
    }
    return count;
  };
  EXPECT_EQ(screen_text(frames.front(), 11, 37, 2, 6), "╔════╗\n╚════╝");  // about the middle
  EXPECT_LT(grey_cells(frames.front()), 20);
  for (size_t i = 1; i < frames.size(); ++i) {
    // Equal counts pass, so two steps may be the same size, but the frame may not shrink.
    EXPECT_GE(grey_cells(frames[i]), grey_cells(frames[i - 1]));
  }
  EXPECT_EQ(grey_cells(frames.back()), 80 * 25);
  EXPECT_EQ(text(0, 0, 1, 2), "╔═");
  EXPECT_EQ(text(24, 78, 1, 2), "═╝");
  EXPECT_EQ(text(12, 1, 1, 78), std::string(78, ' '));
}

// Without the fixture, since its set-up and shutdown would disturb the counts of begin and end.
TEST(WindowKitSetup, ShutdownPutsBackTheScreenAndHandsTheDisplayBack) {
  RecordingDisplay display;
  TextScreen start = wn_screen();
  wn_setup();
  wn_setup();  // a second set-up changes nothing
  EXPECT_EQ(display.begins_, 1);
  wn_create(0, 3, 3, 10, 3, 0x4F, 0x47);
  wn_create(WN_SHADOWED, 8, 3, 10, 3, 0x4F, 0x47);
  wn_shutdown();
  EXPECT_EQ(display.ends_, 1);
  // Both windows are still open here, so shutdown itself has to remove what they drew.
  EXPECT_PRED_FORMAT2(same_screen, wn_screen(), start);
  wn_shutdown();  // without a set-up: nothing
  EXPECT_EQ(display.ends_, 1);
  wn_setup();
  // Had the two windows kept their places in the table, it would fill before this loop ends.
  for (int i = 0; i < k_max_windows; ++i) {  // the windows left open were freed
    EXPECT_NE(wn_create(0, 0, 0, 1, 1, 0x07, 0x07), nullptr);
  }
  wn_shutdown();
}

TEST(WindowKitSetup, ReleaseHandsTheDisplayBackButKeepsTheDrawing) {
  RecordingDisplay display;
  TextScreen start = wn_screen();
  wn_setup();
  TextWindow window = wn_create(0, 3, 3, 10, 3, 0x4F, 0x47);
  TextScreen drawn = wn_screen();
  wn_release_display();
  EXPECT_EQ(display.ends_, 1);
  EXPECT_PRED_FORMAT2(same_screen, wn_screen(), drawn);
  // Counted after the release, so the comparison below concerns wn_close alone.
  size_t frames = display.frames_.size();
  wn_close(window);  // still works on the kit's screen, but nothing more is shown
  EXPECT_PRED_FORMAT2(same_screen, wn_screen(), start);
  EXPECT_EQ(display.frames_.size(), frames);
}

}  // namespace
