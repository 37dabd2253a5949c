/*
 * Both public functions only build a pattern; plain_files_found runs the search, drops what is not
 * a plain file and returns the names in UTF-8.
 */
#include "platform/file_search.h"

#include <windows.h>

#include "platform/files.h"
#include "platform/windows/wide.h"

namespace {

// The plain files that Windows' own search finds for pattern (a path whose last component may
// hold wildcards), in the order it gives them.
std::vector<std::string> plain_files_found(const std::string& pattern) {
  std::vector<std::string> names;
  WIN32_FIND_DATAW entry;
  HANDLE search = FindFirstFileExW(windows_path(pattern).c_str(), FindExInfoBasic, &entry,
                                   FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
  // No match and a failed search look alike to the caller: an empty list.
  if (search == INVALID_HANDLE_VALUE) return names;
  constexpr DWORD k_not_plain = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN |
                                FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_DEVICE;
  do {
    if (entry.dwFileAttributes & k_not_plain) continue;
    // The bare name, without the directory part of pattern.
    names.push_back(to_utf8(entry.cFileName));
  } while (FindNextFileW(search, &entry));
  FindClose(search);
  return names;
}

}  // namespace

std::vector<std::string> list_plain_files(const std::string& directory) {
  std::string pattern = directory.empty() ? "." : directory;
  char last = pattern.back();
  // No backslash may follow a colon: "C:" becomes "C:*", the drive's current directory, while
  // "C:\*" would list its root. An empty directory becomes ".\*".
  pattern += (last == '\\' || last == '/' || last == ':') ? "*" : "\\*";
  return plain_files_found(pattern);
}

std::vector<std::string> search_plain_files(std::string_view prefix,
                                            std::string_view name_pattern) {
  std::string pattern(prefix);
  pattern += name_pattern;
  return plain_files_found(pattern);
}
