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

constexpr uint64_t k_powers_of_ten[] = {1,      10,      100,      1000,     10000,
                                        100000, 1000000, 10000000, 100000000};

constexpr uint64_t k_bytes_of(uint64_t byte) {
  return byte * 0x0101010101010101ull;
}

// The number that eight digit values make (one a byte, the first digit in the lowest byte).
uint64_t eight_digits_value(uint64_t digits) {
  digits = digits * 10 + (digits >> 8);  // pairs of digits in every other byte
  return (((digits & 0x000000FF000000FF) * (100 + (1000000ull << 32))) +
          (((digits >> 16) & 0x000000FF000000FF) * (1 + (10000ull << 32)))) >>
         32;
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

// Powers of ten that a double holds exactly.
constexpr double k_exact_powers_of_ten[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                            1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                            1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// The eight bytes at p, or, with fewer than eight left before end, the word that ends at end
// moved down so that the bytes past end read as NULs. Needs end - readable >= 8.
[[gnu::always_inline]] inline uint64_t word_at(const char* p, const char* end) {
  ptrdiff_t left = end - p;
  bool near_end = left < 8;
  uint64_t chunk;
  std::memcpy(&chunk, near_end ? end - 8 : p, 8);
  unsigned shift = near_end ? static_cast<unsigned>(8 * (8 - left)) : 0;
  return left > 0 ? chunk >> (shift & 63) : 0;
}

// How many of the word's first bytes are digits (8 when all are).
[[gnu::always_inline]] inline int leading_digits(uint64_t chunk, uint64_t digits) {
  uint64_t flags = (chunk | (chunk + k_bytes_of(0x46)) | digits) & k_bytes_of(0x80);
  return std::countr_zero(flags) >> 3;
}

// The usual shape of a coordinate, one to seven digits, perhaps a point and up to seven more,
// read from two words without a loop into the integer of its digits and the count of its
// decimals; false for every other shape, which read_plain_decimal then reads.
[[gnu::always_inline]] inline bool read_short_digits(const char* p, const char* end,
                                                     const char* readable, ShortDecimal& number,
                                                     const char*& stop) {
  if constexpr (std::endian::native != std::endian::little) return false;
  if (end - readable < 8) return false;
  uint64_t chunk = word_at(p, end);
  uint64_t digits = chunk - k_bytes_of('0');
  int whole_count = leading_digits(chunk, digits);
  if (whole_count == 0 || whole_count == 8) return false;
  uint64_t whole = eight_digits_value(digits << (8 * (8 - whole_count)));
  bool has_point = ((chunk >> (8 * whole_count)) & 0xFF) == '.';
  const char* q = p + whole_count + has_point;
  uint64_t tail = word_at(q, end);
  uint64_t tail_digits = tail - k_bytes_of('0');
  int decimals = has_point ? leading_digits(tail, tail_digits) : 0;
  if (decimals == 8) return false;
  // For no decimals the shift is 64 in two steps: nothing is left.
  uint64_t fraction = eight_digits_value((tail_digits << 1) << (8 * (8 - decimals) - 1));
  unsigned after = static_cast<unsigned>((tail >> (8 * decimals)) & 0xFF);
  if ((after | 0x20) == 'e' || after == '.') return false;
  number.digits = whole * k_powers_of_ten[decimals] + fraction;
  number.decimals = decimals;
  stop = q + decimals;
  return true;
}

// The digits below 10^15 and the power of ten are exact doubles: one division rounds correctly.
double short_magnitude(const ShortDecimal& number) {
  return static_cast<double>(number.digits) / k_exact_powers_of_ten[number.decimals];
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

// The eight decimal digits of value (below 10^8, with leading zeros) as ASCII, the first digit
// in the lowest byte: quotients and remainders taken in every lane of the word at once.
uint64_t eight_digits_text(uint64_t value) {
  uint64_t lanes = value / 10000 | (value % 10000) << 32;        // two 32-bit lanes below 10^4
  uint64_t high = ((lanes * 10486) >> 20) & 0x0000007F0000007F;  // each lane / 100
  lanes = high | (lanes - high * 100) << 16;                     // four 16-bit lanes below 100
  high = ((lanes * 103) >> 10) & 0x000F000F000F000F;             // each lane / 10
  return (high | (lanes - high * 10) << 8) + k_bytes_of('0');
}

// Writes value (below 10^8) without leading zeros in one store of eight bytes; the bytes past
// the digits are scratch for what follows.
char* write_short_unsigned(uint64_t value, char* out) {
  uint64_t text = eight_digits_text(value);
  int zeros = std::countr_zero(text - k_bytes_of('0')) >> 3;
  zeros = zeros > 7 ? 7 : zeros;  // zero itself keeps one digit
  text >>= 8 * zeros;
  std::memcpy(out, &text, 8);
  return out + 8 - zeros;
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

bool read_short_decimal_at(const char* readable, const char* begin, const char* end,
                           ShortDecimal& number, const char*& stop) {
  const char* p = begin;
  bool has_sign = p < end && (*p == '+' || *p == '-');
  number.negative = has_sign && *p == '-';
  return read_short_digits(p + has_sign, end, readable, number, stop);
}

char* format_short_fixed3(const ShortDecimal& number, char* out) {
  // In tenths of a millionth the value is below 10^14. Its nearest double lies within 2^-30 of
  // it, nearer than any tie at the third decimal that it is not itself: the double rounds as the
  // decimal does. Only an exact tie is left to the double's bits.
  uint64_t tenths_of_millionths = number.digits * k_powers_of_ten[7 - number.decimals];
  uint64_t thousandths = tenths_of_millionths / 10000;
  uint64_t rest = tenths_of_millionths % 10000;
  if (rest == 5000) {
    double magnitude = short_magnitude(number);
    return format_fixed3(number.negative ? -magnitude : magnitude, out);
  }
  thousandths += rest > 5000;
  *out = '-';
  out += number.negative;
  out = write_short_unsigned(thousandths / 1000, out);  // below 10^7 + 1
  unsigned part = static_cast<unsigned>(thousandths % 1000);
  out[0] = '.';
  out[1] = static_cast<char>('0' + part / 100);
  std::memcpy(out + 2, k_digit_pairs + 2 * (part % 100), 2);
  return out + 4;
}
