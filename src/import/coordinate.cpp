#include "import/coordinate.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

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

// A plain decimal whose digits fit a double's mantissa: one exact division.
bool read_short(std::string_view text, const Shape& shape, double& value) {
  if (shape.exponent || shape.digits > 15) return false;
  uint64_t mantissa = 0;
  int decimals = 0;
  bool negative = text[0] == '-';
  for (size_t at = 0; at < text.size(); ++at) {
    char c = text[at];
    if (is_digit(c)) {
      mantissa = mantissa * 10 + static_cast<uint64_t>(c - '0');
      if (shape.mark != std::string_view::npos && at > shape.mark) ++decimals;
    }
  }
  if (mantissa >= k_exact_mantissa) return false;
  double magnitude = static_cast<double>(mantissa) / k_exact_powers_of_ten[decimals];
  value = negative ? -magnitude : magnitude;
  return true;
}

}  // namespace

bool read_coordinate(std::string_view text, bool decimal_comma, double& value) {
  Shape shape;
  if (!check_shape(text, decimal_comma ? ',' : '.', shape)) return false;
  if (read_short(text, shape, value)) return true;
  // The standard library reads it exactly; it wants a point and no '+'.
  std::string plain(text[0] == '+' ? text.substr(1) : text);
  if (shape.mark != std::string_view::npos) plain[shape.mark - (text[0] == '+')] = '.';
  const char* end = plain.data() + plain.size();
  auto [stop, error] = std::from_chars(plain.data(), end, value);
  return error == std::errc() && stop == end && std::isfinite(value);
}

char* write_coordinate(double value, std::string_view text, char* out) {
  bool plain = !text.empty() && text.size() < k_max_coordinate_text - 1 &&
               text.find_first_of("eE") == std::string_view::npos;
  if (!plain) return std::to_chars(out, out + k_max_coordinate_text, value).ptr;
  if (text[0] == '+') text.remove_prefix(1);
  if (text[0] == '-') {
    *out++ = '-';
    text.remove_prefix(1);
  }
  if (!is_digit(text[0])) *out++ = '0';
  for (char c : text) *out++ = is_digit(c) ? c : '.';
  return out;
}
