/*
 * Turns the difference between two screen frames into terminal escape sequences and UTF-8 glyphs.
 * It walks the cells row by row and tracks where the cursor stands and which colours are set, so
 * that position and colour bytes go out just when they change.
 */
#include "window_kit/screen_render.h"

#include <algorithm>

#include "window_kit/cp437.h"

namespace {

// The PC numbers its colours blue-green-red, ANSI red-green-blue.
constexpr int k_pc_to_ansi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

}  // namespace

// For 0x1E, foreground 14 is bright and maps to 90 + 3, and background 1 maps to 40 + 4, giving
// "93;44".
std::string sgr_colours(int attribute) {
  int foreground = attribute & 0x0F;
  int background = (attribute >> 4) & 0x07;
  int foreground_code = (foreground < 8 ? 30 : 90) + k_pc_to_ansi[foreground & 7];
  return std::to_string(foreground_code) + ";" + std::to_string(40 + k_pc_to_ansi[background]);
}

std::string render_frame(const TextScreen* previous, const TextScreen& next, int rows,
                         int columns) {
  std::string bytes;
  int cursor_row = -1;
  int cursor_column = -1;
  int attribute = -1;
  rows = std::min(rows, k_screen_rows);
  columns = std::min(columns, k_screen_columns);
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column) {
      const Cell& cell = next.at(row, column);
      if (previous && previous->at(row, column) == cell) continue;
      if (row != cursor_row || column != cursor_column) {
        bytes += "\x1b[" + std::to_string(row + 1) + ";" + std::to_string(column + 1) + "H";
      }
      if (cell.attribute != attribute) {
        // A full reset first, so that nothing the terminal had set (bold, reverse) stays on.
        bytes += "\x1b[0;" + sgr_colours(cell.attribute) + "m";
        attribute = cell.attribute;
      }
      append_cp437_glyph(bytes, cell.code);
      cursor_row = row;
      // Neighbouring changed cells need no new position; a new row does, because cursor_row then
      // differs.
      cursor_column = column + 1;
    }
  }
  return bytes;
}
