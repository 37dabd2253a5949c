/*
 * Measures and decodes UTF-8 in place, without copying text or keeping state. One strict test of a
 * single sequence carries the rest: is_utf8 gives up at its first 0, while character_length turns
 * that 0 into one byte, so counting and cutting move on through malformed text.
 */
#include "platform/characters.h"

namespace {

bool is_continuation(unsigned char byte, unsigned char low = 0x80, unsigned char high = 0xBF) {
  return byte >= low && byte <= high;
}

}  // namespace

size_t utf8_sequence_length(std::string_view text) {
  if (text.empty()) return 0;
  // Past the end this gives 0, which is no continuation byte, so a sequence cut short fails like a
  // malformed one.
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
    // E0 with a second byte below A0 would be overlong; ED with one above 9F would be a surrogate.
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  }
  if (lead < 0x80) return 1;
  // A length still 1 here means a lead of 80 to C1 or above F4, which begins no sequence.
  if (length == 1 || !is_continuation(byte(1), low, high)) return 0;
  for (size_t i = 2; i < length; ++i) {
    if (!is_continuation(byte(i))) return 0;
  }
  return length;
}

char32_t utf8_code_point(std::string_view sequence) {
  if (sequence.empty()) return 0;
  auto lead = static_cast<unsigned char>(sequence[0]);
  if (sequence.size() == 1) return lead;
  // The lead keeps 7 - length bits of its own; each continuation byte six.
  char32_t code = lead & (0x7Fu >> sequence.size());
  // For C3 A9 the lead leaves 3, and 3 << 6 | 0x29 gives 0xE9.
  for (size_t i = 1; i < sequence.size(); ++i) {
    code = code << 6 | (static_cast<unsigned char>(sequence[i]) & 0x3Fu);
  }
  return code;
}

size_t character_length(std::string_view text) {
  if (text.empty()) return 0;
  size_t length = utf8_sequence_length(text);
  return length == 0 ? 1 : length;
}

bool is_utf8(std::string_view text) {
  for (size_t at = 0; at < text.size();) {
    size_t length = utf8_sequence_length(text.substr(at));
    if (length == 0) return false;
    at += length;
  }
  return true;
}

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
