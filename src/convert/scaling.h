#pragma once
// Scaling the points of a file: a uniform factor, a factor per axis, or factors that make the
// largest value of every axis equal the largest value of a reference axis (scale to fit).

#include "convert/conversion_settings.h"
#include "platform/text_input.h"

/// Multiplies the point by the factors that settings.scale_mode selects; z only in 3-D.
void apply_scaling(const ConversionSettings& settings, double& x, double& y, double& z);

/// Under scale to fit ('X', 'Y' or 'Z'): reads the whole input once, sets the per-axis factors
/// of settings from its maxima, and rewinds the input to its first byte.
void compute_auto_factors(ConversionSettings& settings, TextInput& input);
