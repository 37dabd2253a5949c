/*
 * Draws overlapping text windows into an in-memory screen and passes the result to a display. A
 * window takes a free slot, saves the cells that its outline and shadow will cover and paints over
 * them; closing or moving it puts those cells back, so overlapping windows have to be closed
 * newest first. Drawing calls finish with show(), which reaches the display just while the kit is
 * set up; at other times they still change the screen in memory.
 */
#include "window_kit/window_kit.h"

#include <algorithm>
#include <array>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "window_kit/terminal_display.h"

namespace {

struct Area {
  int row;
  int column;
  int rows;
  int columns;
};

// The most cells a window covers: the whole screen, plus the two strips of a shadow.
constexpr int k_saved_cells =
    k_screen_rows * k_screen_columns + 2 * k_screen_rows + k_screen_columns;
constexpr Cell k_shadow_cell = {' ', 0x00};
constexpr std::uint8_t k_top_left = 0xC9, k_top_right = 0xBB, k_bottom_left = 0xC8,
                       k_bottom_right = 0xBC, k_across = 0xCD, k_down = 0xBA;

}  // namespace

// One slot of the kit's fixed table; a TextWindow points straight at it. Closing frees the slot
// for a later wn_create, so a handle kept after wn_close may then name a different window.
struct KitWindow {
  bool open = false;
  bool border = false;
  bool shadow = false;
  int row = 0;
  int column = 0;
  int width = 0;
  int height = 0;
  std::uint8_t attribute = 0;
  std::uint8_t border_attribute = 0;
  // Where wn_printf goes on writing, counted inside the border. wn_puts and wn_putsa neither use
  // nor move it.
  int write_row = 0;
  int write_column = 0;
  // The covered cells in the order for_each_covered_cell visits them. Saving and restoring must
  // walk the same areas, so row, column, size and shadow may not change between the two.
  std::array<Cell, k_saved_cells> beneath;
};

