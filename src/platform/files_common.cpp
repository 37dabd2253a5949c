/*
 * ASCII case folding that no locale affects, a comparison built on it, and a readability test that
 * opens the file and closes it again.
 */
#include "platform/files.h"

#include "platform/sys.h"

char lower_ascii(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool equal_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (lower_ascii(a[i]) != lower_ascii(b[i])) return false;
  }
  return true;
}

bool regular_file_readable(const std::string& path) {
  int fd = open_for_reading(path);
  if (fd < 0) return false;
  sys.close(fd);
  return true;
}
