#pragma once
// The characters of names as users count them, and the one reading of UTF-8 that every text of
// the programs goes through. Names are UTF-8 text on every system the program runs on, but a
// POSIX name may hold any bytes: a character is a well-formed UTF-8 sequence, or else a single
// byte, so that a name that is not UTF-8 is counted byte by byte and a UTF-8 name is never cut
// inside a character.

#include <cstddef>
#include <string_view>

/// The length in bytes of the well-formed UTF-8 sequence that text begins with (no overlong
/// form, no surrogate, nothing beyond U+10FFFF; ASCII is one byte), or 0 when it begins with
/// none or is empty.
size_t utf8_sequence_length(std::string_view text);

/// The code point of sequence, a well-formed UTF-8 sequence as utf8_sequence_length measured
/// it (one character, nothing after it).
char32_t utf8_code_point(std::string_view sequence);

/// The length in bytes of the character that text begins with: that of the well-formed UTF-8
/// sequence there, else 1; 0 for an empty text.
size_t character_length(std::string_view text);

/// True when text is well-formed UTF-8 (ASCII is).
bool is_utf8(std::string_view text);

/// The first count characters of text, or all of it when it has fewer.
std::string_view leading_characters(std::string_view text, size_t count);

/// The number of characters of text.
size_t character_count(std::string_view text);
