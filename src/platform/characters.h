#pragma once
// The characters of names as users count them. Names are UTF-8 text on every system the
// program runs on, but a POSIX name may hold any bytes: a character is a well-formed UTF-8
// sequence, or else a single byte, so that a name that is not UTF-8 is counted byte by byte
// and a UTF-8 name is never cut inside a character.

#include <cstddef>
#include <string_view>

/// The length in bytes of the character that text begins with: that of the well-formed UTF-8
/// sequence there (no overlong form, no surrogate, nothing beyond U+10FFFF), else 1; 0 for an
/// empty text.
size_t character_length(std::string_view text);

/// The first count characters of text, or all of it when it has fewer.
std::string_view leading_characters(std::string_view text, size_t count);

/// The number of characters of text.
size_t character_count(std::string_view text);
