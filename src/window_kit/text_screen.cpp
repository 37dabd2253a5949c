/*
 * Stores the screen as one row-by-row array of cells, with bounds handled in the accessors, and
 * turns blocks of it into text.
 */
#include "window_kit/text_screen.h"

#include "window_kit/cp437.h"

bool TextScreen::inside(int row, int column) {
  return row >= 0 && row < k_screen_rows && column >= 0 && column < k_screen_columns;
}

Cell& TextScreen::at(int row, int column) {
  // One scratch cell serves all outside positions, so a read there through this overload returns
  // whatever was last written outside.
  if (!inside(row, column)) return scratch_;
  return cells_[static_cast<size_t>(row * k_screen_columns + column)];
}

const Cell& TextScreen::at(int row, int column) const {
  // Static, so that the returned reference outlives the call.
  static const Cell blank;
  if (!inside(row, column)) return blank;
  return cells_[static_cast<size_t>(row * k_screen_columns + column)];
}

void TextScreen::fill(Cell cell) {
  cells_.fill(cell);
}

std::string screen_text(const TextScreen& screen, int row, int column, int rows, int columns) {
  std::string text;
  for (int r = row; r < row + rows; ++r) {
    if (r != row) text += '\n';
    for (int c = column; c < column + columns; ++c) append_cp437_glyph(text, screen.at(r, c).code);
  }
  return text;
}

std::string screen_text(const TextScreen& screen) {
  return screen_text(screen, 0, 0, k_screen_rows, k_screen_columns);
}
