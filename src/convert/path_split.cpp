/*
 * Takes a path apart from left to right: blanks, drive, directory, then the final component at its
 * last dot, each search seeing only what the earlier cuts left.
 */
#include "convert/path_split.h"

#include "platform/characters.h"

namespace {
constexpr size_t k_max_base_name = 8;
constexpr size_t k_max_extension = 4;
}  // namespace

PathParts split_path(std::string_view path) {
  size_t first = path.find_first_not_of(' ');
  path = first == std::string_view::npos ? std::string_view() : path.substr(first);

  PathParts parts;
  if (path.size() >= 2 && path[1] == ':') {
    parts.drive = std::string(path.substr(0, 2));
    path.remove_prefix(2);
  }
  size_t last_separator = path.find_last_of("\\/");
  std::string_view name = path;
  if (last_separator != std::string_view::npos) {
    parts.directory = std::string(path.substr(0, last_separator + 1));
    name = path.substr(last_separator + 1);
  }
  if (name == "." || name == "..") {
    parts.directory += std::string(name);
    return parts;
  }
  size_t dot = name.rfind('.');
  // Only the last dot counts, so "A.B.TXT" gives the base "A.B" and the extension ".TXT", while
  // ".TXT" alone gives an empty base.
  std::string_view base = dot == std::string_view::npos ? name : name.substr(0, dot);
  parts.base_name = std::string(leading_characters(base, k_max_base_name));
  if (dot != std::string_view::npos) {
    parts.extension = std::string(leading_characters(name.substr(dot), k_max_extension));
  }
  return parts;
}
