#pragma once
// Splitting a path into the four parts the old system's names have.

#include <string>
#include <string_view>

struct PathParts {
  std::string drive;      // "C:" when the second character is a colon, else empty (<= 2)
  std::string directory;  // up to and including the last '\' or '/' (<= 65, longer is cut)
  std::string base_name;  // final component without its extension (<= 8, longer is cut)
  std::string extension;  // the final component's last '.' and what follows (<= 4)
};

/// Splits path after skipping leading blanks, looking at no more than its first 80 characters.
/// A final component "." or ".." belongs to the directory.
PathParts split_path(std::string_view path);
