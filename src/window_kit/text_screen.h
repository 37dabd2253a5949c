#pragma once
// The PC's colour text screen held in memory: 80 x 25 cells, each a code page 437 character and
// an attribute byte (low nibble foreground, bits 4 to 6 background).

#include <array>
#include <cstdint>
#include <string>

constexpr int k_screen_rows = 25;
constexpr int k_screen_columns = 80;

struct Cell {
  std::uint8_t code = ' ';
  std::uint8_t attribute = 0x07;
  bool operator==(const Cell&) const = default;
};

class TextScreen {
 public:
  /// The cell at (row, column). Outside the screen it is a scratch cell, so that drawing code
  /// needs no clipping checks: what is written there is never shown.
  Cell& at(int row, int column);
  /// The cell at (row, column); outside the screen, a blank in 0x07.
  const Cell& at(int row, int column) const;
  /// Sets every cell to cell.
  void fill(Cell cell);
  bool operator==(const TextScreen& other) const { return cells_ == other.cells_; }

 private:
  static bool inside(int row, int column);

  std::array<Cell, k_screen_rows * k_screen_columns> cells_{};
  Cell scratch_;
};

/// The characters of a block of the screen as UTF-8 glyphs, one line per row joined by '\n'.
std::string screen_text(const TextScreen& screen, int row, int column, int rows, int columns);

/// The whole screen as screen_text gives it.
std::string screen_text(const TextScreen& screen);
