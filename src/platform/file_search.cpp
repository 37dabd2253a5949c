#include "platform/file_search.h"

#include "platform/characters.h"
#include "platform/files.h"

namespace {

// True when the character that pattern begins with is the one that name begins with, ASCII
// letters in either case.
bool same_character(std::string_view pattern, std::string_view name) {
  size_t length = character_length(pattern);
  if (length != character_length(name)) return false;
  for (size_t i = 0; i < length; ++i) {
    if (lower_ascii(pattern[i]) != lower_ascii(name[i])) return false;
  }
  return true;
}

}  // namespace

bool wildcard_match(std::string_view pattern, std::string_view name) {
  // A character at a time, so that '?' takes a whole one. On a mismatch after a '*', let that
  // star take one more character and try again.
  size_t p = 0;
  size_t n = 0;
  size_t star = std::string_view::npos;
  size_t star_name = 0;
  while (n < name.size()) {
    size_t length = character_length(name.substr(n));
    if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      star_name = n;
    } else if (p < pattern.size() && pattern[p] == '?') {
      ++p;
      n += length;
    } else if (p < pattern.size() && same_character(pattern.substr(p), name.substr(n))) {
      p += length;
      n += length;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      star_name += character_length(name.substr(star_name));
      n = star_name;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}
