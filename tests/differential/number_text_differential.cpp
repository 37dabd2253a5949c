// Pits format_fixed3 against printf("%.3f") and read_number against strtod on millions of
// values: edge values, exact ties and near-ties at the third decimal, every binary magnitude
// from the smallest subnormal to the largest double, long digit strings and exponents. The
// fixed edge cases always run; seeded random rounds follow until the time is up.
//
//   number_text_differential [--seconds S] [--seed N]
#include <bit>
#include <cfloat>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "convert/number_text.h"
#include "convert/short_decimal.h"
#include "support/seeded_random.h"

namespace {

uint64_t checked = 0;
uint64_t failures = 0;

void fail(const std::string& what) {
  if (++failures <= 20) std::fprintf(stderr, "MISMATCH %s\n", what.c_str());
}

void check_format(double value) {
  char expected[400];
  std::snprintf(expected, sizeof expected, "%.3f", value);
  char got[k_max_fixed3_length];
  std::string text(got, format_fixed3(value, got));
  ++checked;
  if (text != expected) {
    char bits[40];
    std::snprintf(bits, sizeof bits, "%a", value);
    fail(std::string("format ") + bits + ": printf " + expected + ", got " + text);
  }
}

// Every value next to value as well, to catch an off-by-one in the rounding.
void check_format_around(double value) {
  check_format(value);
  check_format(std::nextafter(value, HUGE_VAL));
  check_format(std::nextafter(value, -HUGE_VAL));
  check_format(-value);
}

// What read_number must give: strtod's value, with an overflow held at the largest double.
double expected_number(const std::string& token) {
  double value = std::strtod(token.c_str(), nullptr);
  if (std::isinf(value)) value = std::copysign(DBL_MAX, value);
  return value;
}

// Where the short reader takes the number at begin, it must end where strtod ends and hold
// strtod's value, and the short writer must write what printf("%.3f") writes for that value.
void check_short(const std::string& line, const char* begin, double expected, size_t length) {
  ShortDecimal number{};
  const char* stop = nullptr;
  if (!read_short_decimal_at(line.data(), begin, line.data() + line.size(), number, stop)) return;
  ++checked;
  double magnitude = static_cast<double>(number.digits) / std::pow(10.0, number.decimals);
  double value = number.negative ? -magnitude : magnitude;
  char wanted[400];
  std::snprintf(wanted, sizeof wanted, "%.3f", expected);
  char got[k_max_fixed3_length];
  std::string text(got, format_short_fixed3(number, got));
  if (stop != begin + length ||
      std::bit_cast<uint64_t>(value) != std::bit_cast<uint64_t>(expected) || text != wanted) {
    char detail[200];
    std::snprintf(detail, sizeof detail, ": strtod %a (%zu chars), short %a (%zu chars) written ",
                  expected, length, value, static_cast<size_t>(stop - begin));
    fail("short '" + std::string(begin) + "'" + detail + text + ", printf " + wanted);
  }
}

// The token alone, and behind other text as the point reader reads it (where the number's text
// may be read in words that start before it), must give strtod's value and end where it ends.
void check_read(const std::string& token) {
  char* strtod_end;
  std::strtod(token.c_str(), &strtod_end);
  size_t number_length = static_cast<size_t>(strtod_end - token.c_str());
  double expected = expected_number(token);
  double got = read_number(token.data(), token.data() + token.size());
  std::string line = "-1234567.5,\"" + token;
  const char* begin = line.data() + 12;
  const char* stop = nullptr;
  double got_in_line = read_number_at(line.data(), begin, line.data() + line.size(), stop);
  check_short(line, begin, expected, number_length);
  ++checked;
  uint64_t expected_bits = std::bit_cast<uint64_t>(expected);
  if (expected_bits != std::bit_cast<uint64_t>(got) ||
      expected_bits != std::bit_cast<uint64_t>(got_in_line) || stop != begin + number_length) {
    char text[200];
    std::snprintf(text, sizeof text, ": strtod %a (%zu chars), got %a, in a line %a (%zu chars)",
                  expected, number_length, got, got_in_line, static_cast<size_t>(stop - begin));
    fail("read '" + token + "'" + text);
  }
}

void check_edges() {
  const double values[] = {0.0,
                           DBL_MIN,
                           DBL_TRUE_MIN,
                           DBL_MAX,
                           DBL_EPSILON,
                           0.0005,
                           0.0015,
                           1.0005,
                           2.0006,
                           0.0625,
                           0.1875,
                           9.9995,
                           999.9995,
                           0x1p52,
                           0x1p53,
                           0x1p54,
                           0x1p62,
                           0x1p63,
                           0x1p64,
                           1e15,
                           9.5e15,
                           1e16,
                           1e17,
                           1e18,
                           1e19,
                           1e20,
                           0x1.fffffffffffffp62,
                           4503599627370495.5};
  for (double value : values) check_format_around(value);
  // Every binary magnitude, subnormal to the largest, with neighbours.
  for (int exponent = -1074; exponent <= 1023; ++exponent) {
    check_format_around(std::ldexp(1.0, exponent));
    check_format_around(std::ldexp(1.5, exponent));
  }
  // Exact ties: odd multiples of 1/16 times 1000 end in .5.
  for (uint64_t odd = 1; odd < 200000; odd += 2) check_format_around(static_cast<double>(odd) / 16);
  // Where the count of whole digits changes, and half a thousandth below.
  for (double power = 1; power <= 1e12; power *= 10) {
    check_format_around(power);
    check_format_around(power - 0.0005);
    check_format_around(power - 1);
  }

  const char* tokens[] = {"0",
                          "-0",
                          "+0",
                          "-",
                          "+",
                          ".",
                          "-.",
                          "+.5",
                          "5.",
                          "-5.e3",
                          "1e",
                          "1e+",
                          "1E-",
                          "1.5.3",
                          "12abc",

                          "00000000000000000000012.5",
                          "1e308",
                          "1.7976931348623157e308",
                          "1.7976931348623159e308",
                          "1e309",
                          "-1e400",
                          "2.2250738585072011e-308",
                          "4.9e-324",
                          "2.4e-324",
                          "1e-400",
                          "-1e-400",
                          "9007199254740993",
                          "123456789012345678901234567890",
                          "0.1000000000000000055511151231257827",
                          "3.14159265358979323846264338",
                          "999999999999999.9",
                          "9999999999999999",
                          "1e22",
                          "1e23",
                          "8.5e-323",
                          "0.000000000000000000000000000000000000000000001"};
  for (const char* token : tokens) check_read(token);
}

// A finite double whose bits are uniformly random: every magnitude alike.
double random_bits_double(SeededRandom& random) {
  for (;;) {
    double value = std::bit_cast<double>(random.next());
    if (std::isfinite(value)) return value;
  }
}

// A value of the sizes that point files hold, often close to a tie at the third decimal.
double random_survey_value(SeededRandom& random) {
  double whole = static_cast<double>(random.below(uint64_t{1} << (random.below(50) + 1)));
  switch (random.below(4)) {
    case 0:
      return whole + static_cast<double>(random.below(10000)) / 10000;
    case 1:
      return (whole * 2000 + 1) / 2000;  // nearest double to a decimal tie
    case 2:
      return static_cast<double>(random.below(uint64_t{1} << 53)) / (1 << random.below(30));
    default:
      return std::ldexp(static_cast<double>(random.next() >> 11),
                        static_cast<int>(random.below(80)) - 80);
  }
}

void append_digits(std::string& out, SeededRandom& random, uint64_t count) {
  for (uint64_t i = 0; i < count; ++i) out += static_cast<char>('0' + random.below(10));
}

// A token of the decimal form, now and then with text behind it that ends the number.
std::string random_token(SeededRandom& random) {
  static const char* const k_tails[] = {"", "", "", "", "abc", ".", "e", "e+", "E-", "x", ";", "5",
                                        "/7", ":7",
                                        // NOLINTNEXTLINE(bugprone-suspicious-missing-comma)
                                        "\xba"  // ended here, or the 7 would join the escape
                                        "7",
                                        "\xff"
                                        "0"};
  std::string token;
  uint64_t sign = random.below(4);
  if (sign == 1) token += '-';
  if (sign == 2) token += '+';
  uint64_t shape = random.below(10);
  if (shape >= 8) {
    // The coordinates of point files: a few whole digits and a few decimals, around the lengths
    // where the reader changes its way.
    append_digits(token, random, random.below(10));
    if (random.below(4)) {
      token += '.';
      if (random.below(3) == 0) {
        // A tie at the third decimal, left to the binary value.
        append_digits(token, random, 3);
        token += '5';
        token.append(random.below(4), '0');
      } else {
        append_digits(token, random, random.below(10));
      }
    }
  } else if (shape == 0) {
    char text[64];
    std::snprintf(text, sizeof text, "%.17g", std::fabs(random_bits_double(random)));
    token += text;
  } else if (shape == 1) {
    char text[400];
    std::snprintf(text, sizeof text, "%.*f", static_cast<int>(random.below(8)),
                  std::fabs(random_survey_value(random)));
    token += text;
  } else {
    uint64_t long_run = random.below(16) == 0 ? 40 : 18;
    append_digits(token, random, random.below(long_run));
    if (random.below(2)) {
      token += '.';
      append_digits(token, random, random.below(long_run));
    }
  }
  if (random.below(4) == 0) {
    token += random.below(2) ? 'e' : 'E';
    uint64_t exponent_sign = random.below(3);
    if (exponent_sign == 1) token += '-';
    if (exponent_sign == 2) token += '+';
    append_digits(token, random, random.below(4) + 1);
  }
  token += k_tails[random.below(std::size(k_tails))];
  return token;
}

}  // namespace

int main(int argc, char** argv) {
  double seconds = 10;
  uint64_t seed = 1;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--seconds") == 0) seconds = std::atof(argv[i + 1]);
    if (std::strcmp(argv[i], "--seed") == 0) seed = std::strtoull(argv[i + 1], nullptr, 10);
  }
  auto start = std::chrono::steady_clock::now();
  check_edges();
  SeededRandom random{seed};
  for (uint64_t round = 0;; ++round) {
    if (round % 1024 == 0) {
      std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
      if (elapsed.count() >= seconds || failures > 0) break;
    }
    check_format(random_bits_double(random));
    check_format_around(random_survey_value(random));
    check_read(random_token(random));
  }
  std::printf("%llu values checked (seed %llu), %llu mismatches\n",
              static_cast<unsigned long long>(checked), static_cast<unsigned long long>(seed),
              static_cast<unsigned long long>(failures));
  return failures == 0 ? 0 : 1;
}