namespace {

struct Kit {
  TextScreen screen;
  TextScreen recorded;
  bool set_up = false;
  ScreenDisplay* display = nullptr;  // null: the terminal
  KitWindow windows[k_max_windows];
};

Kit kit;

// Looked up at each use, so a display set with wn_set_display takes effect from the next call.
ScreenDisplay& display() {
  return kit.display ? *kit.display : terminal_display();
}

void show() {
  if (kit.set_up) display().show(kit.screen);
}

int border_width(const KitWindow& window) {
  return window.border ? 1 : 0;
}

Area outer_area(const KitWindow& window) {
  int b = 2 * border_width(window);
  return {window.row, window.column, window.height + b, window.width + b};
}

// The areas a window covers: its outline and, with a shadow, the strip to the right (two columns,
// one row lower) and the one below (two columns further right).
int covered_areas(const KitWindow& window, Area (&areas)[3]) {
  // The strips do not overlap, as the corner belongs to the right one. A 24 by 5 interior at row
  // 16, column 5 has an outline of 26 by 7; its right strip is rows 17 to 23, columns 31 and 32,
  // and its lower strip is row 23, columns 7 to 30.
  Area outer = outer_area(window);
  areas[0] = outer;
  if (!window.shadow) return 1;
  areas[1] = {outer.row + 1, outer.column + outer.columns, outer.rows, 2};
  areas[2] = {outer.row + outer.rows, outer.column + 2, 1, outer.columns - 2};
  return 3;
}

template <typename Visit>
void for_each_covered_cell(const KitWindow& window, Visit visit) {
  Area areas[3];
  int count = covered_areas(window, areas);
  size_t index = 0;
  for (int a = 0; a < count; ++a) {
    for (int r = 0; r < areas[a].rows; ++r) {
      for (int c = 0; c < areas[a].columns; ++c) {
        // A shadow may run off the screen, where at() gives the scratch cell. The index still
        // advances, so saved cells stay matched to their positions.
        visit(kit.screen.at(areas[a].row + r, areas[a].column + c), index++);
      }
    }
  }
}

void save_beneath(KitWindow& window) {
  for_each_covered_cell(window, [&](Cell& cell, size_t i) { window.beneath[i] = cell; });
}

void restore_beneath(const KitWindow& window) {
  for_each_covered_cell(window, [&](Cell& cell, size_t i) { cell = window.beneath[i]; });
}

void fill_area(const Area& area, Cell cell) {
  for (int r = 0; r < area.rows; ++r) {
    for (int c = 0; c < area.columns; ++c) kit.screen.at(area.row + r, area.column + c) = cell;
  }
}

void draw_shadow(const KitWindow& window) {
  Area areas[3];
  int count = covered_areas(window, areas);
  for (int a = 1; a < count; ++a) fill_area(areas[a], k_shadow_cell);
}

// A cleared interior in attribute inside a double-line border in border_attribute.
void draw_frame(const Area& area, std::uint8_t attribute, std::uint8_t border_attribute) {
  // Fills the border cells too; they are overwritten below, corners last.
  fill_area(area, {' ', attribute});
  int bottom = area.row + area.rows - 1;
  int right = area.column + area.columns - 1;
  for (int c = area.column + 1; c < right; ++c) {
    kit.screen.at(area.row, c) = {k_across, border_attribute};
    kit.screen.at(bottom, c) = {k_across, border_attribute};
  }
  for (int r = area.row + 1; r < bottom; ++r) {
    kit.screen.at(r, area.column) = {k_down, border_attribute};
    kit.screen.at(r, right) = {k_down, border_attribute};
  }
  kit.screen.at(area.row, area.column) = {k_top_left, border_attribute};
  kit.screen.at(area.row, right) = {k_top_right, border_attribute};
  kit.screen.at(bottom, area.column) = {k_bottom_left, border_attribute};
  kit.screen.at(bottom, right) = {k_bottom_right, border_attribute};
}

void draw_window(const KitWindow& window) {
  if (window.border) {
    draw_frame(outer_area(window), window.attribute, window.border_attribute);
  } else {
    fill_area(outer_area(window), {' ', window.attribute});
  }
  draw_shadow(window);
}

// Frames of growing size about the window's middle, each shown, all inside its outline.
void grow_frame(const KitWindow& window) {
  Area full = outer_area(window);
  // One step for about every two rows. An outline of 25 rows gives 13 steps, so the loop shows 12
  // frames and draw_window adds the full-size one.
  int steps = (full.rows + 1) / 2;
  int middle_row = full.row + full.rows / 2;
  int middle_column = full.column + full.columns / 2;
  for (int step = 1; step < steps; ++step) {
    // A frame needs at least two rows and two columns for its corners: at step 1 of 13, 25 rows
    // would round down to 1.
    int rows = std::max(2, full.rows * step / steps);
    int columns = std::max(2, full.columns * step / steps);
    draw_frame({middle_row - rows / 2, middle_column - columns / 2, rows, columns},
               window.attribute, window.border_attribute);
    show();
  }
}

// Checks the outline without the shadow, which may be cut off at the screen's edge. A bordered 78
// by 23 window fits just at row 0, column 0.
bool fits(int row, int column, int width, int height, bool border) {
  int b = border ? 2 : 0;
  return row >= 0 && column >= 0 && width > 0 && height > 0 && row + height + b <= k_screen_rows &&
         column + width + b <= k_screen_columns;
}

bool usable(TextWindow window) {
  return window && window->open;
}

Cell& interior_cell(const KitWindow& window, int row, int column) {
  int b = border_width(window);
  return kit.screen.at(window.row + b + row, window.column + b + column);
}

void write_text(TextWindow window, int row, int column, const char* text, int attribute) {
  if (!usable(window) || row < 0 || row >= window->height) return;
  // Text is clipped, not wrapped: characters left of column 0 are skipped one by one, and writing
  // stops at the right edge.
  for (int c = column; *text && c < window->width; ++c, ++text) {
    if (c >= 0) {
      interior_cell(*window, row, c) = {static_cast<std::uint8_t>(*text),
                                        static_cast<std::uint8_t>(attribute)};
    }
  }
  show();
}

void scroll_up(const KitWindow& window) {
  // Goes from the top down, so that each row is copied before it is overwritten.
  for (int r = 1; r < window.height; ++r) {
    for (int c = 0; c < window.width; ++c) {
      interior_cell(window, r - 1, c) = interior_cell(window, r, c);
    }
  }
  for (int c = 0; c < window.width; ++c) {
    interior_cell(window, window.height - 1, c) = {' ', window.attribute};
  }
}

}  // namespace

void wn_setup() {
  if (kit.set_up) return;
  // Keeps the picture from before the windows, for wn_shutdown to put back. A second call while
  // set up returns early and so cannot replace it.
  kit.recorded = kit.screen;
  kit.set_up = true;
  display().begin();
  show();
}

void wn_shutdown() {
  if (!kit.set_up) return;
  kit.screen = kit.recorded;
  for (KitWindow& window : kit.windows) window.open = false;
  display().end();
  kit.set_up = false;
}

// Unlike wn_shutdown, leaves the screen in memory and the open windows as they are. Afterwards
// set_up is false, so a later wn_shutdown does nothing.
void wn_release_display() {
  if (!kit.set_up) return;
  display().end();
  kit.set_up = false;
}

void wn_clear_screen() {
  kit.screen.fill(Cell{});
  show();
}

