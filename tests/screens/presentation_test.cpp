#include "screens/presentation.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <deque>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/keys.h"
#include "support/capture.h"
#include "support/exact_output.h"
#include "support/recording_display.h"
#include "support/screen_compare.h"
#include "support/watching_keys.h"
#include "window_kit/window_kit.h"

namespace {

// Waits for nothing; keeps each wait and the screen it began on.
class FakeClock : public Clock {
 public:
  // Both lists grow together, so screens_[i] is the screen as wait number i began. This lets a
  // test look at a moment in the middle of the presentation without any time passing.
  void wait_ms(int ms) override {
    waits_.push_back(ms);
    screens_.push_back(wn_screen());
  }
  std::vector<int> waits_;
  std::vector<TextScreen> screens_;
};

// The members are built before the constructor's body runs, so the console is already being
// captured when the presentation beeps.
struct PresentationRun {
  FakeClock clock;
  WatchingKeys keys{{}};
  RecordingDisplay display;
  CapturedConsole console;
  TextScreen before;

  // Without key codes the run still ends, after a single wait for a key at the prompt.
  explicit PresentationRun(std::deque<int> key_codes = {}) {
    keys.keys_ = std::move(key_codes);
    // Must be taken before the run, as it is what the screen has to look like again afterwards.
    before = wn_screen();
    run_startup_presentation(clock, keys, display);
  }
};

// The picture at the prompt, as the presentation's windows and texts place it.
constexpr const char* k_final_text =
    "╔══════════════════════════════════════════════════════════════════════════════╗\n"
    "║       ╔════════════════════════  PLOTTEX  ════════════════════════╗          ║\n"
    "║       ║                                                           ║          ║\n"
    "║       ║ A nifty little utility program to convert any ASCII file  ║          ║\n"
    "║       ║ of X, Y [,Z] coordinates into an AutoCAD(R) script file.  ║          ║\n"
    "║       ║ The script can simply place the points into your drawing, ║          ║\n"
    "║       ║ or connect them to make a polyline, or even insert your   ║          ║\n"
    "║       ║ own drawing blocks at each coordinate point!  And there   ║          ║\n"
    "║       ║ are a host of options available to you to control the way ║          ║\n"
    "║       ║ the data is manipulated for your script application.      ║          ║\n"
    "║       ║                                                           ║          ║\n"
    "║       ║ * AutoCAD is a registered trademark of Autodesk, Inc.     ║          ║\n"
    "║       ║                                                           ║          ║\n"
    "║       ╚═══════════════════════════════════════════════════════════╝          ║\n"
    "║                                                                              ║\n"
    "║                                    ╔══════════════════════════╗              ║\n"
    "║    ╔════════════════════════╗      ║ Press [Esc] to finish... ║              ║\n"
    "║    ║     Copyright (C) 1991 ║      ╚══════════════════════════╝              ║\n"
    "║    ║                        ║                                                ║\n"
    "║    ║  plottex developers    ║             ╔════════════════════════════════╗ ║\n"
    "║    ║                        ║             ║ written and brought to you by: ║ ║\n"
    "║    ║    All rights reserved ║             ║    The plottex developers   and║ ║\n"
    "║    ╚════════════════════════╝             ║       everyone who helped      ║ ║\n"
    "║                                           ╚════════════════════════════════╝ ║\n"
    "╚══════════════════════════════════════════════════════════════════════════════╝";

// Attributes at the prompt: areas painted in order, later ones over earlier ones.
struct Paint {
  // All four bounds are inclusive.
  int top, left, bottom, right, attribute;
};
constexpr Paint k_final_attributes[] = {
    {0, 0, 24, 79, 0x77},    // backdrop, border and interior alike
    {16, 5, 22, 30, 0x55},   // copyright window border
    {17, 6, 21, 29, 0x57},   // and interior
    {19, 6, 19, 28, 0x5F},   // the maker's line, 23 characters
    {17, 31, 23, 32, 0x00},  // its shadow, right strip
    {23, 7, 23, 30, 0x00},   // and bottom strip
    {19, 44, 23, 77, 0x0F},  // author window border
    {20, 45, 22, 76, 0x0C},  // and interior
    {1, 8, 13, 68, 0x27},    // program-info window border
    {2, 9, 12, 67, 0x2F},    // and interior
    {1, 33, 1, 43, 0x2E},    // its title
    {15, 37, 17, 64, 0x47},  // prompt window border
    {16, 38, 16, 63, 0x4F},  // and interior
};

TEST(Presentation, PictureAtThePromptCellByCell) {
  PresentationRun run;
  ASSERT_EQ(run.keys.screens_.size(), 1u);
  const TextScreen& shown = run.keys.screens_.front();
  // Text and attributes are checked apart, because a border in its own background colour differs
  // from blanks in the text alone.
  EXPECT_EQ(screen_text(shown), k_final_text);
  int expected[k_screen_rows][k_screen_columns];
  // Painted in table order; the array starts without values and relies on the first area to fill
  // it.
  for (const Paint& p : k_final_attributes) {
    for (int r = p.top; r <= p.bottom; ++r) {
      for (int c = p.left; c <= p.right; ++c) expected[r][c] = p.attribute;
    }
  }
  for (int r = 0; r < k_screen_rows; ++r) {
    for (int c = 0; c < k_screen_columns; ++c) {
      EXPECT_EQ(shown.at(r, c).attribute, expected[r][c]) << "row " << r << " column " << c;
    }
  }
}

TEST(Presentation, BeepsThenHandsTheScreenBackAfterEsc) {
  PresentationRun run;
  // The two beeps are all that goes to the console; the windows reach the screen by way of the
  // display.
  EXPECT_EQ(run.console.out_, "\a\a");
  // One begin matched by one end: the display is taken once for the whole presentation and given
  // back.
  EXPECT_EQ(run.display.begins_, 1);
  EXPECT_EQ(run.display.ends_, 1);
  EXPECT_PRED_FORMAT2(same_screen, wn_screen(), run.before);
}

TEST(Presentation, WaitsInOrderEachAfterItsStep) {
  PresentationRun run;
  // Stops the test if a wait is missing, since the screens are picked by index 0 to 6 below.
  ASSERT_EQ(run.clock.waits_, (std::vector<int>{250, 1250, 200, 599, 599, 1500, 3000}));
  const auto& at = run.clock.screens_;
  auto text = [](const TextScreen& screen, int row, int column, int columns) {
    return screen_text(screen, row, column, 1, columns);
  };
  std::string backdrop_row = "║" + std::string(78, ' ') + "║";
  // At the first wait nothing but the backdrop is up, so each inner row is blank between its
  // borders.
  for (int row = 1; row < 24; ++row) EXPECT_EQ(text(at[0], row, 0, 80), backdrop_row);
  EXPECT_EQ(text(at[1], 17, 5, 26), text(at[6], 17, 5, 26));  // the copyright window is done
  EXPECT_EQ(text(at[1], 19, 44, 34), std::string(34, ' '));   // no author window yet
  // The box ended its slide over rows 18 to 24 and columns 54 to 79, which include this cell. The
  // backdrop's attribute here shows that it was taken away.
  EXPECT_EQ(at[1].at(20, 60).attribute, 0x77);                // the box slid away
  // The author's lines scroll up from the bottom row. Wait 2 shows the window still empty, wait 3
  // has the first line at the bottom, and wait 4 has it one row higher with the second line below
  // it. The third line has arrived by wait 5.
  const char* author_rows[3][3] = {
      {"", "", ""},
      {"", "", " written and brought to you by: "},
      {"", " written and brought to you by: ", "    The plottex developers   and"},
  };
  for (int wait = 2; wait <= 4; ++wait) {
    for (int row = 0; row < 3; ++row) {
      std::string expected = author_rows[wait - 2][row];
      // Pads the empty entries to the window's 32 inner columns; the others have that length
      // already.
      expected.resize(32, ' ');
      EXPECT_EQ(text(at[static_cast<size_t>(wait)], 20 + row, 45, 32), expected) << wait << row;
    }
  }
  EXPECT_EQ(text(at[5], 22, 45, 32), "       everyone who helped      ");
  EXPECT_EQ(text(at[5], 3, 10, 10), "          ");  // no program-info window yet
  // The program-info text is up by the last timed wait.
  EXPECT_EQ(text(at[6], 3, 10, 10), "A nifty li");
  EXPECT_EQ(at[6].at(16, 38).attribute, 0x77);  // no prompt before the last wait
}

// The box is 7 rows by 26 columns and moves 2 rows down and 6 columns right at a time. Step 9 puts
// its top left corner at row 18, column 54, and 18 + 7 = 25 and 54 + 26 = 80 are just the screen's
// size. For each step some recorded frame must show the box there; other frames in between do no
// harm.
TEST(Presentation, BoxSlidesDiagonallyToTheBottomRightCorner) {
  PresentationRun run;
  const auto& frames = run.display.frames_;
  for (int step = 0; step < 10; ++step) {
    int top = 2 * step;
    int left = 6 * step;
    bool seen = false;
    for (const TextScreen& frame : frames) {
      bool solid = true;
      for (int r = top; r < top + 7 && solid; ++r) {
        // The upper four bits are the background, 5 for the box; its foreground and text do not
        // matter.
        for (int c = left; c < left + 26 && solid; ++c) solid = frame.at(r, c).attribute >> 4 == 5;
      }
      // The cells just right of the box and just below it must be backdrop, so that a larger area
      // of the same colour does not pass for the box. At the last step those cells would lie off
      // the screen, and the tests for 80 and 25 come first to keep them from being read.
      bool alone = (left + 26 == 80 || frame.at(top, left + 26).attribute == 0x77) &&
                   (top + 7 == 25 || frame.at(top + 7, left).attribute == 0x77);
      seen = seen || (solid && alone);
    }
    EXPECT_TRUE(seen) << "step " << step;
  }
}

TEST(Presentation, OnlyEscEndsTheWaitAtThePrompt) {
  // Extended keys come as two codes, 0 or 0xE0 and then a scan code. None of them ends the wait,
  // nor do a letter or Enter (13); Esc (27) does.
  PresentationRun run({0, 0x48, 'q', 0, 0x3B, 0xE0, 0x50, 13, 27, 'z'});
  // One screen for each code read, up to and including Esc.
  EXPECT_EQ(run.keys.screens_.size(), 9u);
  // What was typed after Esc is left in the queue.
  EXPECT_EQ(run.keys.keys_, (std::deque<int>{'z'}));
  EXPECT_EQ(screen_text(run.keys.screens_.front(), 16, 38, 1, 26), " Press [Esc] to finish... ");
}

// Writes a mark to the error output when the display is given back, so its place among the beeps
// and the message can be checked.
class ReleaseReportingDisplay : public RecordingDisplay {
 public:
  void end() override { std::fputs("[display handed back]", stderr); }
};

// Fills the window table but for free_slots, then runs the presentation.
void run_with_free_windows(int free_slots) {
  // A death test compares the error output alone, so the beeps are sent there too.
  ConsoleToStderr console;
  // These windows are not closed again: the function runs in a death test's child process, which
  // ends with its exit, and the next case starts with a fresh table.
  for (int i = 0; i < k_max_windows - free_slots; ++i) wn_create(WN_BORDERLESS, 0, 0, 1, 1, 7, 7);
  FakeClock clock;
  WatchingKeys keys({});
  ReleaseReportingDisplay display;
  run_startup_presentation(clock, keys, display);
}

TEST(PresentationDeathTest, WindowThatCannotOpenEndsTheRunWithItsMessage) {
  // Open at once: backdrop and sliding box, then backdrop with each later window in turn.
  const struct {
    int free_slots;
    const char* message;
  } cases[] = {
      {0, "\nFATAL Error - cannot open entire window 1....\n"},
      {1, "\nFATAL Error - cannot open copyright window....\n"},  // no box: nothing slides
      {2, "\nFATAL Error - cannot open author window....\n"},
      {3, "\nFATAL Error - cannot open program info window....\n"},
      {4, "\nFATAL Error - cannot open [Esc] window....\n"},
  };
  for (const auto& c : cases) {
    // The beeps come before the first window is opened, and the display is handed back before the
    // message is written, so the message is not lost with the presentation's screen.
    std::string expected = std::string("\a\a[display handed back]") + c.message;
    EXPECT_EXIT(run_with_free_windows(c.free_slots), ::testing::ExitedWithCode(1),
                exact_output(expected))
        << c.free_slots;
  }
}

}  // namespace
