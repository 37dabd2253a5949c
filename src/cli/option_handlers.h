#pragma once
// Applying option letters to the run's settings.

#include <string_view>

#include "convert/conversion_settings.h"

/// The option letters that handle_option knows, for scan_option: a letter followed by ':' takes a
/// value.
extern const char* const k_option_letters;

/// Applies one letter returned by scan_option ('?' included) to settings, with the letter's value
/// (null for a letter that takes none); returns only when the run goes on.
void handle_option(ConversionSettings& settings, int letter, const char* value);

/// Sets block_name from the drive, directory and base name of value and tests that the drawing
/// (the same name with ".DWG") exists; a missing drawing ends the run with exit code 2 under the
/// quit policy. Returns only when the run goes on.
void check_block_file(ConversionSettings& settings, std::string_view value);

/// Applies a scaling sub-option (AX, AY, AZ, U#, X#, Y#, Z#); a refused one changes nothing.
/// Ends the run with exit code 8 (refusal under the quit policy) or 9 (AZ without 3-D).
void parse_scale_option(ConversionSettings& settings, std::string_view value);

/// Prints "%s '%s': %s\n" with problem, value and the ending of the settings' policy; under the
/// quit policy it then ends the run with exit code 8. Writes no beep.
void report_option_problem(const ConversionSettings& settings, const char* problem,
                           std::string_view value);
