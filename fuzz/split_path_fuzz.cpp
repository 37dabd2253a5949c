// Any bytes as a path: the base name and extension keep within their lengths in characters,
// drive and directory are the whole start of the path, every component is a piece of it, the
// base name and extension hold no separator, and an extension starts with its point.

#include <algorithm>
#include <string>

#include "convert/path_split.h"
#include "fuzz_support.h"
#include "platform/characters.h"

namespace {

bool is_separator(char c) {
  return c == '/' || c == '\\';
}

bool holds(std::string_view path, const std::string& part) {
  return path.find(part) != std::string_view::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ExactCopy path(data, size);
  PathParts parts = split_path(path.view());
  fuzz_check(parts.drive.size() <= 2, "drive <= 2");
  std::string_view trimmed = path.view();
  trimmed.remove_prefix(std::min(trimmed.size(), trimmed.find_first_not_of(' ')));
  fuzz_check(trimmed.substr(0, parts.drive.size() + parts.directory.size()) ==
                 parts.drive + parts.directory,
             "drive and directory are the whole start of the path");
  // Characters, not bytes: a name is never cut inside a UTF-8 sequence.
  fuzz_check(character_count(parts.base_name) <= 8, "base name <= 8 characters");
  fuzz_check(character_count(parts.extension) <= 4, "extension <= 4 characters");
  fuzz_check(parts.drive.empty() || parts.drive[1] == ':', "a drive ends with its colon");
  for (const std::string* part :
       {&parts.drive, &parts.directory, &parts.base_name, &parts.extension}) {
    fuzz_check(holds(path.view(), *part), "each component is a piece of the path");
  }
  for (char c : parts.base_name + parts.extension) {
    fuzz_check(!is_separator(c), "the final component holds no separator");
  }
  fuzz_check(parts.extension.empty() || parts.extension[0] == '.', "an extension starts with .");
  fuzz_check(parts.base_name.find('.') == std::string::npos || !parts.extension.empty(),
             "a point in the base name means there is an extension after it");
  return 0;
}
