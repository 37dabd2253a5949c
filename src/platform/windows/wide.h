#pragma once
// Text at the Windows calls: the program holds UTF-8, Windows takes UTF-16.

#include <string>
#include <string_view>

/// The UTF-16 form of UTF-8 text (an invalid sequence becomes U+FFFD).
std::wstring to_wide(std::string_view text);

/// The UTF-8 form of UTF-16 text (a lone surrogate becomes U+FFFD).
std::string to_utf8(std::wstring_view text);

/// The path as the file calls take it: UTF-16, '/' read as '\', and when the full path is too
/// long for the classic limit of 260 characters, the full path behind the "\\?\" prefix.
std::wstring windows_path(std::string_view path);
