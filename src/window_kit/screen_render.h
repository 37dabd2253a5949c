#pragma once
// Turning text-screen frames into the bytes a VT terminal draws them from.

#include <string>

#include "window_kit/text_screen.h"

/// The SGR parameters ("fg;bg") that show a PC attribute in the terminal's 16 colours: foreground
/// 30-37 or, bright, 90-97; background 40-47 from bits 4 to 6 (the blink bit is not shown).
std::string sgr_colours(int attribute);

/// Bytes that turn a terminal showing previous into one showing next, drawn at its top-left:
/// only the cells that differ, or every cell when previous is null. Cells beyond rows x columns
/// (a smaller terminal) are left out.
std::string render_frame(const TextScreen* previous, const TextScreen& next,
                         int rows = k_screen_rows, int columns = k_screen_columns);
