/*
 * One table of input lines drives two readers: read_point, which must give the listed status and
 * coordinates, and read_short_point, which may refuse a line but must agree with read_point
 * wherever it accepts one. Separate tests cover the sign of zero and parse_point_line, which turns
 * a refused line into a message, silence or process exit according to its flags.
 */
#include "convert/point_reader.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <string>

#include "support/capture.h"

namespace {

// The piece is a std::string because some rows hold a NUL inside the line, which a plain C string
// would end at. The coordinates count only for rows with status point, and z only when three_d is
// set.
struct LineCase {
  const char* name;
  std::string piece;
  bool three_d;
  LineStatus status;
  double x, y, z;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the row's name; without
// it a failure would show the raw bytes of the struct.
void PrintTo(const LineCase& c, std::ostream* out) {
  *out << c.name;
}

class ReadPoint : public testing::TestWithParam<LineCase> {};

TEST_P(ReadPoint, GivesThePointOrTheProblem) {
  const LineCase& c = GetParam();
  // No row expects -99, so a coordinate still holding it was not written.
  double x = -99, y = -99, z = -99;
  ASSERT_EQ(read_point(c.piece, c.three_d, x, y, z), c.status);
  if (c.status == LineStatus::point) {
    EXPECT_DOUBLE_EQ(x, c.x);
    EXPECT_DOUBLE_EQ(y, c.y);
    // In 2-D z must keep its starting value, even where the line holds a third number.
    EXPECT_DOUBLE_EQ(z, c.three_d ? c.z : -99);
  } else {
    EXPECT_EQ(x, -99);  // nothing is stored for a refused line
    EXPECT_EQ(y, -99);
  }
}

// Text that is no number reads as zero, but a signed INF or NAN in a field that is read refuses
// the line. Overflow gives the largest double with its sign, so -1e999 becomes -1.797...e308. A
// line of delimiters alone is bad_data, while a bare newline is empty. The explicit lengths 7 and
// 6 in the NUL rows keep the bytes behind the NUL in the string.
const LineCase k_line_cases[] = {
    {"comma", "1.5,2.5\n", false, LineStatus::point, 1.5, 2.5, 0},
    {"blank", "1.5 2.5\n", false, LineStatus::point, 1.5, 2.5, 0},
    {"tab", "1.5\t2.5\n", false, LineStatus::point, 1.5, 2.5, 0},
    {"double_quotes", "\"1.5\",\"2.5\"\n", false, LineStatus::point, 1.5, 2.5, 0},
    {"apostrophes", "'1.5' '2.5'\n", false, LineStatus::point, 1.5, 2.5, 0},
    {"empty_fields_vanish", "1.5,,,2.5\n", false, LineStatus::point, 1.5, 2.5, 0},
    {"leading_delimiters", "  ,, 1.5 2.5\n", false, LineStatus::point, 1.5, 2.5, 0},
    {"third_number_unread_in_2d", "1,2,3\n", false, LineStatus::point, 1, 2, 0},
    {"three_d", "1,2,3\n", true, LineStatus::point, 1, 2, 3},
    {"fourth_number_unread", "1,2,3,4\n", true, LineStatus::point, 1, 2, 3},
    {"no_z", "1,2\n", true, LineStatus::no_z, 0, 0, 0},
    {"no_y", "7\n", false, LineStatus::no_y, 0, 0, 0},
    {"empty_line", "\n", true, LineStatus::empty, 0, 0, 0},
    {"blanks_only", "   \n", false, LineStatus::bad_data, 0, 0, 0},
    {"commas_only", ",,,\n", false, LineStatus::bad_data, 0, 0, 0},
    {"tab_only", "\t\n", false, LineStatus::bad_data, 0, 0, 0},
    {"words_read_as_zero", "abc def\n", false, LineStatus::point, 0, 0, 0},
    {"trailing_junk_ignored", "12abc,3x\n", false, LineStatus::point, 12, 3, 0},
    {"hex_is_not_a_number", "0x1A,2\n", false, LineStatus::point, 0, 2, 0},
    {"semicolon_is_no_delimiter", "1;2\n", false, LineStatus::no_y, 0, 0, 0},
    {"exponents", "1e3,-2.5E-1\n", false, LineStatus::point, 1000, -0.25, 0},
    {"plus_sign", "+4,+.5\n", false, LineStatus::point, 4, 0.5, 0},
    {"incomplete_exponent", "2e,3E+\n", false, LineStatus::point, 2, 3, 0},
    {"two_signs_read_as_zero", "+-5,1\n", false, LineStatus::point, 0, 1, 0},
    {"no_final_newline", "8 9", false, LineStatus::point, 8, 9, 0},
    {"cut_piece_without_newline", "5,6,7", true, LineStatus::point, 5, 6, 7},
    {"overflow_to_largest_double", "1e400,-1e999\n", false, LineStatus::point,
     1.7976931348623157e308, -1.7976931348623157e308, 0},
    {"underflow_to_tiny", "1e-400,4.9e-324\n", false, LineStatus::point, 0, 4.9e-324, 0},
    {"unsigned_inf_reads_as_zero", "INF,NAN\n", false, LineStatus::point, 0, 0, 0},
    {"lower_case_inf_reads_as_zero", "-inf,1\n", false, LineStatus::point, -0.0, 1, 0},
    {"signed_inf_is_a_bad_number", "-INF,1\n", false, LineStatus::bad_number, 0, 0, 0},
    {"signed_nan_is_a_bad_number", "1,+NAN\n", false, LineStatus::bad_number, 0, 0, 0},
    {"bad_z_in_3d", "1,2,+INFINITY\n", true, LineStatus::bad_number, 0, 0, 0},
    {"bad_z_unread_in_2d", "1,2,+INF\n", false, LineStatus::point, 1, 2, 0},
    {"nul_ends_the_line", std::string("1,2\0,3\n", 7), true, LineStatus::no_z, 0, 0, 0},
    {"nul_first", std::string("\0 1 2\n", 6), false, LineStatus::bad_data, 0, 0, 0},
    {"long_digit_string", "0.1000000000000000055511151231257827021181583404541015625,1\n", false,
     LineStatus::point, 0.1, 1, 0},
};

// GoogleTest requires these names to be unique and made of letters, digits and underscores, so a
// new row needs such a name too.
std::string case_name(const testing::TestParamInfo<LineCase>& test) {
  return test.param.name;
}

INSTANTIATE_TEST_SUITE_P(Lines, ReadPoint, testing::ValuesIn(k_line_cases), case_name);

// Both operands are exact doubles for the sizes tested here, so the single division rounds once:
// 1.5 is 15 / 10. The sign is applied last, which lets digits of 0 with negative set give -0.0.
double short_value(const ShortDecimal& number) {
  double magnitude = static_cast<double>(number.digits) / std::pow(10.0, number.decimals);
  return number.negative ? -magnitude : magnitude;
}

// The short reader takes exactly the pieces of short numbers that read_point takes, with the same
// values; blanks in front (which change nothing) give it words to read near the line's end.
TEST(ReadShortPoint, AgreesWithReadPoint) {
  int taken = 0;
  for (const LineCase& c : k_line_cases) {
    std::string piece = "        " + c.piece;
    ShortDecimal x{}, y{}, z{};
    // A refusal is no failure here; the count after the loop keeps the test from passing by
    // refusing everything.
    if (!read_short_point(piece, c.three_d, x, y, z)) continue;
    ++taken;
    double read_x = 0, read_y = 0, read_z = 0;
    ASSERT_EQ(read_point(piece, c.three_d, read_x, read_y, read_z), LineStatus::point) << c.name;
    // Comparing bits instead of values also tells -0.0 from 0.0, which == treats as equal.
    EXPECT_EQ(std::bit_cast<uint64_t>(short_value(x)), std::bit_cast<uint64_t>(read_x)) << c.name;
    EXPECT_EQ(std::bit_cast<uint64_t>(short_value(y)), std::bit_cast<uint64_t>(read_y)) << c.name;
    if (c.three_d) {
      EXPECT_EQ(short_value(z), read_z) << c.name;
    }
  }
  EXPECT_EQ(taken, 15);  // the layouts, unread numbers, junk behind a number, the cut piece
  ShortDecimal x{}, y{}, z{};
  // These calls mark the edges of the short form: an exponent, a missing digit before the point,
  // eight digits before it, or a missing z in 3-D is refused. Seven digits on each side are
  // accepted, giving digits 12345671234567 with 7 decimals.
  EXPECT_FALSE(read_short_point("        1.5,2e3\n", false, x, y, z));
  EXPECT_FALSE(read_short_point("        1.5,.5\n", false, x, y, z));
  EXPECT_FALSE(read_short_point("        12345678,1\n", false, x, y, z));
  EXPECT_FALSE(read_short_point("        1,2\n", true, x, y, z));
  EXPECT_TRUE(read_short_point("        -1234567.1234567,+0\n", false, x, y, z));
  EXPECT_TRUE(x.negative && x.decimals == 7 && x.digits == 12345671234567u);
}

// signbit is needed because -0.0 compares equal to 0.0.
TEST(ReadPoint, NegativeZeroKeepsItsSign) {
  double x = 1, y = 1, z = 1;
  ASSERT_EQ(read_point("-0,0\n", false, x, y, z), LineStatus::point);
  EXPECT_TRUE(std::signbit(x));
  EXPECT_FALSE(std::signbit(y));
}

// The last three arguments act as report, 3-D and ignore. With report and ignore set, a refused
// line prints a message, quoted without its newline, and returns 0.
TEST(ParsePointLine, IgnorePolicyReportsWithoutBeepAndGoesOn) {
  CapturedConsole console;
  double x = 0, y = 0, z = 0;
  EXPECT_EQ(parse_point_line("1,2\n", x, y, z, true, true, true), 0);
  EXPECT_EQ(parse_point_line(" \t\n", x, y, z, true, false, true), 0);
  EXPECT_EQ(console.out_,
            "   No \"z\" data in line '1,2': Skipping & Continuing...\n"
            "   Bad data in line ' \t': Skipping & Continuing...\n");
}

TEST(ParsePointLine, EmptyLineAndReportsOffPrintNothing) {
  CapturedConsole console;
  double x = 0, y = 0, z = 0;
  EXPECT_EQ(parse_point_line("\n", x, y, z, true, true, false), 0);
  // This differs from the call in parse_under_quit_policy only in the report flag: with it off, a
  // refused line neither prints nor exits, even though ignore is off as well.
  EXPECT_EQ(parse_point_line("7\n", x, y, z, false, false, false), 0);
  EXPECT_EQ(console.out_, "");
}

// The body is a function of its own because the commas in its declaration would otherwise split
// the arguments of EXPECT_EXIT.
void parse_under_quit_policy() {
  double x = 0, y = 0, z = 0;
  parse_point_line("7\n", x, y, z, true, false, false);
}

// The exit takes place in a child process, so the remaining tests still run.
TEST(ParsePointLineDeathTest, QuitPolicyExits8) {
  EXPECT_EXIT(parse_under_quit_policy(), testing::ExitedWithCode(8), "");
}

}  // namespace
