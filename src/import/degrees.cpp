#include "import/degrees.h"

#include <algorithm>
#include <cstdint>

#include "import/coordinate.h"

namespace {

enum class Kind { number, letter, sign, degree, minute, second, colon, separator };

struct Token {
  Kind kind;
  double value = 0;    // of a number
  bool whole = false;  // a number without decimals
  char letter = 0;     // of a letter or a sign
  // The number as digits without their mark and the count of decimals, where its digits fit
  // (15 at most); else digits is 0.
  uint64_t mantissa = 0;
  int digits = 0;
  int decimals = 0;
};

struct MarkText {
  std::string_view text;
  Kind kind;
};

// The marks after degrees, minutes and seconds, longest first where one begins another: UTF-8
// and Latin-1 degree signs (and the ordinal sign that stands in for one), primes, the quotes
// and accents written for them, and letters.
constexpr MarkText k_marks[] = {
    {"\xC2\xB0", Kind::degree},
    {"\xC2\xBA", Kind::degree},
    {"\xB0", Kind::degree},
    {"\xBA", Kind::degree},
    {"d", Kind::degree},
    {"''", Kind::second},
    {"\xE2\x80\xB2", Kind::minute},
    {"\xE2\x80\x99", Kind::minute},
    {"\xC2\xB4", Kind::minute},
    {"\xB4", Kind::minute},
    {"'", Kind::minute},
    {"m", Kind::minute},
    {"\xE2\x80\xB3", Kind::second},
    {"\xE2\x80\x9D", Kind::second},
    {"\"", Kind::second},
    {"s", Kind::second},
    {":", Kind::colon},
};

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

// The tokens of a field, kept without an allocation: two angles of the longest form, letters,
// signs and marks, have 20.
struct Tokens {
  static constexpr size_t k_most = 24;
  Token items[k_most];
  size_t count = 0;
  bool push_back(const Token& token) {
    if (count == k_most) return false;
    items[count++] = token;
    return true;
  }
  [[nodiscard]] const Token* data() const { return items; }
  [[nodiscard]] size_t size() const { return count; }
  [[nodiscard]] bool empty() const { return count == 0; }
};

// Cuts text into tokens; false for a character that belongs to none, or too many tokens.
bool tokens_of(std::string_view text, bool decimal_comma, Tokens& tokens) {
  const char decimal = decimal_comma ? ',' : '.';
  for (size_t at = 0; at < text.size();) {
    const char c = text[at];
    if (c == ' ' || c == '\t') {
      ++at;
      continue;
    }
    if (is_digit(c) || (c == decimal && at + 1 < text.size() && is_digit(text[at + 1]))) {
      size_t end = at;
      bool mark = false;
      while (end < text.size() && (is_digit(text[end]) || (text[end] == decimal && !mark))) {
        mark = mark || text[end] == decimal;
        ++end;
      }
      Token token{Kind::number};
      if (!read_coordinate(text.substr(at, end - at), decimal_comma, token.value)) return false;
      token.whole = !mark;
      bool after_mark = false;
      for (size_t i = at; i < end && token.digits <= 15; ++i) {
        if (text[i] == decimal) {
          after_mark = true;
          continue;
        }
        token.mantissa = token.mantissa * 10 + static_cast<uint64_t>(text[i] - '0');
        ++token.digits;
        token.decimals += after_mark;
      }
      if (token.digits > 15) token.digits = 0;
      if (!tokens.push_back(token)) return false;
      at = end;
      continue;
    }
    if (c == 'N' || c == 'S' || c == 'E' || c == 'W' || c == 'O') {
      if (!tokens.push_back({Kind::letter, 0, false, c})) return false;
      ++at;
      continue;
    }
    if (c == '+' || c == '-') {
      if (!tokens.push_back({Kind::sign, 0, false, c})) return false;
      ++at;
      continue;
    }
    if (c == ';' || (c == ',' && !decimal_comma) || c == '/') {
      if (!tokens.push_back({Kind::separator})) return false;
      ++at;
      continue;
    }
    bool found = false;
    for (const MarkText& mark : k_marks) {
      if (mark.text[0] == c && text.substr(at).starts_with(mark.text)) {
        found = tokens.push_back({mark.kind});
        at += mark.text.size();
        break;
      }
    }
    if (!found) return false;
  }
  return true;
}

// Degrees, minutes and seconds as one value. Where the digits allow, the whole angle is made
// an integer count of the last part's smallest unit (a hundredth of a second, say) and divided
// once, exactly rounded, as a decimal number of degrees is read; else the parts are added.
double combined(const double parts[3], int count, const Token& last) {
  constexpr double k_powers[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8};
  constexpr double k_units[] = {1, 60, 3600};  // of the last part in a degree
  if (last.digits > 0 && last.decimals < 9) {
    const double before = count == 3 ? parts[0] * 3600 + parts[1] * 60 : parts[0] * 60;
    const double scale = k_powers[last.decimals];
    const double numerator = (count > 1 ? before * scale : 0) + static_cast<double>(last.mantissa);
    if (numerator < 9007199254740992.0) return numerator / (k_units[count - 1] * scale);
  }
  return parts[0] + parts[1] / 60 + parts[2] / 3600;
}

// One angle of tokens [begin, end): [letter] [sign] number [mark] ([colon] number [mark]){0,2}
// [letter]; hemisphere is a column's letter or 0.
std::string angle_of(const Token* begin, const Token* end, Angle angle, char hemisphere,
                     double& value) {
  constexpr const char* k_not_a_number = "is not a number";
  char letter = 0;
  char sign = 0;
  const Token* at = begin;
  if (at < end && at->kind == Kind::letter) letter = (at++)->letter;
  if (at < end && at->kind == Kind::sign) sign = (at++)->letter;
  constexpr Kind k_expected[] = {Kind::degree, Kind::minute, Kind::second};
  double parts[3] = {0, 0, 0};
  const Token* last = nullptr;
  int count = 0;
  bool last_whole = true;
  while (at < end && at->kind == Kind::number) {
    // Three parts at most, and only the last one may have decimals.
    if (count == 3 || !last_whole) return k_not_a_number;
    parts[count] = at->value;
    last = at;
    last_whole = at->whole;
    ++at;
    if (at < end && at->kind == k_expected[count]) {
      ++at;
    } else if (at < end && at->kind == Kind::colon) {
      ++at;
      if (at == end || at->kind != Kind::number) return k_not_a_number;
    }
    ++count;
  }
  if (at < end && at->kind == Kind::letter && letter == 0) letter = (at++)->letter;
  if (at != end || count == 0) return k_not_a_number;
  if (letter == 'O') return "has 'O', east in German but west in French: write E or W";
  if (letter != 0 && !is_hemisphere_of(letter, angle)) {
    return std::string("has '") + letter + "', the hemisphere of a " +
           (angle == Angle::latitude ? "longitude" : "latitude");
  }
  if (letter != 0 && hemisphere != 0 && letter != hemisphere) {
    return std::string("has '") + letter + "', but its hemisphere column '" + hemisphere + "'";
  }
  if (letter == 0) letter = hemisphere;
  const bool negative = letter == 'S' || letter == 'W';
  if (sign != 0 && letter != 0 && (sign == '-') != negative) {
    return "has a sign and a hemisphere letter that contradict";
  }
  if (parts[1] >= 60) return "has minutes of 60 or more";
  if (parts[2] >= 60) return "has seconds of 60 or more";
  const double magnitude = combined(parts, count, *last);
  value = negative || sign == '-' ? -magnitude : magnitude;
  return {};
}

}  // namespace

