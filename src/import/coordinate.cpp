#include "import/coordinate.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "convert/short_decimal.h"

namespace {

// Powers of ten that a double holds exactly: a mantissa below 2^53 divided by one of them is
// correctly rounded.
constexpr double k_exact_powers_of_ten[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                            1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                            1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr uint64_t k_exact_mantissa = uint64_t{1} << 53;

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

// The shape of a number's text, checked before any value is made of it.
struct Shape {
  size_t digits = 0;  // digits of the mantissa, before and after the mark
  size_t mark = 0;    // where the decimal mark is, or npos
  bool exponent = false;
};

bool check_shape(std::string_view text, char mark, Shape& shape) {
  size_t at = 0;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
  shape.mark = std::string_view::npos;
  for (; at < text.size(); ++at) {
    if (is_digit(text[at])) {
      ++shape.digits;
    } else if (text[at] == mark && shape.mark == std::string_view::npos) {
      shape.mark = at;
    } else {
      break;
    }
  }
  if (shape.digits == 0) return false;
  if (at == text.size()) return true;
  if (text[at] != 'e' && text[at] != 'E') return false;
  shape.exponent = true;
  ++at;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
  size_t exponent_digits = 0;
  while (at < text.size() && is_digit(text[at])) ++at, ++exponent_digits;
  return exponent_digits > 0 && at == text.size();
}

}  // namespace

bool read_coordinate(std::string_view text, bool decimal_comma, double& value) {
  bool verbatim = false;
  return read_coordinate(text, decimal_comma, value, verbatim);
}

bool read_coordinate(std::string_view text, bool decimal_comma, double& value, bool& verbatim) {
  verbatim = false;
  char mark = decimal_comma ? ',' : '.';
  // The quick way, in one pass: a plain decimal whose digits fit a double's mantissa, made by
  // one exact division.
  const char* p = text.data();
  const char* end = p + text.size();
  bool negative = p < end && *p == '-';
  if (p < end && (*p == '-' || *p == '+')) ++p;
  uint64_t mantissa = 0;
  int digits = 0;
  int decimals = 0;
  const char* mark_at = nullptr;
  for (; p < end; ++p) {
    unsigned digit = static_cast<unsigned char>(*p) - '0';
    if (digit < 10) {
      mantissa = mantissa * 10 + digit;
      ++digits;
      decimals += mark_at != nullptr;
    } else if (*p == mark && !mark_at) {
      mark_at = p;
    } else {
      break;
    }
  }
  if (p == end && digits > 0 && digits <= 15 && mantissa < k_exact_mantissa) {
    double magnitude = static_cast<double>(mantissa) / k_exact_powers_of_ten[decimals];
    value = negative ? -magnitude : magnitude;
    verbatim = !decimal_comma && text[0] != '+' && mark_at != text.data() + negative;
    return true;
  }
  Shape shape;
  if (!check_shape(text, mark, shape)) return false;
  // The standard library reads it exactly; it wants a point and no '+'.
  std::string plain(text[0] == '+' ? text.substr(1) : text);
  if (shape.mark != std::string_view::npos) plain[shape.mark - (text[0] == '+')] = '.';
  const char* plain_end = plain.data() + plain.size();
  auto [stop, error] = std::from_chars(plain.data(), plain_end, value);
  return error == std::errc() && stop == plain_end && std::isfinite(value);
}

bool read_coordinate_at(const char* readable, std::string_view text, bool decimal_comma,
                        double& value, bool& verbatim) {
  const char* begin = text.data();
  const char* end = begin + text.size();
  ShortDecimal number;
  const char* stop = nullptr;
  if (!decimal_comma && end - readable >= 8 && !text.empty() &&
      read_short_decimal_at(readable, begin, end, number, stop) && stop == end) {
    double magnitude = number_words::short_magnitude(number);
    value = number.negative ? -magnitude : magnitude;
    verbatim = *begin != '+';
    return true;
  }
  return read_coordinate(text, decimal_comma, value, verbatim);
}

char* write_coordinate(double value, std::string_view text, char* out) {
  if (!text.empty() && text.size() < k_max_coordinate_text - 1) {
    char* start = out;
    const char* p = text.data();
    const char* end = p + text.size();
    if (*p == '+') ++p;
    if (p < end && *p == '-') *out++ = *p++;
    if (p < end && !is_digit(*p)) *out++ = '0';
    for (; p < end; ++p) {
      char c = *p;
      if (c == 'e' || c == 'E') break;
      *out++ = is_digit(c) ? c : '.';
    }
    if (p == end) return out;
    out = start;  // an exponent: the short form instead
  }
  return std::to_chars(out, out + k_max_coordinate_text, value).ptr;
}
