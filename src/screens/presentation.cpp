/*
 * Plays a timed sequence of text windows over a full-screen backdrop and holds the last picture
 * until Esc is read. present() sets up the window kit, opens the windows in turn and shuts the kit
 * down, which closes them all at once. The plans fix position, size and colours, and one with a
 * failure message ends the run if its window cannot be opened. The show functions each draw one
 * step and need the kit set up for their output to be seen.
 */
#include "screens/presentation.h"

#include "platform/clock.h"
#include "platform/console.h"
#include "platform/exit.h"
#include "platform/keys.h"
#include "platform/terminal.h"
#include "screens/window_plan.h"
#include "window_kit/window_kit.h"

namespace {

constexpr WindowPlan k_backdrop = {
    WN_EXPANDING, 0, 0, 78, 23, 0x77, 0x77, "\nFATAL Error - cannot open entire window 1....\n"};
constexpr WindowPlan k_sliding_box = {0, 0, 0, 24, 5, 0x57, 0x55, nullptr};
constexpr WindowPlan k_copyright = {
    WN_SHADOWED, 16, 5, 24, 5, 0x57, 0x55, "\nFATAL Error - cannot open copyright window....\n"};
constexpr WindowPlan k_author = {0, 19,   44,   32,
                                 3, 0x0C, 0x0F, "\nFATAL Error - cannot open author window....\n"};
constexpr WindowPlan k_program_info = {
    0, 1, 8, 59, 11, 0x2F, 0x27, "\nFATAL Error - cannot open program info window....\n"};
constexpr WindowPlan k_prompt = {0, 15,   37,   26,
                                 1, 0x4F, 0x47, "\nFATAL Error - cannot open [Esc] window....\n"};

// Ten steps use up the screen: the last puts the box at row 18, column 54, where 5 rows and 24
// columns plus a border reach exactly row 25 and column 80. wn_move would refuse a step beyond
// that.
constexpr int k_slide_steps = 10;

constexpr const char* k_copyright_line = "     Copyright (C) 1991";
constexpr const char* k_maker_line = "  plottex developers   ";
constexpr const char* k_rights_line = "    All rights reserved";

// The two newlines of the first text take it to the bottom row of the three-row window. Each later
// newline then scrolls the window, so the lines enter at the bottom and end up filling rows 0 to
// 2.
constexpr const char* k_author_texts[] = {
    "\n\n written and brought to you by:",
    "\n    The plottex developers   and",
    "\n       everyone who helped",
};
constexpr int k_author_first_wait_ms = 200;
constexpr int k_author_line_wait_ms = 599;

struct InfoLine {
  int row;
  const char* text;
};
constexpr InfoLine k_info_lines[] = {
    {1, "A nifty little utility program to convert any ASCII file"},
    {2, "of X, Y [,Z] coordinates into an AutoCAD(R) script file."},
    {3, "The script can simply place the points into your drawing,"},
    {4, "or connect them to make a polyline, or even insert your"},
    {5, "own drawing blocks at each coordinate point!  And there"},
    {6, "are a host of options available to you to control the way"},
    {7, "the data is manipulated for your script application."},
    {9, "* AutoCAD is a registered trademark of Autodesk, Inc."},
};

constexpr const char* k_prompt_text = " Press [Esc] to finish... ";

void present(Clock& clock) {
  wn_setup();
  console_beep(2);
  console_flush();
  open_window(k_backdrop);
  clock.wait_ms(250);
  show_copyright_window();
  clock.wait_ms(1250);
  show_author_window(clock);
  clock.wait_ms(1500);
  show_program_info_window();
  clock.wait_ms(3000);
  TextWindow prompt = open_window(k_prompt);
  wn_printf(prompt, "%s", k_prompt_text);
  while (read_console_key() != k_key_escape) {
  }
  wn_shutdown();
}

}  // namespace

void show_copyright_window() {
  // The box always fits; only a full window table stops it, and then there is nothing to slide.
  if (TextWindow box = open_window(k_sliding_box)) {
    for (int row : {0, 2, 4}) wn_puts(box, row, 2, " ");
    for (int step = 0; step < k_slide_steps; ++step) wn_move(box, 2 * step, 6 * step);
    wn_close(box);
  }
  TextWindow copyright = open_window(k_copyright);
  wn_printf(copyright, "%s", k_copyright_line);
  wn_putsa(copyright, 2, 0, k_maker_line, 0x5F);
  wn_putsa(copyright, 4, 0, k_rights_line, 0x57);
}

void show_author_window(Clock& clock) {
  TextWindow author = open_window(k_author);
  clock.wait_ms(k_author_first_wait_ms);
  bool first = true;
  for (const char* text : k_author_texts) {
    if (!first) clock.wait_ms(k_author_line_wait_ms);
    first = false;
    wn_printf(author, "%s", text);
  }
}

void show_program_info_window() {
  TextWindow info = open_window(k_program_info);
  wn_titlea(info, "  PLOTTEX  ", 0x2E, k_title_top_centre);
  for (const InfoLine& line : k_info_lines) wn_puts(info, line.row, 1, line.text);
}

void run_startup_presentation() {
  if (!terminal_can_draw()) return;
  present(steady_clock_waits());
}

// Both replacements go in before present() sets up the kit and come out after it has shut down, so
// begin and end reach the same display.
void run_startup_presentation(Clock& clock, KeySource& keys, ScreenDisplay& display) {
  KeySource* previous_keys = set_key_source(&keys);
  ScreenDisplay* previous_display = wn_set_display(&display);
  present(clock);
  wn_set_display(previous_display);
  set_key_source(previous_keys);
}