TextWindow wn_create(int style, int row, int column, int width, int height, int attribute,
                     int border_attribute) {
  bool border = style != WN_BORDERLESS;
  // Null means that the window does not fit or that all slots are taken; nothing has been drawn in
  // either case.
  if (!fits(row, column, width, height, border)) return nullptr;
  KitWindow* window = std::find_if(std::begin(kit.windows), std::end(kit.windows),
                                   [](const KitWindow& w) { return !w.open; });
  if (window == std::end(kit.windows)) return nullptr;
  window->open = true;
  window->border = border;
  window->shadow = style == WN_SHADOWED;
  window->row = row;
  window->column = column;
  window->width = width;
  window->height = height;
  window->attribute = static_cast<std::uint8_t>(attribute);
  window->border_attribute = static_cast<std::uint8_t>(border_attribute);
  window->write_row = 0;
  window->write_column = 0;
  // Has to come before any drawing, since the growing frames already paint over the covered cells.
  save_beneath(*window);
  if (style == WN_EXPANDING && height > 1) grow_frame(*window);
  draw_window(*window);
  show();
  return window;
}

void wn_close(TextWindow window) {
  if (!usable(window)) return;
  restore_beneath(*window);
  window->open = false;
  show();
}

// Returns null and leaves the window in place if it is closed or would not fit at the new
// position. The outline is copied from the screen, so anything lying on top of the window moves
// along with it.
TextWindow wn_move(TextWindow window, int row, int column) {
  if (!usable(window) || !fits(row, column, window->width, window->height, window->border)) {
    return nullptr;
  }
  Area from = outer_area(*window);
  std::array<Cell, k_screen_rows * k_screen_columns> drawn;
  for (int r = 0; r < from.rows; ++r) {
    for (int c = 0; c < from.columns; ++c) {
      drawn[static_cast<size_t>(r * from.columns + c)] =
          kit.screen.at(from.row + r, from.column + c);
    }
  }
  // The old place is restored before the new one is saved. Where the two overlap, saving first
  // would store the window's own picture as its background.
  restore_beneath(*window);
  window->row = row;
  window->column = column;
  save_beneath(*window);
  for (int r = 0; r < from.rows; ++r) {
    for (int c = 0; c < from.columns; ++c) {
      kit.screen.at(row + r, column + c) = drawn[static_cast<size_t>(r * from.columns + c)];
    }
  }
  // The shadow is not part of the copied outline, so it is drawn afresh.
  draw_shadow(*window);
  show();
  return window;
}

void wn_puts(TextWindow window, int row, int column, const char* text) {
  if (usable(window)) write_text(window, row, column, text, window->attribute);
}

void wn_putsa(TextWindow window, int row, int column, const char* text, int attribute) {
  write_text(window, row, column, text, attribute);
}

void wn_printf(TextWindow window, const char* format, ...) {
  if (!usable(window)) return;
  char text[256];
  va_list args;
  va_start(args, format);
  // Longer output is cut to the 255 characters that fit before the terminating null.
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  for (const char* p = text; *p; ++p) {
    if (*p == '\n') {
      window->write_column = 0;
      // On the last row the write position stays and the contents move up instead. Characters past
      // the right edge are dropped until the next newline.
      if (window->write_row + 1 < window->height) {
        ++window->write_row;
      } else {
        scroll_up(*window);
      }
    } else if (window->write_column < window->width) {
      interior_cell(*window, window->write_row, window->write_column++) = {
          static_cast<std::uint8_t>(*p), window->attribute};
    }
  }
  show();
}

void wn_titlea(TextWindow window, const char* text, int attribute, int position) {
  if (!usable(window) || !window->border) return;
  int length = static_cast<int>(std::strlen(text));
  if (length > window->width + 2) return;
  int row;
  int column;
  if (position == k_title_top_centre) {
    row = window->row;
    // Centres on the outline: 11 characters on a 59-column window at column 8 start at 8 + 30 - 5
    // = 33 and end at 43, around the middle column 38.
    column = window->column + (window->width + 2) / 2 - length / 2;
  } else if (position == k_title_bottom_right) {
    row = window->row + window->height + 1;
    // Ends the text one cell before the corner, which stays visible.
    column = window->column + window->width + 1 - length;
  } else {
    return;
  }
  int right = window->column + window->width + 1;
  for (int i = 0; i < length; ++i) {
    // A text as wide as the border would start left of the window at the bottom right: keep it on.
    if (column + i < window->column || column + i > right) continue;
    kit.screen.at(row, column + i) = {static_cast<std::uint8_t>(text[i]),
                                      static_cast<std::uint8_t>(attribute)};
  }
  show();
}

const TextScreen& wn_screen() {
  return kit.screen;
}

// Returns the display in use, which is the terminal's when none was set, so the result can be
// passed back to restore it. It calls neither begin nor end, so the swap belongs outside the span
// from wn_setup to wn_shutdown.
ScreenDisplay* wn_set_display(ScreenDisplay* new_display) {
  ScreenDisplay* previous = &display();
  kit.display = new_display;
  return previous;
}
