#include "convert/number_text.h"

#include "convert/short_decimal.h"

#include <bit>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

using number_words::eight_digits_value;
using number_words::k_bytes_of;
using number_words::k_digit_pairs;
using number_words::k_exact_powers_of_ten;
using number_words::k_powers_of_ten;
using number_words::read_short_digits;
using number_words::short_magnitude;
using number_words::write_short_unsigned;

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

// Takes the run of digits at p into value, eight at a time where eight bytes can be read, and
// returns where the run ends. The bytes from readable to end may be read: near the end the word
// that ends at end is read and shifted down. count grows by the digits taken; past 19 it is left
// above 19 and value is no longer meaningful.
[[gnu::always_inline]] inline const char* take_digits(const char* p, const char* end,
                                                      const char* readable, uint64_t& value,
                                                      int& count) {
  if constexpr (std::endian::native == std::endian::little) {
    while (p < end) {
      uint64_t chunk;
      if (end - p >= 8) {
        std::memcpy(&chunk, p, 8);
      } else if (end - readable >= 8) {
        std::memcpy(&chunk, end - 8, 8);
        chunk >>= 8 * (8 - (end - p));  // the bytes past end become NULs, which are no digits
      } else {
        break;
      }
      uint64_t digits = chunk - k_bytes_of('0');
      // A byte's top bit is set below '0' (by the borrow), above '9' (by the carry) and for bytes
      // of 0x80 and up. Borrows and carries reach only the bytes after the first such byte.
      uint64_t flags = (chunk | (chunk + k_bytes_of(0x46)) | digits) & k_bytes_of(0x80);
      int taken = flags ? std::countr_zero(flags) >> 3 : 8;
      if (taken == 0) return p;
      count += taken;
      if (count > 19) return p;
      value = value * k_powers_of_ten[taken] + eight_digits_value(digits << (8 * (8 - taken)));
      p += taken;
      if (taken < 8) return p;
    }
  }
  for (; p < end && is_digit(*p); ++p) {
    if (++count > 19) return p;
    value = value * 10 + static_cast<unsigned>(*p - '0');
  }
  return p;
}

bool read_short_decimal(const char* p, const char* end, const char* readable, double& magnitude,
                        const char*& stop) {
  ShortDecimal number{};
  if (!read_short_digits(p, end, readable, number, stop)) return false;
  magnitude = short_magnitude(number);
  return true;
}

// The common number, digits with perhaps a point and no exponent, read exactly: when the digits
// form an integer of at most 2^53 (and so there are at most 19 decimals), both it and the power
// of ten are exact doubles, and one IEEE division rounds the quotient correctly. Returns false
// (and leaves the text to the general reader) for anything else.
bool read_plain_decimal(const char* p, const char* end, const char* readable, double& magnitude,
                        const char*& stop) {
  uint64_t digits = 0;
  int count = 0;
  p = take_digits(p, end, readable, digits, count);
  int whole_digits = count;
  if (count <= 19 && p < end && *p == '.') p = take_digits(p + 1, end, readable, digits, count);
  if (count > 19 || count == 0 || digits > (uint64_t{1} << 53)) return false;
  if (p < end && (*p == 'e' || *p == 'E' || *p == '.')) return false;
  magnitude = static_cast<double>(digits) / k_exact_powers_of_ten[count - whole_digits];
  stop = p;
  return true;
}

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
    rounded += (fraction > half) | ((fraction == half) & rounded);
  }
  whole = rounded / 1000;
  thousandths = static_cast<unsigned>(rounded % 1000);
  return true;
}

}  // namespace

double read_number_at(const char* readable, const char* begin, const char* end, const char*& stop) {
  const char* p = begin;
  bool negative = false;
  bool has_sign = p < end && (*p == '+' || *p == '-');
  if (has_sign) negative = *p++ == '-';
  double magnitude = 0.0;
  if (read_short_decimal(p, end, readable, magnitude, stop) ||
      read_plain_decimal(p, end, readable, magnitude, stop)) {
    // read exactly
  } else if (has_sign && starts_with(p, end, "INF")) {
    magnitude = HUGE_VAL;
    stop = p + 3;
  } else if (has_sign && starts_with(p, end, "NAN")) {
    magnitude = std::nan("");
    stop = p + 3;
  } else if (p < end && (is_digit(*p) || (*p == '.' && p + 1 < end && is_digit(p[1])))) {
    auto [number_end, error] = std::from_chars(p, end, magnitude, std::chars_format::general);
    if (error == std::errc::result_out_of_range) magnitude = out_of_range_value(p, number_end);
    stop = number_end;
  } else {
    stop = begin;
    return 0.0;  // no number at all: a lone sign does not make it negative
  }
  return negative ? -magnitude : magnitude;
}

double read_number(const char* begin, const char* end) {
  const char* stop;
  return read_number_at(begin, begin, end, stop);
}

char* format_fixed3(double value, char* out) {
  uint64_t bits = std::bit_cast<uint64_t>(value);
  uint64_t whole = 0;
  unsigned thousandths = 0;
  if (!split_fixed3(bits & ~(uint64_t{1} << 63), whole, thousandths)) {
    return std::to_chars(out, out + k_max_fixed3_length, value, std::chars_format::fixed, 3).ptr;
  }
  *out = '-';  // "%.3f" keeps the sign of -0.0 and of what rounds to zero
  out += bits >> 63;
  if constexpr (std::endian::native == std::endian::little) {
    out = whole < 100000000 ? write_short_unsigned(whole, out) : write_unsigned(whole, out);
  } else {
    out = write_unsigned(whole, out);
  }
  out[0] = '.';
  out[1] = static_cast<char>('0' + thousandths / 100);
  std::memcpy(out + 2, k_digit_pairs + 2 * (thousandths % 100), 2);
  return out + 4;
}
