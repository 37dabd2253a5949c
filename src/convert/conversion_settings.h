#pragma once
// What the options decide about converting a file. The driver keeps one record for the whole
// run; the conversion reads it and only the scale-to-fit step writes to it.

#include <cstdint>
#include <string>

/// What the script does with the points: 'P' polyline, 'N' a node at each point, 'B' a block.
using OutputMode = char;
/// Which factors apply: 'U' uniform, 'M' per axis, 'X', 'Y' or 'Z' scale to fit that axis.
using ScaleMode = char;

struct ConversionSettings {
  int16_t three_d = 0;        // 1: points have x, y and z
  int16_t ignore_errors = 0;  // 1: faulty options and lines are reported and passed over
  OutputMode output_mode = 'P';
  ScaleMode scale_mode = 'U';
  char script_ext[13] = "SCR";  // without the dot: up to 3 characters of up to 4 bytes
  double scale_uniform = 1.0;
  double scale_factors[3] = {1.0, 1.0, 1.0};  // x, y, z: index with the axis letter minus 'X'
  std::string block_name;  // drive, directory and base name, no extension; of any length
};

/// The factor of an axis named by its letter 'X', 'Y' or 'Z'.
inline double& axis_factor(ConversionSettings& settings, char axis) {
  return settings.scale_factors[axis - 'X'];
}
