#pragma once
// Code page 437, the PC's character set, as Unicode glyphs for a terminal.

#include <cstdint>
#include <string>

/// The Unicode code point that shows code as the PC does (0x00 shows as a blank).
char32_t cp437_code_point(std::uint8_t code);

/// Appends the UTF-8 bytes of code's glyph to text.
void append_cp437_glyph(std::string& text, std::uint8_t code);
