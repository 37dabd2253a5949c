#pragma once
// The short form of coordinates (up to seven whole digits and seven decimals, no exponent), read
// and written a word at a time: inline, as it runs once a number for every line of a file.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "convert/number_text.h"

/// A number of the short form: digits / 10^decimals, with its sign.
struct ShortDecimal {
  uint64_t digits;
  int decimals;
  bool negative;
};

namespace number_words {

inline constexpr uint64_t k_powers_of_ten[] = {1,      10,      100,      1000,     10000,
                                               100000, 1000000, 10000000, 100000000};

constexpr uint64_t k_bytes_of(uint64_t byte) {
  return byte * 0x0101010101010101ull;
}

// The number that eight digit values make (one a byte, the first digit in the lowest byte).
inline uint64_t eight_digits_value(uint64_t digits) {
  digits = digits * 10 + (digits >> 8);  // pairs of digits in every other byte
  return (((digits & 0x000000FF000000FF) * (100 + (1000000ull << 32))) +
          (((digits >> 16) & 0x000000FF000000FF) * (1 + (10000ull << 32)))) >>
         32;
}

// Powers of ten that a double holds exactly.
inline constexpr double k_exact_powers_of_ten[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                   1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                                   1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// The digits below 10^15 and the power of ten are exact doubles: one division rounds correctly.
inline double short_magnitude(const ShortDecimal& number) {
  return static_cast<double>(number.digits) / k_exact_powers_of_ten[number.decimals];
}

inline constexpr char k_digit_pairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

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

// The eight decimal digits of value (below 10^8, with leading zeros) as ASCII, the first digit
// in the lowest byte: quotients and remainders taken in every lane of the word at once.
[[gnu::always_inline]] inline uint64_t eight_digits_text(uint64_t value) {
  uint64_t lanes = value / 10000 | (value % 10000) << 32;        // two 32-bit lanes below 10^4
  uint64_t high = ((lanes * 10486) >> 20) & 0x0000007F0000007F;  // each lane / 100
  lanes = high | (lanes - high * 100) << 16;                     // four 16-bit lanes below 100
  high = ((lanes * 103) >> 10) & 0x000F000F000F000F;             // each lane / 10
  return (high | (lanes - high * 10) << 8) + k_bytes_of('0');
}

// Writes value (below 10^8) without leading zeros in one store of eight bytes; the bytes past
// the digits are scratch for what follows.
[[gnu::always_inline]] inline char* write_short_unsigned(uint64_t value, char* out) {
  uint64_t text = eight_digits_text(value);
  int zeros = std::countr_zero(text - k_bytes_of('0')) >> 3;
  zeros = zeros > 7 ? 7 : zeros;  // zero itself keeps one digit
  text >>= 8 * zeros;
  std::memcpy(out, &text, 8);
  return out + 8 - zeros;
}

}  // namespace number_words

/// read_number_at for a number of the short form (an optional sign, one to seven digits, perhaps
/// a point and up to seven decimals, no exponent) where that is what begin holds; false, with
/// stop unset, for all other text, which read_number_at reads.
[[gnu::always_inline]] inline bool read_short_decimal_at(const char* readable, const char* begin,
                                                         const char* end, ShortDecimal& number,
                                                         const char*& stop) {
  const char* p = begin;
  bool has_sign = p < end && (*p == '+' || *p == '-');
  number.negative = has_sign && *p == '-';
  return number_words::read_short_digits(p + has_sign, end, readable, number, stop);
}

/// Writes what format_fixed3 writes for the number's value, mostly without that value.
[[gnu::always_inline]] inline char* format_short_fixed3(const ShortDecimal& number, char* out) {
  // In tenths of a millionth the value is below 10^14. Its nearest double lies within 2^-30 of
  // it, nearer than any tie at the third decimal that it is not itself: the double rounds as the
  // decimal does. Only an exact tie is left to the double's bits.
  uint64_t tenths_of_millionths =
      number.digits * number_words::k_powers_of_ten[7 - number.decimals];
  uint64_t thousandths = tenths_of_millionths / 10000;
  uint64_t rest = tenths_of_millionths % 10000;
  if (rest == 5000) {
    double magnitude = number_words::short_magnitude(number);
    return format_fixed3(number.negative ? -magnitude : magnitude, out);
  }
  thousandths += rest > 5000;
  *out = '-';
  out += number.negative;
  out = number_words::write_short_unsigned(thousandths / 1000, out);  // below 10^7 + 1
  unsigned part = static_cast<unsigned>(thousandths % 1000);
  out[0] = '.';
  out[1] = static_cast<char>('0' + part / 100);
  std::memcpy(out + 2, number_words::k_digit_pairs + 2 * (part % 100), 2);
  return out + 4;
}
