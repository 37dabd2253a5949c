/*
 * Checks read_coordinate and write_coordinate from three sides: tables of texts with known
 * results, strtod as the reference for reading, and a round trip in which written values are read
 * back. The random tests use fixed seeds, so a failure repeats, and ASSERT ends them at the first
 * mismatch.
 */
#include "import/coordinate.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "support/seeded_random.h"

namespace {

TEST(ImportCoordinate, OnlyFiniteDecimalsAreCoordinates) {
  struct Case {
    const char* text;
    bool decimal_comma;
    bool ok;
    double value;
  };
  const Case cases[] = {
      {"500100.412", false, true, 500100.412},
      {"-12", false, true, -12},
      {"+7.5", false, true, 7.5},
      {".5", false, true, 0.5},
      {"-.5", false, true, -0.5},
      {"5.", false, true, 5},
      {"1.5e3", false, true, 1500},
      {"2E-2", false, true, 0.02},
      {"500100,412", true, true, 500100.412},
      {"12345678901234567890.5", false, true, 12345678901234567890.5},
      {"", false, false, 0},
      {"-", false, false, 0},
      {".", false, false, 0},
      {"MH", false, false, 0},
      {"NaN", false, false, 0},
      {"inf", false, false, 0},
      {"-Infinity", false, false, 0},
      {"0x1A", false, false, 0},
      {"1e", false, false, 0},
      {"1e+", false, false, 0},
      {"1.2.3", false, false, 0},
      {"1 000", false, false, 0},
      {"500100,412", false, false, 0},  // a comma without --decimal-comma
      {"1.000,5", true, false, 0},      // a thousands separator
      {"1e400", false, false, 0},       // beyond a double
      {"12m", false, false, 0},
  };
  for (const Case& c : cases) {
    // No case expects -99, so a text that is accepted without a value being stored fails below.
    // After a refusal the value is not checked.
    double value = -99;
    EXPECT_EQ(read_coordinate(c.text, c.decimal_comma, value), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(value, c.value) << c.text;
    }
  }
}

// The quick path for short decimals and the library path agree with strtod on every value.
TEST(ImportCoordinate, ReadsAsTheCLibraryReads) {
  SeededRandom random{21};
  for (int i = 0; i < 200000; ++i) {
    std::string text = random.below(2) ? "-" : "";
    int digits = 1 + static_cast<int>(random.below(19));
    // The point may be 0 or equal to digits, and both give a whole number: the loop skips a point
    // before the first digit and ends before d reaches digits. With three digits, point 1 gives a
    // text like 4.07, and point 0 or 3 one like 407.
    int point = static_cast<int>(random.below(static_cast<uint64_t>(digits) + 1));
    for (int d = 0; d < digits; ++d) {
      if (d == point && d > 0) text += '.';
      text += static_cast<char>('0' + random.below(10));
    }
    double value = 0;
    ASSERT_TRUE(read_coordinate(text, false, value)) << text;
    ASSERT_EQ(value, std::strtod(text.c_str(), nullptr)) << text;
  }
}

TEST(ImportCoordinate, WrittenValuesReadBackExactly) {
  SeededRandom random{7};
  char out[k_max_coordinate_text];
  for (int i = 0; i < 100000; ++i) {
    uint64_t bits = random.next();
    double value;
    // The bits are random, so subnormals can turn up as well; infinities and NaN, which
    // read_coordinate refuses, are skipped.
    std::memcpy(&value, &bits, sizeof value);
    if (!std::isfinite(value)) continue;
    // write_coordinate fills out before the string is built from it, and its result is the length.
    // The empty text leaves it only the value to write from.
    std::string text(out, write_coordinate(value, {}, out));
    double back = 0;
    ASSERT_TRUE(read_coordinate(text, false, back)) << text;
    // Bits are compared because -0 and 0 are equal as doubles.
    ASSERT_EQ(std::bit_cast<uint64_t>(back), bits) << text;
  }
}

TEST(ImportCoordinate, PlainTextIsWrittenAsGiven) {
  struct Case {
    const char* text;
    const char* written;
  };
  const Case cases[] = {
      {"500100.412", "500100.412"}, {"+7.50", "7.50"}, {".5", "0.5"}, {"-.25", "-0.25"},
      {"101,5", "101.5"},           {"1.5e3", "1500"}, {"-0", "-0"}};
  char out[k_max_coordinate_text];
  for (const Case& c : cases) {
    double value = 0;
    ASSERT_TRUE(read_coordinate(c.text, std::strchr(c.text, ',') != nullptr, value)) << c.text;
    EXPECT_EQ(std::string(out, write_coordinate(value, c.text, out)), c.written);
  }
  // A text too long for a line that plottex reads whole gets the short form of its value.
  std::string digits = "1234567890.1234567890123456789012345678901234567890";
  double value = 0;
  ASSERT_TRUE(read_coordinate(digits, false, value));
  // Ten digits before the point and seven after make 17, enough to tell any double from its
  // neighbours.
  EXPECT_EQ(std::string(out, write_coordinate(value, digits, out)), "1234567890.1234567");
}

}  // namespace
