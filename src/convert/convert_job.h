#pragma once
// Converting one input file into one script file in the current directory.

#include <string_view>

#include "convert/conversion_settings.h"

/// Converts the file at input_path with the settings as they stand; returns after a complete
/// conversion, or ends the run (exit code 2, 8 or 9) where a check or a line fails.
void convert_file(std::string_view input_path, ConversionSettings& settings);
