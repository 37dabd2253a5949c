/*
 * Multiplies points by the factors in the settings and, for scale to fit, derives those factors
 * from the input itself. The derivation is a separate pass: find_axis_maxima sends each piece
 * through read_axis_values and keep_maxima, rewinds the input, and set_auto_factors turns the
 * maxima into factors. That pass must come before the conversion, because apply_scaling only reads
 * the settings.
 */
#include "convert/scaling.h"

#include <cmath>
#include <string_view>

#include "convert/point_reader.h"
#include "platform/console.h"
#include "platform/exit.h"

namespace {

bool finite_point(double x, double y, double z, bool three_d) {
  return std::isfinite(x) && std::isfinite(y) && (!three_d || std::isfinite(z));
}

double short_value(const ShortDecimal& number) {
  double magnitude = number_words::short_magnitude(number);
  return number.negative ? -magnitude : magnitude;
}

}  // namespace

bool read_axis_values(std::string_view piece, bool three_d, double point[3]) {
  ShortDecimal x{}, y{}, z{};
  // A piece with a value outside the short form is read again from its start by read_point, which
  // also decides whether it is refused.
  if (read_short_point(piece, three_d, x, y, z)) {
    point[0] = short_value(x);
    point[1] = short_value(y);
    if (three_d) point[2] = short_value(z);
    return true;
  }
  return read_point(piece, three_d, point[0], point[1], point[2]) == LineStatus::point;
}

void keep_maxima(bool& found, double maxima[3], const double point[3], bool three_d) {
  int axes = three_d ? 3 : 2;
  for (int axis = 0; axis < axes; ++axis) {
    // An equal value replaces the maximum, which leaves it as it was.
    if (!found || !(maxima[axis] > point[axis])) maxima[axis] = point[axis];
  }
  found = true;
}

bool apply_scaling(const ConversionSettings& settings, double& x, double& y, double& z) {
  bool three_d = settings.three_d != 0;
  bool uniform = settings.scale_mode == 'U';
  x *= uniform ? settings.scale_uniform : settings.scale_factors[0];
  y *= uniform ? settings.scale_uniform : settings.scale_factors[1];
  if (three_d) z *= uniform ? settings.scale_uniform : settings.scale_factors[2];
  // Finite inputs can still overflow in the product, so the test follows the scaling.
  return finite_point(x, y, z, three_d);
}

bool unit_scaling(const ConversionSettings& settings) {
  // The comparison is exact because convert_piece copies the input's digits when this holds; a
  // factor merely close to 1 must still be multiplied.
  if (settings.scale_mode == 'U') return settings.scale_uniform == 1.0;
  int axes = settings.three_d != 0 ? 3 : 2;
  for (int axis = 0; axis < axes; ++axis) {
    if (settings.scale_factors[axis] != 1.0) return false;
  }
  return true;
}

bool find_axis_maxima(TextInput& input, bool three_d, double& max_x, double& max_y, double& max_z) {
  double maxima[3] = {0, 0, 0};
  bool found = false;
  std::string_view piece;
  double point[3] = {0, 0, 0};
  while (input.next_piece(piece, k_max_piece_length)) {
    if (read_axis_values(piece, three_d, point)) keep_maxima(found, maxima, point, three_d);
  }
  // Maxima of part of the file would scale all of it wrongly: a read error stays for the caller.
  if (input.error() != 0) return false;
  // Rewinding comes before the test of found, so the conversion starts at the beginning even when
  // no line gave a point.
  input.rewind();
  if (!found) return false;
  max_x = maxima[0];
  max_y = maxima[1];
  if (three_d) max_z = maxima[2];
  return true;
}

void refuse_z_fit_in_2d() {
  console_beep(1);
  console_out("   Error : Must use -3 with scaling option 'AZ'.  Exiting...\n");
  end_run(ExitCode::refused);
}

void compute_auto_factors(ConversionSettings& settings, TextInput& input) {
  double maxima[3] = {0, 0, 0};
  bool found = find_axis_maxima(input, settings.three_d != 0, maxima[0], maxima[1], maxima[2]);
  set_auto_factors(settings, found, maxima);
}

void set_auto_factors(ConversionSettings& settings, bool found, const double maxima[3]) {
  bool three_d = settings.three_d != 0;
  char reference = settings.scale_mode;
  if (!found) return;
  if (reference == 'Z' && !three_d) return;  // the conversion refuses this before it starts
  // Maps 'X', 'Y' and 'Z' to 0, 1 and 2; another mode would index outside maxima.
  int reference_index = reference - 'X';
  int axes = three_d ? 3 : 2;
  for (int axis = 0; axis < axes; ++axis) {
    double& factor = settings.scale_factors[axis];
    if (axis == reference_index) {
      factor = 1.0;
      continue;
    }
    // With X as reference and maxima 200 and 50, y gets 200 / 50 = 4, which takes its largest
    // value to 200.
    factor = maxima[reference_index] / maxima[axis];
    if (maxima[axis] == 0.0 || !std::isfinite(factor)) {
      factor = 1.0;
      console_printf("   Warning : Cannot scale %c-axis to fit; factor 1.0 used.  Continuing...\n",
                     'X' + axis);
    }
  }
}
