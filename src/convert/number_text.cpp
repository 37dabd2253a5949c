#include "convert/number_text.h"

#include <bit>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

bool is_digit(char c) {
  return static_cast<unsigned char>(c - '0') < 10;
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

// Powers of ten that a double holds exactly.
constexpr double k_exact_powers_of_ten[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                            1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                            1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// The common token, digits with perhaps a point and no exponent, read exactly: when the digits
// form an integer of at most 2^53 and there are at most 22 decimals, both it and the power of
// ten are exact doubles, and one IEEE division rounds the quotient correctly. Returns false (and
// leaves the token to the general reader) for anything else.
bool read_plain_decimal(const char* p, const char* end, double& magnitude) {
  const char* limit = end - p > 20 ? p + 20 : end;  // 19 digits and a point cannot overflow
  const char* start = p;
  uint64_t digits = 0;
  for (; p < limit && is_digit(*p); ++p) digits = digits * 10 + static_cast<unsigned>(*p - '0');
  const char* whole_end = p;
  if (p < limit && *p == '.') {
    for (++p; p < limit && is_digit(*p); ++p) {
      digits = digits * 10 + static_cast<unsigned>(*p - '0');
    }
  }
  size_t decimals = whole_end == p ? 0 : static_cast<size_t>(p - whole_end - 1);
  if (p < end && (is_digit(*p) || *p == 'e' || *p == 'E' || *p == '.')) return false;
  bool no_digit = p - start == (whole_end == p ? 0 : 1);
  if (no_digit || digits > (uint64_t{1} << 53)) return false;
  magnitude = static_cast<double>(digits) / k_exact_powers_of_ten[decimals];
  return true;
}

constexpr char k_digit_pairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

int decimal_length(uint64_t value) {
  int length = 1;
  for (; value >= 10000; value /= 10000) length += 4;
  return length + (value >= 10) + (value >= 100) + (value >= 1000);
}

// Writes an unsigned integer in decimal, two digits at a time from the back.
char* write_unsigned(uint64_t value, char* out) {
  char* end = out + decimal_length(value);
  char* p = end;
  while (value >= 100) {
    std::memcpy(p -= 2, k_digit_pairs + 2 * (value % 100), 2);
    value /= 100;
  }
  if (value >= 10) {
    std::memcpy(p - 2, k_digit_pairs + 2 * value, 2);
  } else {
    p[-1] = static_cast<char>('0' + value);
  }
  return end;
}

// A finite value below 2^63 in magnitude as its whole part and its thousandths, rounded with
// ties to even exactly as "%.3f" rounds the binary value; false for larger values. With the
// magnitude m * 2^e (m below 2^53) and e < 0, m * 1000 fits 64 bits and its low -e bits are the
// exact fraction to round.
bool split_fixed3(uint64_t bits, uint64_t& whole, unsigned& thousandths) {
  int biased = static_cast<int>((bits >> 52) & 0x7FF);
  uint64_t mantissa = bits & ((uint64_t{1} << 52) - 1);
  if (biased != 0) mantissa |= uint64_t{1} << 52;
  int exponent = (biased != 0 ? biased : 1) - 1075;
  if (exponent >= 0) {
    if (exponent > 10) return false;  // infinities and NaN land here too
    whole = mantissa << exponent;
    thousandths = 0;
    return true;
  }
  uint64_t scaled = mantissa * 1000;
  int shift = -exponent;
  uint64_t rounded = 0;  // for shift >= 64: scaled < 2^63 <= half of 2^shift, so 0
  if (shift < 64) {
    rounded = scaled >> shift;
    uint64_t fraction = scaled & ((uint64_t{1} << shift) - 1);
    uint64_t half = uint64_t{1} << (shift - 1);
    if (fraction > half || (fraction == half && (rounded & 1))) ++rounded;
  }
  whole = rounded / 1000;
  thousandths = static_cast<unsigned>(rounded % 1000);
  return true;
}

}  // namespace

double read_number(const char* begin, const char* end) {
  const char* p = begin;
  bool negative = false;
  bool has_sign = p < end && (*p == '+' || *p == '-');
  if (has_sign) negative = *p++ == '-';
  double magnitude = 0.0;
  if (read_plain_decimal(p, end, magnitude)) {
    // read exactly
  } else if (has_sign && starts_with(p, end, "INF")) {
    magnitude = HUGE_VAL;
  } else if (has_sign && starts_with(p, end, "NAN")) {
    magnitude = std::nan("");
  } else if (p < end && (is_digit(*p) || (*p == '.' && p + 1 < end && is_digit(p[1])))) {
    auto [stop, error] = std::from_chars(p, end, magnitude, std::chars_format::general);
    if (error == std::errc::result_out_of_range) magnitude = out_of_range_value(p, stop);
  } else {
    return 0.0;  // no number at all: a lone sign does not make it negative
  }
  return negative ? -magnitude : magnitude;
}

char* format_fixed3(double value, char* out) {
  uint64_t bits = std::bit_cast<uint64_t>(value);
  uint64_t whole = 0;
  unsigned thousandths = 0;
  if (!split_fixed3(bits & ~(uint64_t{1} << 63), whole, thousandths)) {
    return std::to_chars(out, out + k_max_fixed3_length, value, std::chars_format::fixed, 3).ptr;
  }
  if (bits >> 63) *out++ = '-';  // "%.3f" keeps the sign of -0.0 and of what rounds to zero
  out = write_unsigned(whole, out);
  out[0] = '.';
  out[1] = static_cast<char>('0' + thousandths / 100);
  std::memcpy(out + 2, k_digit_pairs + 2 * (thousandths % 100), 2);
  return out + 4;
}
