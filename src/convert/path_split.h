#pragma once
// Splitting a path into the four parts the old system's names have.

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
/// cut by characters, never inside one (see platform/characters.h).
PathParts split_path(std::string_view path);
