#pragma once
// Where the drawing goes in the picture: fitted into the picture's width with a margin, one
// scale for both axes, y pointing up, and a light grid at round distances.

#include <string>
#include <vector>

#include "preview/script_reader.h"

constexpr int k_min_width = 100;
constexpr int k_max_width = 20000;
constexpr int k_default_width = 800;

struct PictureLayout {
  int width = 0;
  int height = 0;  // from the drawing's proportions, between a quarter of and twice its width
  double margin = 0;
  double inner_width = 0, inner_height = 0;
  double centre_x = 0, centre_y = 0;
  double half_scale = 0;  // pixels per half unit; halves keep spans of huge values finite

  /// Picture coordinates of a drawing point; the drawing's extents land inside the margin.
  double to_x(double x) const {
    return margin + inner_width / 2 + (x / 2 - centre_x / 2) * half_scale;
  }
  double to_y(double y) const {
    return margin + inner_height / 2 - (y / 2 - centre_y / 2) * half_scale;
  }
};

/// Fits the extents of summary into a picture width pixels wide (k_min_width to k_max_width).
/// A drawing without extent (no point, or all at one place) is centred, about a unit a pixel.
PictureLayout fit_picture(const ScriptSummary& summary, int width);

struct GridLines {
  double step = 0;               // drawing units between neighbouring lines
  std::vector<double> xs;        // picture x of each vertical line
  std::vector<double> ys;        // picture y of each horizontal line
  std::vector<double> x_values;  // the drawing's x at each vertical line
  std::vector<double> y_values;  // the drawing's y at each horizontal line
};

/// Lines at a round distance (1, 2 or 5 times a power of ten) about a tenth of the picture
/// apart. None when the drawing's values are too large for such lines to be told apart.
GridLines grid_lines(const PictureLayout& layout);

/// A grid line's label: value, a multiple of step, with as many decimals as step needs
/// ("7250", "0.25", "-1.5"), or in exponent form ("1.5e+20") when that would be long.
std::string grid_label(double value, double step);
