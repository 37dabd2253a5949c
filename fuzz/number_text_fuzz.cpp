// Numbers both ways. Any bytes as a token: the reader gives what the C library gives for the
// token's leading decimal number (the largest finite double beyond the range, an infinity or
// NaN only for a sign and INF or NAN, 0 for no number). The first eight bytes as a double: the
// formatter writes exactly what "%.3f" writes. The same bytes as a text with a number part way
// in: the reader reads it alike, within the text, and where the short form's reader takes it,
// that reader and its writer agree with the general ones.

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "convert/number_text.h"
#include "convert/short_decimal.h"
#include "fuzz_support.h"

namespace {

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

// The reader's rule, written the long way: sign, digits with at most one point, and an exponent
// only when digits follow its letter and sign.
double expected_value(std::string_view token) {
  size_t i = 0;
  bool signed_token = !token.empty() && (token[0] == '+' || token[0] == '-');
  bool negative = signed_token && token[0] == '-';
  if (signed_token) ++i;
  std::string_view rest = token.substr(i);
  if (signed_token && (rest.starts_with("INF") || rest.starts_with("NAN"))) {
    double special = rest[0] == 'I' ? HUGE_VAL : std::nan("");
    return negative ? -special : special;
  }
  size_t digits = 0;
  while (i < token.size() && is_digit(token[i])) ++i, ++digits;
  if (i < token.size() && token[i] == '.') {
    ++i;
    while (i < token.size() && is_digit(token[i])) ++i, ++digits;
  }
  if (digits == 0) return 0.0;  // no number: a plain 0, whatever the sign
  if (i < token.size() && (token[i] == 'e' || token[i] == 'E')) {
    size_t j = i + 1;
    if (j < token.size() && (token[j] == '+' || token[j] == '-')) ++j;
    if (j < token.size() && is_digit(token[j])) {
      while (j < token.size() && is_digit(token[j])) ++j;
      i = j;
    }
  }
  std::string prefix(token.substr(0, i));
  double value = std::strtod(prefix.c_str(), nullptr);
  return std::isinf(value) ? std::copysign(DBL_MAX, value) : value;
}

bool same_value(double a, double b) {
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
  return a == b && std::signbit(a) == std::signbit(b);
}

void check_reading(const ExactCopy& token) {
  double value = read_number(token.data(), token.data() + token.size());
  fuzz_check(same_value(value, expected_value(token.view())), "the token reads as strtod reads it");
}

// A number inside a text: the reader may look back to the text's start but never before it or
// past the end, and says where the number's text ends.
void check_reading_inside(const ExactCopy& text) {
  if (text.size() == 0) return;
  size_t offset = static_cast<unsigned char>(text.data()[0]) % text.size();
  const char* begin = text.data() + offset;
  const char* end = text.data() + text.size();
  const char* stop = nullptr;
  double value = read_number_at(text.data(), begin, end, stop);
  std::string_view rest(begin, static_cast<size_t>(end - begin));
  fuzz_check(same_value(value, expected_value(rest)), "inside a text it reads the same");
  fuzz_check(stop >= begin && stop <= end, "the number ends within the text");
  double again = read_number(begin, stop);
  fuzz_check(stop == begin || same_value(again, value), "the number's text is all of it");
}

// Where the short form's reader takes the number, it gives the general reader's value and end,
// and the short form's writer writes what the general formatter writes for that value.
void check_short_form(const ExactCopy& text) {
  if (text.size() == 0) return;
  size_t offset = static_cast<unsigned char>(text.data()[0]) % text.size();
  const char* begin = text.data() + offset;
  const char* end = text.data() + text.size();
  ShortDecimal number{};
  const char* short_stop = nullptr;
  if (!read_short_decimal_at(text.data(), begin, end, number, short_stop)) return;
  const char* stop = nullptr;
  double value = read_number_at(text.data(), begin, end, stop);
  double magnitude = static_cast<double>(number.digits) / std::pow(10.0, number.decimals);
  fuzz_check(short_stop == stop, "the short form ends where the number ends");
  fuzz_check(same_value(number.negative ? -magnitude : magnitude, value),
             "the short form holds the number's value");
  char written[k_max_fixed3_length];
  char expected[k_max_fixed3_length];
  fuzz_check(std::string_view(written, format_short_fixed3(number, written)) ==
                 std::string_view(expected, format_fixed3(value, expected)),
             "the short form is written as its value is");
}

void check_formatting(const uint8_t* data, size_t size) {
  if (size < sizeof(double)) return;
  double value;
  std::memcpy(&value, data, sizeof value);
  if (!std::isfinite(value)) return;
  char written[k_max_fixed3_length];
  char* end = format_fixed3(value, written);
  fuzz_check(end > written && static_cast<size_t>(end - written) <= k_max_fixed3_length,
             "the formatted text fits its buffer");
  char expected[k_max_fixed3_length + 8];
  int length = std::snprintf(expected, sizeof expected, "%.3f", value);
  fuzz_check(std::string_view(written, static_cast<size_t>(end - written)) ==
                 std::string_view(expected, static_cast<size_t>(length)),
             "the formatter writes what %.3f writes");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  check_reading(ExactCopy(data, size));
  check_reading_inside(ExactCopy(data, size));
  check_short_form(ExactCopy(data, size));
  check_formatting(data, size);
  return 0;
}
