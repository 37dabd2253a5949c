/*
 * Shows the help as a banner with one page window and one key-hint window below it, and swaps that
 * pair as keys are read. run_help_pager holds the page number and asks pager_action what each key
 * means. The two show_help functions wrap it in setup and shutdown of the window kit, one on the
 * real console after probe_display, the other on a display and keys handed in. A window that
 * cannot open ends the run inside open_window, so no handle is tested here.
 */
#include "screens/help.h"

#include "platform/console.h"
#include "platform/exit.h"
#include "platform/keys.h"
#include "platform/terminal.h"
#include "screens/help_keys.h"
#include "screens/help_pages.h"
#include "screens/window_plan.h"
#include "window_kit/window_kit.h"

namespace {

constexpr WindowPlan k_banner = {
    WN_BORDERLESS, 0, 0, 80, 2, 0x57, 0x55, "\nFATAL Error - cannot open banner....\n"};

// One message for each page, indexed by page number minus 1.
constexpr const char* k_page_failures[k_help_page_count] = {
    "\nFATAL Error - cannot open help window1 ....\n",
    "\nFATAL Error - cannot open help window2 ....\n",
    "\nFATAL Error - cannot open help window3 ....\n",
    "\nFATAL Error - cannot open help window4 ....\n",
};

constexpr int k_page_attribute = 0x17;
constexpr int k_title_attribute = 0x1E;

struct OpenPage {
  TextWindow page;
  TextWindow hint;
};

// Text in the window's own colours goes through the plain call; only spans that differ carry an
// attribute.
void write_span(TextWindow window, const HelpSpan& span, int plain_attribute) {
  if (span.attribute == plain_attribute) {
    wn_puts(window, span.row, span.column, span.text);
  } else {
    wn_putsa(window, span.row, span.column, span.text, span.attribute);
  }
}

// Page number is 1 to 4.
OpenPage show_page(int number) {
  const HelpPage& page = help_page(number - 1);
  // Built on each call because the failure message depends on the page, as the hint's column and
  // width do below.
  WindowPlan page_plan = {0, 2, 0, 78, 18, k_page_attribute, 0x1F, k_page_failures[number - 1]};
  OpenPage shown;
  shown.page = open_window(page_plan, ExitCode::refused);
  wn_titlea(shown.page, page.title, k_title_attribute, k_title_top_centre);
  for (const HelpSpan& span : page.spans) write_span(shown.page, span, k_page_attribute);
  wn_titlea(shown.page, page.footer, k_page_attribute, k_title_bottom_right);
  WindowPlan hint_plan = {0,
                          22,
                          page.hint.column,
                          page.hint.width,
                          1,
                          0x4F,
                          0x47,
                          "\nFATAL Error - cannot open paktc window....\n"};
  shown.hint = open_window(hint_plan, ExitCode::refused);
  // The text goes through "%s" so that a percent sign in a hint is not read as a format.
  wn_printf(shown.hint, "%s", page.hint.text);
  return shown;
}

void close_page(const OpenPage& shown) {
  // Closed in the reverse of the order in which show_page opened them.
  wn_close(shown.hint);
  wn_close(shown.page);
}

// The next key as (code, extended): an extended key's 0 or 224 is followed by its scan code.
int read_key(bool& extended) {
  // Both halves of an extended key are consumed here; otherwise its scan code would be taken for
  // the next key.
  int code = read_console_key();
  extended = code == 0 || code == 224;
  return extended ? read_console_key() : code;
}

}  // namespace

void show_help_banner() {
  // The handle is not kept, so the banner stays up while the pages change and goes when the kit
  // shuts down.
  TextWindow banner = open_window(k_banner);
  for (const HelpSpan& span : help_banner_spans()) {
    wn_putsa(banner, span.row, span.column, span.text, span.attribute);
  }
}

void probe_display() {
  // No adapter to detect and no driver to install here: a console the kit can draw on is all
  // the help needs (a terminal whose TERM says it can draw).
  if (!terminal_can_draw()) {
    // show_help has already set up the kit, so the display is released before the message is
    // printed and the run ends.
    wn_release_display();
    console_out("\nGraphics error: Graphics hardware not detected\n");
    end_run(ExitCode::refused);
  }
  wn_clear_screen();
}

void run_help_pager() {
  show_help_banner();
  int number = 1;
  OpenPage shown = show_page(number);
  for (;;) {
    bool extended = false;
    int code = read_key(extended);
    PagerAction action = pager_action(number, code, extended);
    // An ignored key leaves the windows as they are instead of closing and reopening them.
    if (action == PagerAction::stay) continue;
    if (action == PagerAction::leave) {
      // Leaving from the last page takes its windows down; from the others they vanish with the
      // restored screen.
      if (number == k_help_page_count) close_page(shown);
      return;
    }
    close_page(shown);
    // No range check is needed: pager_action never gives next_page on page 4 or previous_page on
    // page 1, so the number stays between 1 and 4.
    number += action == PagerAction::next_page ? 1 : -1;
    shown = show_page(number);
  }
}

void show_help() {
  // The kit is set up first because probe_display clears the screen through it.
  wn_setup();
  probe_display();
  run_help_pager();
  wn_shutdown();
}

void show_help(KeySource& keys, ScreenDisplay& display) {
  // The caller's keys and display go in before wn_setup, so that the kit starts on them.
  KeySource* previous_keys = set_key_source(&keys);
  ScreenDisplay* previous_display = wn_set_display(&display);
  wn_setup();
  wn_clear_screen();
  run_help_pager();
  wn_shutdown();
  // Put back only after wn_shutdown, which must still act on the caller's display.
  wn_set_display(previous_display);
  set_key_source(previous_keys);
}
