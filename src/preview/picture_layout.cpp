#include "preview/picture_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr int k_max_grid_lines = 100;

// The round distance nearest above raw: 1, 2 or 5 times a power of ten.
double round_step(double raw) {
  double power = std::pow(10.0, std::floor(std::log10(raw)));
  for (double factor : {1.0, 2.0, 5.0}) {
    if (raw <= factor * power) return factor * power;
  }
  return 10 * power;
}

// Picture positions (into lines) and drawing values (into values) of the multiples of step
// between the drawing values low and high.
void lines_across(double low, double high, double step, double origin, double scale, double offset,
                  std::vector<double>& lines, std::vector<double>& values) {
  double first = std::ceil(low / step);
  double last = std::floor(high / step);
  // Beyond 2^52 neighbouring multiples of step are no longer distinct doubles.
  if (!(last - first < k_max_grid_lines) || std::fabs(first) > 0x1p52 || std::fabs(last) > 0x1p52) {
    return;
  }
  for (double i = first; i <= last; ++i) {
    lines.push_back(offset + (i * step / 2 - origin / 2) * scale);
    values.push_back(i * step + 0.0);  // + 0.0: no label "-0"
  }
}

}  // namespace

PictureLayout fit_picture(const ScriptSummary& summary, int width) {
  PictureLayout layout;
  layout.width = width;
  layout.margin = std::max(16.0, std::round(width * 0.05));
  layout.inner_width = width - 2 * layout.margin;
  layout.centre_x = summary.min[0] / 2 + summary.max[0] / 2;
  layout.centre_y = summary.min[1] / 2 + summary.max[1] / 2;
  double half_x = summary.max[0] / 2 - summary.min[0] / 2;
  double half_y = summary.max[1] / 2 - summary.min[1] / 2;
  // A span too small to give a finite scale (subnormal values) is drawn as no span at all, or
  // the picture's coordinates would be infinite.
  double largest_inner = 2 * layout.inner_width;
  if (!std::isfinite(largest_inner / half_x)) half_x = 0;
  if (!std::isfinite(largest_inner / half_y)) half_y = 0;
  if (half_x == 0 && half_y == 0) half_x = half_y = 0.5 * width;
  // One of them may be zero (a straight line): the proportion is then 0 or infinite and clamped.
  double proportion = half_x == 0 ? INFINITY : half_y / half_x;
  double inner_height =
      std::clamp(layout.inner_width * proportion, layout.inner_width / 4, layout.inner_width * 2);
  layout.height = static_cast<int>(std::lround(inner_height + 2 * layout.margin));
  layout.inner_height = layout.height - 2 * layout.margin;
  layout.half_scale = std::min(layout.inner_width / half_x, layout.inner_height / half_y);
  return layout;
}

GridLines grid_lines(const PictureLayout& layout) {
  GridLines grid;
  double units_per_pixel = 2 / layout.half_scale;
  double raw = std::max(layout.width, layout.height) * units_per_pixel / 10;
  if (!std::isfinite(raw) || raw <= 0) return grid;
  double step = round_step(raw);
  // The drawing values at the picture's edges.
  double left = layout.centre_x - (layout.margin + layout.inner_width / 2) * units_per_pixel;
  double right = layout.centre_x + (layout.margin + layout.inner_width / 2) * units_per_pixel;
  double bottom = layout.centre_y - (layout.margin + layout.inner_height / 2) * units_per_pixel;
  double top = layout.centre_y + (layout.margin + layout.inner_height / 2) * units_per_pixel;
  if (!std::isfinite(left) || !std::isfinite(right) || !std::isfinite(bottom) ||
      !std::isfinite(top)) {
    return grid;
  }
  grid.step = step;
  lines_across(left, right, step, layout.centre_x, layout.half_scale,
               layout.margin + layout.inner_width / 2, grid.xs, grid.x_values);
  lines_across(bottom, top, step, layout.centre_y, -layout.half_scale,
               layout.margin + layout.inner_height / 2, grid.ys, grid.y_values);
  return grid;
}

std::string grid_label(double value, double step) {
  // A step is 1, 2 or 5 times a power of ten: its power gives the decimals needed.
  int power = static_cast<int>(std::floor(std::log10(step) + 1e-9));
  int decimals = std::max(0, -power);
  char text[64];
  if (decimals <= 9 && std::fabs(value) < 1e15) {
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
  } else {
    // Digits from the value's power down to the step's.
    int digits =
        value == 0 ? 0 : static_cast<int>(std::floor(std::log10(std::fabs(value)))) - power;
    std::snprintf(text, sizeof text, "%.*e", std::clamp(digits, 0, 16), value);
  }
  return text;
}
