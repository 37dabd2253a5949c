#include "convert/number_text.h"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

bool starts_with(const char* begin, const char* end, const char* word) {
  size_t length = std::strlen(word);
  return static_cast<size_t>(end - begin) >= length && std::memcmp(begin, word, length) == 0;
}

// from_chars says only "out of range"; strtod tells overflow (huge) from underflow (tiny).
double out_of_range_value(const char* begin, const char* end) {
  std::string text(begin, end);
  double value = std::strtod(text.c_str(), nullptr);
  if (std::isinf(value)) value = DBL_MAX;
  return value;
}

}  // namespace

double read_number(const char* begin, const char* end) {
  const char* p = begin;
  bool negative = false;
  bool has_sign = p < end && (*p == '+' || *p == '-');
  if (has_sign) negative = *p++ == '-';
  double magnitude = 0.0;
  if (has_sign && starts_with(p, end, "INF")) {
    magnitude = HUGE_VAL;
  } else if (has_sign && starts_with(p, end, "NAN")) {
    magnitude = std::nan("");
  } else if (p < end && (is_digit(*p) || (*p == '.' && p + 1 < end && is_digit(p[1])))) {
    auto [stop, error] = std::from_chars(p, end, magnitude, std::chars_format::general);
    if (error == std::errc::result_out_of_range) magnitude = out_of_range_value(p, stop);
  }
  return negative ? -magnitude : magnitude;
}

char* format_fixed3(double value, char* out) {
  return std::to_chars(out, out + k_max_fixed3_length, value, std::chars_format::fixed, 3).ptr;
}
