/*
 * Checks how a drawing's extents become a picture of a given width, and how grid lines and their
 * labels are laid over it. All tests but the label one pass extents to fit_picture and then work
 * from the layout it returns, mostly by asking where drawing coordinates land. The grid tests hand
 * that layout on to grid_lines, whose values and step can in turn go to grid_label. Spans near the
 * limits of a double, single places and flat drawings must still give usable positions.
 */
#include "preview/picture_layout.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

namespace {

// Sets the x and y corners only, as the layout is flat; the count of 2 stands for the two opposite
// corners.
ScriptSummary extents(double min_x, double min_y, double max_x, double max_y) {
  ScriptSummary summary;
  summary.points = 2;
  summary.min[0] = min_x;
  summary.min[1] = min_y;
  summary.max[0] = max_x;
  summary.max[1] = max_y;
  return summary;
}

struct FitCase {
  ScriptSummary summary;
  int width, height;
};

TEST(PictureLayout, FitsTheExtentsInsideTheMarginWithYUp) {
  const FitCase cases[] = {
      {extents(0, 0, 100, 50), 800, 440},  // proportions kept: 720 x 360 inside 40
      {extents(-3, 7, -1, 8), 400, 220},   // 360 x 180 inside 20
      {extents(0, 0, 100, 0), 800, 260},   // a level line: a quarter of the width high
      {extents(5, 0, 5, 100), 800, 1520},  // an upright line: twice the width high
      {extents(-DBL_MAX, -DBL_MAX, DBL_MAX, DBL_MAX), 800, 800},  // spans beyond a double
      {extents(1e300, 1e-300, 1e300, 1e-300), 800, 800},          // one place
      {ScriptSummary{}, 100, 100},
  };
  for (const FitCase& c : cases) {
    PictureLayout layout = fit_picture(c.summary, c.width);
    EXPECT_EQ(layout.width, c.width);
    EXPECT_EQ(layout.height, c.height);
    double left = layout.to_x(c.summary.min[0]), right = layout.to_x(c.summary.max[0]);
    double bottom = layout.to_y(c.summary.min[1]), top = layout.to_y(c.summary.max[1]);
    // For the DBL_MAX case a plain max - min overflows to infinity, which would turn up here as an
    // infinite or NaN position. The assertion ends the test at once, since the comparisons below
    // mean nothing for such values.
    for (double value : {left, right, top, bottom}) ASSERT_TRUE(std::isfinite(value));
    EXPECT_GE(left, layout.margin - 1e-9);
    EXPECT_LE(right, layout.width - layout.margin + 1e-9);
    EXPECT_GE(top, layout.margin - 1e-9);
    EXPECT_LE(bottom, layout.height - layout.margin + 1e-9);
    EXPECT_LE(top, bottom);  // larger y is higher up, at a smaller picture y
    // Centred, and filling the width or the height.
    EXPECT_NEAR(left + right, layout.width, 1e-6);
    EXPECT_NEAR(top + bottom, layout.height, 1e-6);
    bool fills = std::fabs(right - left - layout.inner_width) < 1e-6 ||
                 std::fabs(bottom - top - layout.inner_height) < 1e-6;
    // An extent without width, such as the upright line or the single place, is let off: there may
    // be nothing to stretch across the picture.
    EXPECT_TRUE(fills || c.summary.min[0] == c.summary.max[0]);
  }
}

// Dividing some 700 pixels by a span of 1e-318 gives about 7e320, more than a double holds. The
// layout has to treat such a span as zero: both ends land at the centre, 800 / 2 = 400, and the
// height is that of a single place, not the 260 of a level line.
TEST(PictureLayout, SpansTooSmallForAScaleAreDrawnAsOnePlace) {
  for (const ScriptSummary& summary : {extents(0, 0, 1e-318, 0), extents(0, -5e-324, 4e-320, 0)}) {
    PictureLayout layout = fit_picture(summary, 800);
    EXPECT_EQ(layout.height, 800);
    for (double x : {summary.min[0], summary.max[0]}) EXPECT_NEAR(layout.to_x(x), 400, 1e-6);
    for (double y : {summary.min[1], summary.max[1]}) EXPECT_NEAR(layout.to_y(y), 400, 1e-6);
  }
}

TEST(PictureLayout, OneScaleForBothAxes) {
  for (int width : {100, 500, 20000}) {
    PictureLayout layout = fit_picture(extents(0, 0, 30, 40), width);
    // The y difference is taken the other way round because picture y falls as drawing y rises;
    // both quotients are then positive pixels per unit.
    EXPECT_NEAR((layout.to_x(30) - layout.to_x(0)) / 30, (layout.to_y(0) - layout.to_y(40)) / 40,
                1e-9);
  }
}

TEST(PictureLayout, GridAtRoundDistances) {
  PictureLayout layout = fit_picture(extents(0, 0, 100, 50), 800);  // 7.2 pixels a unit
  GridLines grid = grid_lines(layout);
  // 800 pixels are 111 units: lines every 20 units from -5.6 to 105.6 across, -5.6 to 55.6 up.
  ASSERT_EQ(grid.xs.size(), 6u);
  // The next line up would be at 60, beyond the upper edge at 55.6, so 40 is the last.
  ASSERT_EQ(grid.ys.size(), 3u);
  EXPECT_DOUBLE_EQ(grid.xs[0], layout.to_x(0));
  EXPECT_DOUBLE_EQ(grid.xs[5], layout.to_x(100));
  EXPECT_DOUBLE_EQ(grid.ys[0], layout.to_y(0));
  EXPECT_DOUBLE_EQ(grid.ys[2], layout.to_y(40));
  EXPECT_EQ(grid.step, 20);
  EXPECT_EQ(grid.x_values, (std::vector<double>{0, 20, 40, 60, 80, 100}));
  EXPECT_EQ(grid.y_values, (std::vector<double>{0, 20, 40}));
}

// The step decides how many decimals a label gets, which hides rounding errors in the value: 0.3 *
// 3 is slightly below 0.9, but a step of 0.3 has one decimal. Very small and very large steps
// switch to exponent form, here 1e-12 but not yet 1e-7.
TEST(PictureLayout, GridLabelsWithTheDecimalsOfTheStep) {
  struct LabelCase {
    double value, step;
    const char* label;
  };
  const LabelCase cases[] = {
      {7250, 10, "7250"},
      {0, 20, "0"},
      {-1.5, 0.5, "-1.5"},
      {0.25, 0.05, "0.25"},
      {0.3 * 3, 0.3, "0.9"},
      {3 * 0.1, 0.1, "0.3"},  // not 0.30000000000000004
      {2e-7, 1e-7, "0.0000002"},
      {5e-12, 1e-12, "5e-12"},
      {1.5e20, 5e19, "1.5e+20"},
      {-2e300, 1e300, "-2e+300"},
      {123456789012, 2, "123456789012"},
  };
  for (const LabelCase& c : cases) EXPECT_EQ(grid_label(c.value, c.step), c.label) << c.label;
}

TEST(PictureLayout, GridValuesFollowTheLines) {
  // Small, negative and far-off drawings: each value lies at its line, with no "-0".
  for (const ScriptSummary& summary :
       {extents(-0.003, -0.001, 0.002, 0.004), extents(-5e6, 2e6, -4e6, 3e6),
        extents(1e12, 1e12, 1e12 + 3, 1e12 + 2)}) {
    PictureLayout layout = fit_picture(summary, 600);
    GridLines grid = grid_lines(layout);
    // Without this an empty grid would pass, as the loops below would check nothing.
    ASSERT_FALSE(grid.xs.empty());
    ASSERT_EQ(grid.xs.size(), grid.x_values.size());
    ASSERT_EQ(grid.ys.size(), grid.y_values.size());
    for (size_t i = 0; i < grid.xs.size(); ++i) {
      // Near 1e12 neighbouring doubles are about 0.00012 apart, which is up to 0.02 pixels in the
      // last drawing. A line placed by other arithmetic than its value could therefore miss by far
      // more than 1e-6.
      EXPECT_NEAR(layout.to_x(grid.x_values[i]), grid.xs[i], 1e-6);
      EXPECT_NE(grid_label(grid.x_values[i], grid.step), "-0");
    }
    for (size_t i = 0; i < grid.ys.size(); ++i) {
      EXPECT_NEAR(layout.to_y(grid.y_values[i]), grid.ys[i], 1e-6);
    }
  }
}

TEST(PictureLayout, NoGridWhereLinesCannotBeToldApart) {
  // Doubles near 1e300 are about 1e284 apart, so adding a step of ordinary size gives the same
  // number again.
  EXPECT_TRUE(grid_lines(fit_picture(extents(1e300, 1, 1e300, 1), 800)).xs.empty());
  // The margins around this drawing would already lie beyond the range of a double.
  GridLines huge = grid_lines(fit_picture(extents(-DBL_MAX, -DBL_MAX, DBL_MAX, DBL_MAX), 800));
  EXPECT_TRUE(huge.xs.empty() && huge.ys.empty());
}

}  // namespace
