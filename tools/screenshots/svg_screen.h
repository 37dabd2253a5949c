#pragma once
// A text screen drawn as an SVG picture: every cell a monospace glyph in its PC colours, so the
// README can show the program's screens as they look on a colour display.

#include <string>

#include "window_kit/text_screen.h"

/// The colour of a PC colour number 0 to 15, as "#rrggbb".
const char* pc_colour(int colour);

/// The SVG document of the screen: a 9 x 16 box per cell, its background from bits 4 to 6 of
/// the attribute (the blink bit is not drawn) and its glyph in the low nibble's colour. The bytes
/// depend only on the cells, so a picture drawn again from the same screen is the same file.
std::string screen_svg(const TextScreen& screen);
