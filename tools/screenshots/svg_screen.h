#pragma once
// A text screen drawn as an SVG picture: every cell a monospace glyph in its PC colours, so the
// README can show the program's screens as they look on a colour display.

#include <cstdint>
#include <span>
#include <string>

/// One character cell: a code page 437 code and a PC text attribute (low nibble foreground,
/// bits 4 to 6 background; the blink bit is not drawn).
struct SvgCell {
  uint8_t code;
  uint8_t attribute;
};

/// The Unicode code point that shows the code page 437 glyph of code (0 and 255 show blank).
char32_t cp437_to_unicode(uint8_t code);

/// The colour of a PC colour number 0 to 15, as "#rrggbb".
const char* pc_colour(int colour);

/// The SVG document of a screen of columns x rows cells given row by row. The output depends
/// only on the cells, so a picture made again from the same screen is the same bytes.
std::string screen_svg(std::span<const SvgCell> cells, int columns, int rows);
