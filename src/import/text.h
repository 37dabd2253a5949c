#pragma once
// The text of an export: its encoding (UTF-8, with or without a byte-order mark, or Latin-1
// where the bytes are not UTF-8), lines and names as messages show them, and names folded for
// matching without case or accents.

#include <string>
#include <string_view>
#include <vector>

/// What the first bytes of a file say about its encoding.
enum class ByteOrderMark { none, utf8, utf16 };

/// The mark at the start of data (UTF-16 in either byte order counts as utf16).
ByteOrderMark byte_order_mark(std::string_view data);

/// The bytes that is_unmarked_utf16 looks at.
constexpr size_t k_utf16_probe = 8;

/// True when the first bytes of data are ASCII characters in UTF-16 without a byte-order mark
/// (every other byte NUL, in either byte order), as no text of another encoding begins.
bool is_unmarked_utf16(std::string_view data);

/// The number of bytes of the mark (3 for UTF-8, 2 for UTF-16, else 0).
size_t byte_order_mark_length(ByteOrderMark mark);

/// The text in UTF-8: as it is, or read as Latin-1 when latin1 is set.
std::string to_utf8(std::string_view text, bool latin1);

/// Text as a message shows it: in UTF-8, every control character (C0, DEL, C1) as '?', cut to
/// max_bytes at a character's boundary with "..." added when longer.
std::string shown_text(std::string_view text, bool latin1, size_t max_bytes = 80);

/// A name folded for matching: letters in lower case with their accents taken off (ß as ss),
/// everything but letters and digits left out, and a trailing unit in brackets ("Höhe [m]",
/// "Easting (ft)") dropped. Reads text as Latin-1 when latin1 is set.
std::string folded_name(std::string_view text, bool latin1);

/// The words of a name, each folded as folded_name folds it: the name cut at every character
/// that is no letter (blanks, '-', '_', '/', digits, ...) and where lower case turns to upper
/// case ("OSGBEast": osgb, east). A trailing unit in brackets is dropped first.
std::vector<std::string> name_words(std::string_view text, bool latin1);
