#include "convert/path_split.h"

namespace {
constexpr size_t k_max_base_name = 8;
constexpr size_t k_max_extension = 4;

bool is_continuation(unsigned char byte, unsigned char low = 0x80, unsigned char high = 0xBF) {
  return byte >= low && byte <= high;
}

// The length of the well-formed UTF-8 sequence that text begins with (no overlong forms, no
// surrogates, nothing beyond U+10FFFF), or 1 when it begins with any other byte.
size_t character_length(std::string_view text) {
  auto byte = [&](size_t i) { return i < text.size() ? static_cast<unsigned char>(text[i]) : 0; };
  unsigned char lead = byte(0);
  // The range of the second byte depends on the lead; the later ones are 80 to BF.
  size_t length = 1;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  }
  if (length == 1 || !is_continuation(byte(1), low, high)) return 1;
  for (size_t i = 2; i < length; ++i) {
    if (!is_continuation(byte(i))) return 1;
  }
  return length;
}

}  // namespace

std::string_view leading_characters(std::string_view text, size_t count) {
  size_t end = 0;
  for (size_t i = 0; i < count && end < text.size(); ++i) end += character_length(text.substr(end));
  return text.substr(0, end);
}

size_t character_count(std::string_view text) {
  size_t count = 0;
  for (size_t end = 0; end < text.size(); end += character_length(text.substr(end))) ++count;
  return count;
}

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
  std::string_view base = dot == std::string_view::npos ? name : name.substr(0, dot);
  parts.base_name = std::string(leading_characters(base, k_max_base_name));
  if (dot != std::string_view::npos) {
    parts.extension = std::string(leading_characters(name.substr(dot), k_max_extension));
  }
  return parts;
}
