#pragma once
// The text screen as the cells of a Windows console.

#include <windows.h>

#include "window_kit/text_screen.h"

/// Fills cells (k_screen_rows x k_screen_columns, row by row) from screen: each code page 437
/// code as its Unicode character, each PC attribute byte as the console attribute it already is.
void fill_console_cells(const TextScreen& screen, CHAR_INFO* cells);
