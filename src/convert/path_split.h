#pragma once
// Splitting a path into the four parts the old system's names have.

#include <cstddef>
#include <string>
#include <string_view>

struct PathParts {
  std::string drive;      // "C:" when the second character is a colon, else empty
  std::string directory;  // up to and including the last '\' or '/', however long
  std::string base_name;  // final component without its extension (<= 8 characters)
  std::string extension;  // the final component's last '.' and what follows (<= 4 characters)
};

/// Splits the whole of path after skipping leading blanks. A final component "." or ".."
/// belongs to the directory. Only the base name and the extension are cut: that is the naming
/// rule of script files (LONGNAME1.TXT gives LONGNAME.SCR), not a limit of the path. They are
/// cut by characters, never inside one (see leading_characters).
PathParts split_path(std::string_view path);

/// The first count characters of text, or all of it when it has fewer. A character is a
/// well-formed UTF-8 sequence, or else a single byte: a name that is not UTF-8 is counted byte
/// by byte, and a UTF-8 name is never cut inside a character.
std::string_view leading_characters(std::string_view text, size_t count);

/// The number of characters of text, counted as leading_characters counts them.
size_t character_count(std::string_view text);