bool is_hemisphere_of(char letter, Angle angle) {
  return angle == Angle::latitude ? letter == 'N' || letter == 'S' : letter == 'E' || letter == 'W';
}

std::string read_degrees(std::string_view text, bool decimal_comma, Angle angle, char hemisphere,
                         double& value) {
  Tokens tokens;
  if (!tokens_of(text, decimal_comma, tokens)) return "is not a number";
  return angle_of(tokens.data(), tokens.data() + tokens.size(), angle, hemisphere, value);
}

std::string read_position(std::string_view text, bool decimal_comma, double& longitude,
                          double& latitude) {
  Tokens tokens;
  if (!tokens_of(text, decimal_comma, tokens) || tokens.empty()) return "is not a position";
  const Token* begin = tokens.data();
  const Token* end = begin + tokens.size();
  // Where the second angle begins: at a separator, at the second letter where letters lead, after
  // the first letter where they follow, else at a sign or a degree mark's number after the first
  // number, or in the middle of the numbers.
  const Token* split = nullptr;
  const Token* second_begin = nullptr;
  for (const Token* at = begin; at < end && !split; ++at) {
    if (at->kind == Kind::separator) split = at, second_begin = at + 1;
  }
  int letters = 0;
  for (const Token* at = begin; at < end; ++at) letters += at->kind == Kind::letter;
  if (!split && letters == 2) {
    const bool leading = begin->kind == Kind::letter;
    for (const Token* at = begin + 1; at < end && !split; ++at) {
      if (at->kind != Kind::letter) continue;
      split = second_begin = leading ? at : at + 1;
    }
  }
  if (!split && letters == 0) {
    size_t numbers = 0;
    for (const Token* at = begin; at < end; ++at) {
      numbers += at->kind == Kind::number;
      if (at->kind == Kind::sign && numbers > 0 && !split) split = second_begin = at;
    }
    size_t seen = 0;
    for (const Token* at = begin; at < end && !split && numbers % 2 == 0; ++at) {
      if (at->kind == Kind::number && seen++ == numbers / 2) split = second_begin = at;
    }
  }
  if (!split) return "is not a position (a latitude and a longitude)";
  if (std::count_if(second_begin, end, [](const Token& t) { return t.kind == Kind::separator; })) {
    return "is not a position (a latitude and a longitude)";
  }
  auto letter_of = [](const Token* from, const Token* to) {
    for (const Token* at = from; at < to; ++at) {
      if (at->kind == Kind::letter) return at->letter;
    }
    return '\0';
  };
  const char first_letter = letter_of(begin, split);
  const bool longitude_first = first_letter == 'E' || first_letter == 'W';
  std::string why = angle_of(begin, split, longitude_first ? Angle::longitude : Angle::latitude, 0,
                             longitude_first ? longitude : latitude);
  if (why.empty()) {
    why = angle_of(second_begin, end, longitude_first ? Angle::latitude : Angle::longitude, 0,
                   longitude_first ? latitude : longitude);
  }
  return why;
}

char hemisphere_letter(std::string_view text) {
  size_t first = text.find_first_not_of(" \t");
  size_t last = text.find_last_not_of(" \t");
  if (first == std::string_view::npos || first != last) return 0;
  char c = static_cast<char>(text[first] & ~0x20);
  return c == 'N' || c == 'S' || c == 'E' || c == 'W' ? c : '\0';
}
