/*
 * Replaces what may not be shown, one UTF-8 sequence at a time; XML escaping is a separate step
 * that lets control characters through, so text for XML needs both.
 */
#include "preview/safe_text.h"

#include "platform/characters.h"

namespace {

bool is_unsafe(char32_t code) {
  return code < 0x20 || (code >= 0x7F && code <= 0x9F) || code == 0xFFFE || code == 0xFFFF;
}

}  // namespace

std::string printable_text(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    size_t length = utf8_sequence_length(text.substr(i));
    if (length == 0 || is_unsafe(utf8_code_point(text.substr(i, length)))) {
      out += '?';
      // A malformed byte is skipped alone, so reading resumes at the next one; U+0085, two bytes
      // long, gives a single '?'.
      i += length == 0 ? 1 : length;
    } else {
      out.append(text.substr(i, length));
      i += length;
    }
  }
  return out;
}

std::string shown_line(std::string_view line) {
  constexpr size_t k_shown_length = 60;
  // Cut by bytes before the check, so a character split at byte 60 shows as '?'.
  std::string shown = "'" + printable_text(line.substr(0, k_shown_length));
  if (line.size() > k_shown_length) shown += "...";
  return shown + "'";
}

void append_xml_escaped(std::string& out, std::string_view text) {
  // Going by bytes works because no byte of a multi-byte UTF-8 character is ASCII.
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
}
