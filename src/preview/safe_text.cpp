/*
 * Makes script text and file names fit to show. printable_text walks the bytes one UTF-8 sequence
 * at a time and puts one '?' for each malformed byte or unsafe character; shown_line builds on it
 * for messages. append_xml_escaped only replaces markup characters, so text bound for the SVG goes
 * through printable_text first.
 */
#include "preview/safe_text.h"

#include <cstdint>

namespace {

// Length of the UTF-8 sequence that starts at text[i] and its code point; 0 when malformed
// (bad lead byte, missing or bad continuation, overlong form, surrogate, beyond U+10FFFF).
size_t utf8_sequence(std::string_view text, size_t i, uint32_t& code) {
  auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
  unsigned char lead = byte(i);
  size_t length = lead < 0x80   ? 1
                  : lead < 0xC2 ? 0
                  : lead < 0xE0 ? 2
                  : lead < 0xF0 ? 3
                  : lead < 0xF5 ? 4
                                : 0;
  if (length == 0 || i + length > text.size()) return 0;
  // Keeps the payload bits of the lead byte, masked with 0x1F, 0x0F or 0x07 for two to four bytes:
  // C3 A9 gives 3, then 3 * 64 + 0x29 = 0xE9.
  code = length == 1 ? lead : lead & (0x7F >> length);
  for (size_t k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
    code = (code << 6) | (byte(i + k) & 0x3F);
  }
  static constexpr uint32_t k_smallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (code < k_smallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return length;
}

bool is_unsafe(uint32_t code) {
  return code < 0x20 || (code >= 0x7F && code <= 0x9F) || code == 0xFFFE || code == 0xFFFF;
}

}  // namespace

std::string printable_text(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    uint32_t code = 0;
    size_t length = utf8_sequence(text, i, code);
    if (length == 0 || is_unsafe(code)) {
      out += '?';
      // A malformed sequence costs one byte, so that a good character after it survives: C3 41
      // becomes "?A".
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
  // The cut counts bytes and may split a character, whose leftover bytes then show as '?'.
  std::string shown = "'" + printable_text(line.substr(0, k_shown_length));
  if (line.size() > k_shown_length) shown += "...";
  return shown + "'";
}

void append_xml_escaped(std::string& out, std::string_view text) {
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
