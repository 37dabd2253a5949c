#include "convert/scaling.h"

void apply_scaling(const ConversionSettings& settings, double& x, double& y, double& z) {
  if (settings.scale_mode == 'U') {
    x *= settings.scale_uniform;
    y *= settings.scale_uniform;
    if (settings.three_d) z *= settings.scale_uniform;
    return;
  }
  x *= settings.scale_factors[0];
  y *= settings.scale_factors[1];
  if (settings.three_d) z *= settings.scale_factors[2];
}

void compute_auto_factors(ConversionSettings& settings, TextInput& input) {
  // Scale to fit arrives with the option handlers; until then the factors stay as they are.
  (void)settings;
  input.rewind();
}
