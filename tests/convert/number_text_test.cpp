/*
 * Checks the two directions of number conversion: format_fixed3 against fixed texts and printf's
 * "%.3f", and read_number against known values. Both work on character ranges rather than
 * terminated strings, so the helpers pass or use lengths explicitly.
 */
#include "convert/number_text.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>

namespace {

std::string fixed3(double value) {
  char out[k_max_fixed3_length];
  // The returned length bounds the text, so no terminating NUL is needed in the buffer.
  return std::string(out, format_fixed3(value, out));
}

std::string printf_fixed3(double value) {
  char out[400];
  std::snprintf(out, sizeof out, "%.3f", value);
  return out;
}

TEST(FormatFixed3, RoundsLikePrintf) {
  // In thousandths, 0.0625 is 62.5 and goes to 62, while 0.1875 is 187.5 and goes to 188. 0x1p60
  // fits in 64 bits but its thousandths do not, and 0x1p64 is itself one past the largest 64-bit
  // integer.
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {2.0006, "2.001"},
      {0.0004, "0.000"},
      {123.4, "123.400"},
      {0.5, "0.500"},
      {-3.25, "-3.250"},
      {-0.0004, "-0.000"},
      {1e15, "1000000000000000.000"},
      {0.0005, "0.001"},  // 0.0005 is a little above the tie in binary
      {1.0005, "1.000"},  // and 1.0005 a little below it
      {2.5e-324, "0.000"},
      {0.0625, "0.062"},  // exact ties go to the even last digit
      {0.1875, "0.188"},
      {-0.0, "-0.000"},
      {0x1p60, "1152921504606846976.000"},
      {0x1p64, "18446744073709551616.000"},
  };
  for (const auto& c : cases) EXPECT_EQ(fixed3(c.value), c.text) << c.value;
}

TEST(FormatFixed3, LargestDoubleIsWrittenInFull) {
  EXPECT_EQ(fixed3(DBL_MAX), printf_fixed3(DBL_MAX));
  EXPECT_EQ(fixed3(-DBL_MAX).size(), 314u);  // sign, 309 digits, point, 3 decimals
}

TEST(FormatFixed3, AgreesWithPrintfOnRandomValues) {
  // The fixed seed gives the same values on every run, so a failure can be repeated.
  std::mt19937_64 random(12345);
  // These are powers of ten: values run from about 1e-8, written as zero with its sign kept, up to
  // 1e12.
  std::uniform_real_distribution<double> magnitude(-8, 12);
  for (int i = 0; i < 20000; ++i) {
    double value = std::pow(10.0, magnitude(random)) * ((random() & 1) ? -1 : 1);
    ASSERT_EQ(fixed3(value), printf_fixed3(value)) << value;
  }
}

TEST(ReadNumber, ReadsTheLeadingNumber) {
  // '/' and ':' are the neighbours of '0' and '9' in ASCII. The literal with \xBA is split because
  // a following 9 would otherwise be read as part of the hex escape.
  const struct {
    const char* text;
    double value;
  } cases[] = {
      {"12.5", 12.5},
      {"-7", -7},
      {"+.25", 0.25},
      {"5.", 5},
      {".", 0},
      {"1.5.3", 1.5},
      {"2E2x", 200},
      {"3e", 3},
      {"0X10", 0},
      {"abc", 0},
      {"-", 0},
      {"+E5", 0},
      {"1e-2", 0.01},
      {"-1e999", -DBL_MAX},
      // bytes just outside the digits, and above 0x7F, end a run of digits read eight at a time
      {"1234/5678", 1234},
      {"1234:5678", 1234},
      {"12345678\xBA"
       "9",
       12345678},
      {"1234567.\xC0", 1234567},
      {"123456789012345678901234", 1.2345678901234568e23},
  };
  for (const auto& c : cases) {
    std::string text(c.text);
    // The comparison is exact, so a result one rounding step off fails. It takes -0 for 0,
    // however, which is why the next test looks at sign bits.
    EXPECT_EQ(read_number(text.data(), text.data() + text.size()), c.value) << c.text;
  }
}

TEST(ReadNumber, OnlySignedCapitalInfAndNanAreSpecial) {
  auto read = [](std::string text) { return read_number(text.data(), text.data() + text.size()); };
  EXPECT_EQ(read("+INF"), HUGE_VAL);
  EXPECT_EQ(read("-INFINITY"), -HUGE_VAL);
  // A NaN is unequal even to itself, so it cannot be compared with an expected value.
  EXPECT_TRUE(std::isnan(read("-NAN")));
  EXPECT_FALSE(std::signbit(read("-")));  // no digit: plain 0, as strtod gives
  EXPECT_FALSE(std::signbit(read("-.x")));
  EXPECT_TRUE(std::signbit(read("-0")));
  EXPECT_EQ(read("INF"), 0);
  EXPECT_EQ(read("+inf"), 0);
  EXPECT_EQ(read("nan"), 0);
}

TEST(ReadNumber, StopsAtTheEndOfTheToken) {
  std::string text = "12345";
  // The characters after the given end are digits too, so reading past it would change the result
  // from 12.
  EXPECT_EQ(read_number(text.data(), text.data() + 2), 12);
}

}  // namespace
