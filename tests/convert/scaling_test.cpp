/*
 * These tests follow scaling from the input file to the scaled point. find_axis_maxima reads the
 * file for the largest accepted value on each axis, compute_auto_factors turns those maxima into
 * factors in the settings, and apply_scaling multiplies a point by them in place. Both file passes
 * must leave the input at its start, which the tests prove by reading the first piece afterwards.
 */
#include "convert/scaling.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <cfloat>
#include <cmath>
#include <string>

#include "support/capture.h"
#include "support/temp_dir.h"

namespace {

// Only U uses scale_uniform; M, X and Z all multiply by the per-axis factors. Whether z takes part
// depends on three_d, not on the mode.
TEST(ApplyScaling, ModesPickTheirFactors) {
  const struct {
    char mode;
    bool three_d;
    double in[3];
    double out[3];
  } cases[] = {
      {'U', true, {1, -2, 3}, {10, -20, 30}},  // uniform 10
      {'U', false, {1, -2, 3}, {10, -20, 3}},  // z untouched in 2-D
      {'M', true, {1, -2, 3}, {2, -6, 12}},    // per axis 2, 3, 4
      {'X', false, {1, -2, 3}, {2, -6, 3}},   {'Z', true, {0.5, 1, 1}, {1, 3, 4}},
  };
  for (const auto& c : cases) {
    ConversionSettings s;
    s.scale_mode = c.mode;
    s.three_d = c.three_d;
    s.scale_uniform = 10;
    s.scale_factors[0] = 2;
    s.scale_factors[1] = 3;
    s.scale_factors[2] = 4;
    double x = c.in[0], y = c.in[1], z = c.in[2];
    EXPECT_TRUE(apply_scaling(s, x, y, z)) << c.mode;
    EXPECT_EQ(x, c.out[0]) << c.mode;
    EXPECT_EQ(y, c.out[1]) << c.mode;
    EXPECT_EQ(z, c.out[2]) << c.mode;
  }
}

// The mode and dimension are left at their defaults, which act as uniform and 2-D. Here y becomes
// -1e310, beyond the range of a double, so the call returns false.
TEST(ApplyScaling, OverflowIsReported) {
  ConversionSettings s;
  s.scale_uniform = 1e300;
  double x = 1, y = -1e10, z = 1e300;
  EXPECT_FALSE(apply_scaling(s, x, y, z));
  x = 1, y = 1;
  EXPECT_TRUE(apply_scaling(s, x, y, z));  // z is not scaled in 2-D
  s.three_d = 1;
  x = 1, y = 1, z = 1e300;
  EXPECT_FALSE(apply_scaling(s, x, y, z));
}

// An input file opened as the conversion opens it.
struct Input {
  // Both names are relative, so the temporary directory must be the current one when the file is
  // opened; create it before the Input.
  Input(const ScopedTempDir& dir, const std::string& bytes) {
    dir.write("in.txt", bytes);
    text.attach(::open("in.txt", O_RDONLY));
  }
  // The limit of 200 exceeds the longest first line in these tables, so the piece is that whole
  // line with its newline. It is copied into a string before being returned.
  std::string first_piece() {
    std::string_view piece;
    return text.next_piece(piece, 200) ? std::string(piece) : "<end>";
  }
  TextInput text;
};

// Each axis has its own maximum, which may come from different lines: 1 2 and 3 1 give 3 and 2.
// The starting -7 shows what stays unwritten, namely z in 2-D and all three when no line is
// accepted.
TEST(FindAxisMaxima, AcceptedLinesOnlyAndRewinds) {
  const struct {
    const char* name;
    std::string bytes;
    bool three_d;
    bool found;
    double x, y, z;
  } cases[] = {
      {"first_line_refused", "99\n1 2\n3 1\n", false, true, 3, 2, -7},
      {"all_negative", "-5 -1\n-2 -8\n", false, true, -2, -1, -7},
      {"z_needed_in_3d", "100 100\n1 2 3\n\n", true, true, 1, 2, 3},
      {"z_ignored_in_2d", "1 2 300\n", false, true, 1, 2, -7},
      {"non_finite_skipped", "+INF 1\n2 +NAN\n1 1\n", false, true, 1, 1, -7},
      // A long line counts as the pieces the conversion reads: "1 2" padded, then "50 60".
      {"long_line_in_pieces", std::string("1 2").append(131, ' ') + "50 60\n", false, true, 50, 60,
       -7},
      {"no_accepted_line", "\n7\n \n", false, false, -7, -7, -7},
      {"empty_file", "", true, false, -7, -7, -7},
  };
  for (const auto& c : cases) {
    ScopedTempDir dir;
    Input input(dir, c.bytes);
    double x = -7, y = -7, z = -7;
    EXPECT_EQ(find_axis_maxima(input.text, c.three_d, x, y, z), c.found) << c.name;
    EXPECT_EQ(x, c.x) << c.name;
    EXPECT_EQ(y, c.y) << c.name;
    EXPECT_EQ(z, c.z) << c.name;
    // Without a newline, find gives npos and adding 1 wraps to 0, so the empty file yields an
    // empty string and needs the separate <end> case below.
    std::string first = c.bytes.substr(0, c.bytes.find('\n') + 1);
    EXPECT_EQ(input.first_piece(), c.bytes.empty() ? "<end>" : first) << c.name;
  }
}

// The axis named by the mode is the reference, and each other factor is its maximum divided by
// that axis's own. Maxima 4, 8, 2 with mode Y give 8/4 = 2, 1 and 8/2 = 4. A zero divisor or an
// overflowing quotient gives 1 with a warning, while a zero reference over 5 gives 0 silently. In
// 2-D the z factor keeps its 7.
TEST(ComputeAutoFactors, FactorsFromTheFilesMaxima) {
  const struct {
    const char* name;
    char mode;
    bool three_d;
    std::string bytes;
    double x, y, z;  // the factors after, from 3, 5, 7
    const char* output;
  } cases[] = {
      {"worked_example", 'Y', true, "4 8 2\n1 1 1\n", 2, 1, 4, ""},
      {"about_x", 'X', false, "10 1\n2 5\n", 1, 2, 7, ""},
      {"negative_maximum_flips", 'X', false, "4 -2\n", 1, -2, 7, ""},
      {"zero_reference_gives_zero", 'X', false, "0 5\n", 1, 0, 7, ""},
      {"zero_divisor", 'Z', true, "0 4 2\n", 1, 0.5, 1,
       "   Warning : Cannot scale X-axis to fit; factor 1.0 used.  Continuing...\n"},
      {"zero_by_zero", 'X', true, "0 0 0\n", 1, 1, 1,
       "   Warning : Cannot scale Y-axis to fit; factor 1.0 used.  Continuing...\n"
       "   Warning : Cannot scale Z-axis to fit; factor 1.0 used.  Continuing...\n"},
      {"quotient_overflows", 'Y', false, "1e-300 1e300\n", 1, 1, 7,
       "   Warning : Cannot scale X-axis to fit; factor 1.0 used.  Continuing...\n"},
      {"no_accepted_line_keeps_factors", 'X', false, "\n5\n", 3, 5, 7, ""},
  };
  for (const auto& c : cases) {
    ScopedTempDir dir;
    // A fresh capture for each row keeps one row's warnings out of the next comparison.
    CapturedConsole console;
    Input input(dir, c.bytes);
    ConversionSettings s;
    s.scale_mode = c.mode;
    s.three_d = c.three_d;
    s.scale_factors[0] = 3;
    s.scale_factors[1] = 5;
    s.scale_factors[2] = 7;
    compute_auto_factors(s, input.text);
    EXPECT_EQ(s.scale_factors[0], c.x) << c.name;
    EXPECT_EQ(s.scale_factors[1], c.y) << c.name;
    EXPECT_EQ(s.scale_factors[2], c.z) << c.name;
    // The mode letter must survive, since apply_scaling reads it later to choose the per-axis
    // factors.
    EXPECT_EQ(s.scale_mode, c.mode) << c.name;
    EXPECT_EQ(console.out_, c.output) << c.name;
    EXPECT_EQ(input.first_piece(), c.bytes.substr(0, c.bytes.find('\n') + 1)) << c.name;
  }
}

}  // namespace
