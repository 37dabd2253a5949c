#pragma once
// Scaling the points of a file: a uniform factor, a factor per axis, or factors that make the
// largest value of every axis equal the largest value of a reference axis (scale to fit).

#include <string_view>

#include "convert/conversion_settings.h"
#include "platform/text_input.h"

/// The line problem of a point that scaling takes beyond the range of a double.
constexpr const char* k_scaled_out_of_range = "   Scaled value out of range in line";

/// Multiplies the point by the factors that settings.scale_mode selects; z only in 3-D.
/// Returns false when a scaled value is not a finite double.
bool apply_scaling(const ConversionSettings& settings, double& x, double& y, double& z);

/// True when apply_scaling multiplies every value it scales by exactly 1 and so changes nothing.
bool unit_scaling(const ConversionSettings& settings);

/// Reads the point of a piece as the conversion accepts it, before scaling: x, y and (in 3-D) z
/// into point. Returns false, storing nothing meaningful, when the conversion refuses the piece.
bool read_axis_values(std::string_view piece, bool three_d, double point[3]);

/// Keeps in maxima the algebraically largest x, y (and in 3-D z) of the points so far and
/// point; found tells whether there were points before it, and is set.
void keep_maxima(bool& found, double maxima[3], const double point[3], bool three_d);

/// Reads input to its end in the conversion's pieces, keeping the algebraically largest x, y
/// and (in 3-D) z of the lines that give a point, then rewinds it. Returns false, with the
/// maxima untouched, when no line gives a point or on a read error; a read error or a failed
/// rewind leaves input.error() set.
bool find_axis_maxima(TextInput& input, bool three_d, double& max_x, double& max_y, double& max_z);

/// Refuses scale to fit about z in 2-D, where there are no z values: one beep, "   Error : Must
/// use -3 with scaling option 'AZ'.  Exiting...", exit code 9.
[[noreturn]] void refuse_z_fit_in_2d();

/// Under scale to fit ('X', 'Y' or 'Z'; 'Z' only in 3-D): sets the per-axis factors from the
/// maxima of input and leaves it rewound. A factor that cannot be formed becomes 1.0, with a
/// warning; without an accepted line, or on a read error (input.error() set), the factors stay
/// as they are.
void compute_auto_factors(ConversionSettings& settings, TextInput& input);

/// The factors of compute_auto_factors from the maxima of a file (found: a line gave a point).
void set_auto_factors(ConversionSettings& settings, bool found, const double maxima[3]);
