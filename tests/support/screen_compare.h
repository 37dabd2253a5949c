#pragma once
// Screen comparisons that explain their failures. EXPECT_PRED_FORMAT2(same_screen, a, b) shows
// both screens side by side as grids of glyphs, marks the rows that differ and gives those rows'
// attributes; PrintTo lets EXPECT_NE and the like print a screen as its grid.

#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>

#include "window_kit/text_screen.h"

/// A row's attributes, two hex digits a cell.
inline std::string screen_row_attributes(const TextScreen& screen, int row) {
  std::string line;
  for (int column = 0; column < k_screen_columns; ++column) {
    char hex[3];
    std::snprintf(hex, sizeof hex, "%02X", screen.at(row, column).attribute);
    line += hex;
  }
  return line;
}

inline bool same_row(const TextScreen& a, const TextScreen& b, int row) {
  for (int column = 0; column < k_screen_columns; ++column) {
    if (!(a.at(row, column) == b.at(row, column))) return false;
  }
  return true;
}

inline testing::AssertionResult same_screen(const char* a_expression, const char* b_expression,
                                            const TextScreen& a, const TextScreen& b) {
  if (a == b) return testing::AssertionSuccess();
  testing::AssertionResult failure = testing::AssertionFailure();
  failure << a_expression << " (left) and " << b_expression
          << " (right) differ in the rows marked '*':\n";
  for (int row = 0; row < k_screen_rows; ++row) {
    failure << (same_row(a, b, row) ? "   |" : " * |")
            << screen_text(a, row, 0, 1, k_screen_columns) << "|"
            << screen_text(b, row, 0, 1, k_screen_columns) << "|\n";
  }
  failure << "attributes of those rows, left then right:\n";
  for (int row = 0; row < k_screen_rows; ++row) {
    if (same_row(a, b, row)) continue;
    char label[16];
    std::snprintf(label, sizeof label, "%6d ", row);
    failure << label << screen_row_attributes(a, row) << "\n       "
            << screen_row_attributes(b, row) << "\n";
  }
  return failure;
}

inline void PrintTo(const TextScreen& screen, std::ostream* os) {
  *os << "\n";
  for (int row = 0; row < k_screen_rows; ++row) {
    *os << "|" << screen_text(screen, row, 0, 1, k_screen_columns) << "| "
        << screen_row_attributes(screen, row) << "\n";
  }
}
