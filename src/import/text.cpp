/*
 * Turns the raw bytes of an export into text to show or to match. The encoding is judged from the
 * first bytes alone, by a mark or by the pattern of NUL bytes. The other functions take a latin1
 * flag, convert to UTF-8 first and then deal with that one form. Names lose their unit before they
 * are folded whole or cut into words, and each word goes through the same folding, so both results
 * spell letters alike.
 */
#include "import/text.h"

#include <algorithm>
#include <cctype>

#include "platform/characters.h"

namespace {

// The ASCII letters of U+00C0 to U+00FF with their accents taken off; '\0' where there is no
// letter (the multiplication and division signs). U+00DF is handled apart (ss).
constexpr char k_unaccented[] =
    "aaaaaaaceeeeiiiidnooooo\0ouuuuyts"
    "aaaaaaaceeeeiiiidnooooo\0ouuuuyty";

// The length of the well-formed UTF-8 sequence at text[at], or 0 when it is malformed there.
size_t utf8_sequence(std::string_view text, size_t at) {
  return utf8_sequence_length(text.substr(at));
}

// A Latin-1 byte is its own code point, so two UTF-8 bytes are enough: 0xE9 becomes C3 A9.
void append_latin1(std::string& out, unsigned char c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// A header name in UTF-8 without a trailing unit in brackets ("Höhe [m]", "Easting (ft)").
std::string name_without_unit(std::string_view text, bool latin1) {
  std::string utf8 = to_utf8(text, latin1);
  size_t bracket = utf8.find_first_of("([");
  // A name that begins with a bracket stays whole, since cutting it there would leave nothing.
  if (bracket != std::string::npos && bracket > 0) utf8.resize(bracket);
  return utf8;
}

}  // namespace

ByteOrderMark byte_order_mark(std::string_view data) {
  if (data.substr(0, 3) == "\xEF\xBB\xBF") return ByteOrderMark::utf8;
  if (data.substr(0, 2) == "\xFF\xFE" || data.substr(0, 2) == "\xFE\xFF") {
    return ByteOrderMark::utf16;
  }
  return ByteOrderMark::none;
}

bool is_unmarked_utf16(std::string_view data) {
  size_t pairs = std::min(data.size(), k_utf16_probe) / 2;
  // Fewer than two whole pairs (under four bytes) prove nothing, and an odd last byte is ignored.
  // A pair of two NULs rules out both orders.
  bool little = pairs >= 2;
  bool big = pairs >= 2;
  for (size_t i = 0; i < pairs; ++i) {
    char first = data[2 * i];
    char second = data[2 * i + 1];
    little = little && first != '\0' && second == '\0';
    big = big && first == '\0' && second != '\0';
  }
  return little || big;
}

size_t byte_order_mark_length(ByteOrderMark mark) {
  return mark == ByteOrderMark::utf8 ? 3 : mark == ByteOrderMark::utf16 ? 2 : 0;
}

std::string to_utf8(std::string_view text, bool latin1) {
  if (!latin1) return std::string(text);
  std::string out;
  out.reserve(text.size() + text.size() / 4);
  for (char c : text) append_latin1(out, static_cast<unsigned char>(c));
  return out;
}

std::string shown_text(std::string_view text, bool latin1, size_t max_bytes) {
  std::string utf8 = to_utf8(text, latin1);
  std::string out;
  for (size_t at = 0; at < utf8.size();) {
    size_t length = utf8_sequence(utf8, at);
    unsigned char lead = static_cast<unsigned char>(utf8[at]);
    // U+0080 to U+009F are written C2 80 to C2 9F in UTF-8.
    bool c1 = length == 2 && lead == 0xC2 && static_cast<unsigned char>(utf8[at + 1]) < 0xA0;
    // Tested before the character is added, so none is cut in two; the dots come on top of
    // max_bytes.
    if (out.size() + std::max<size_t>(length, 1) > max_bytes) return out + "...";
    if (length == 0 || lead < 0x20 || lead == 0x7F || c1) {
      out += '?';
      at += std::max<size_t>(length, 1);
    } else {
      out.append(utf8, at, length);
      at += length;
    }
  }
  return out;
}

std::string folded_name(std::string_view text, bool latin1) {
  std::string utf8 = name_without_unit(text, latin1);
  std::string out;
  for (size_t at = 0; at < utf8.size();) {
    size_t length = utf8_sequence(utf8, at);
    unsigned char lead = static_cast<unsigned char>(utf8[at]);
    if (length == 1 && std::isalnum(lead)) out += static_cast<char>(std::tolower(lead));
    // A malformed byte gets code 0, which lies below the range, and is dropped. For U+00E9 the
    // index is 0x29, which holds 'e'.
    const char32_t code =
        length == 0 ? 0 : utf8_code_point(std::string_view(utf8).substr(at, length));
    if (code >= 0xC0 && code <= 0xFF) {
      if (code == 0xDF) {
        out += "ss";
      } else if (char letter = k_unaccented[code - 0xC0]) {
        out += letter;
      }
    }
    at += std::max<size_t>(length, 1);
  }
  return out;
}

std::vector<std::string> name_words(std::string_view text, bool latin1) {
  std::string utf8 = name_without_unit(text, latin1);
  // Every byte from 0x80 counts as a letter, so a character of several bytes is never cut inside.
  auto is_letter = [](unsigned char c) { return c >= 0x80 || std::isalpha(c); };
  auto is_upper = [](unsigned char c) { return c < 0x80 && std::isupper(c); };
  std::vector<std::string> words;
  std::string word;
  auto end_word = [&] {
    // The word is UTF-8 by now, so the flag is false here; Latin-1 would encode it twice. A word
    // that folds to nothing is left out.
    std::string folded = folded_name(word, false);
    if (!folded.empty()) words.push_back(folded);
    word.clear();
  };
  for (size_t at = 0; at < utf8.size(); ++at) {
    const auto c = static_cast<unsigned char>(utf8[at]);
    if (!is_letter(c)) {
      end_word();
      continue;
    }
    // "OSGBEast": a word ends before an upper-case letter after a lower-case one, or before the
    // last of a run of upper-case letters that a lower-case one follows.
    if (!word.empty() && is_upper(c)) {
      const auto before = static_cast<unsigned char>(word.back());
      const bool next_lower =
          at + 1 < utf8.size() && std::islower(static_cast<unsigned char>(utf8[at + 1]));
      // In "OSGBEast" the S follows a capital and precedes one, so the word goes on; the E
      // precedes 'a', so OSGB ends.
      if (!is_upper(before) || next_lower) end_word();
    }
    word += static_cast<char>(c);
  }
  // The last word has no separator after it to end it.
  end_word();
  return words;
}
