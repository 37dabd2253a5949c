#pragma once
// The text-window kit: bordered, shadowed and borderless windows with titles over the text
// screen, each saving what lies beneath it. Leaf code: it never prints or exits; the screen goes
// to the installed display after every operation, between wn_setup and wn_shutdown.

#include "window_kit/screen_display.h"
#include "window_kit/text_screen.h"

struct KitWindow;
/// Handle of an open window; null means the open failed.
using TextWindow = KitWindow*;

// Window styles. Any other value is a plain bordered window.
constexpr int WN_SHADOWED = 500;     // a shadow one row down and two columns right, in 0x00
constexpr int WN_EXPANDING = 800;    // the frame grows from its middle before it is complete
constexpr int WN_BORDERLESS = 1000;  // no border

/// How many windows may be open at once; wn_create gives null beyond that.
constexpr int k_max_windows = 16;

/// Records the screen (and so the cursor) and takes the display over. Does nothing when the kit
/// is already set up.
void wn_setup();

/// Puts back the screen recorded by wn_setup, so that windows still open vanish (their handles
/// become invalid), and hands the display back. Does nothing without a set-up.
void wn_shutdown();

/// Hands the display back (normal screen, cursor shown) without restoring the kit's screen; for a
/// fatal error, so that its message is seen on the normal screen.
void wn_release_display();

/// Blanks the whole screen (blanks in 0x07), as setting the display's text mode does. Windows
/// still open keep their handles but no longer show.
void wn_clear_screen();

/// Opens a window whose outer top-left corner is (row, column) and whose interior is width x
/// height, cleared in attribute, with a double-line border in border_attribute unless borderless.
/// Returns null, drawing nothing, when row + height + b > 25 or column + width + b > 80 (b = 2
/// with a border, else 0), when a value is negative or the interior empty, or when
/// k_max_windows are open.
TextWindow wn_create(int style, int row, int column, int width, int height, int attribute,
                     int border_attribute);

/// Removes the window and its shadow, restoring what lay beneath, and frees the handle.
void wn_close(TextWindow window);

/// Moves the whole window so that its outer top-left corner is (row, column), restoring what lay
/// beneath the old place. Returns the handle, or null (leaving the window where it was) when the
/// new place does not fit the screen.
TextWindow wn_move(TextWindow window, int row, int column);

/// Writes text at an interior position in the window's attribute, cut at the right edge; nothing
/// is written for a row outside the interior.
void wn_puts(TextWindow window, int row, int column, const char* text);

/// As wn_puts, in the given attribute.
void wn_putsa(TextWindow window, int row, int column, const char* text, int attribute);

/// Formats (at most 255 characters) and writes at the writing position, which starts at the
/// interior's top-left and follows the text. "\n" goes to the start of the next row, scrolling the
/// interior up one row from the last; characters past the right edge are dropped.
void wn_printf(TextWindow window, const char* format, ...) __attribute__((format(printf, 2, 3)));

/// The positions of a title on a window's border (the old kit's numbers).
constexpr int k_title_top_centre = 3;    // centred on the top border
constexpr int k_title_bottom_right = 4;  // ending one cell before the bottom-right corner

/// Writes text onto the border in attribute at k_title_top_centre or k_title_bottom_right.
/// Nothing for a borderless window, another position, or a text longer than width + 2.
void wn_titlea(TextWindow window, const char* text, int attribute, int position);

/// The kit's screen as it now is.
const TextScreen& wn_screen();

/// Installs the display the kit draws on (nullptr restores the terminal). Returns the previous.
ScreenDisplay* wn_set_display(ScreenDisplay* display);
