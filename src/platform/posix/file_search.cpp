/*
 * Lists a directory's regular files by bare name and drops those the wildcard pattern does not
 * match; an unreadable directory gives an empty list.
 */
#include "platform/file_search.h"

#include "platform/files.h"

std::vector<std::string> search_plain_files(std::string_view prefix,
                                            std::string_view name_pattern) {
  std::string directory = prefix.empty() ? "." : resolve_path(prefix);
  std::vector<std::string> names = list_plain_files(directory);
  std::erase_if(names,
                [&](const std::string& name) { return !wildcard_match(name_pattern, name); });
  return names;
}
