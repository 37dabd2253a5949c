#pragma once
// Reading option letters out of the argument list, one per call, with '/' as the switch
// character (the driver has turned every '-' into '/').

#include <cstdint>

/// Where the scanner stands; process-wide, kept between calls.
struct OptionScanner {
  // Next argument to look at; the driver advances it past files. An int, since a
  // wildcard or a long command line may give more than 32767 arguments.
  int arg_index = 1;
  const char* cluster_pos = nullptr;   // next letter in the open option argument, or none
  const char* option_value = nullptr;  // value of the letter just returned, or none
  char switch_char = 0;                // the character that introduces options; 0 until known
};

extern OptionScanner option_scanner;

/// The option letters: a letter followed by ':' takes a value.
constexpr const char* k_option_letters = "PN32IQGH?S:X:B:";

/// Returns the next option letter (with option_value set for a letter that takes one), '?'
/// after an unknown letter or a missing value was reported and the user went on, or -1 where
/// scanning stops, with arg_index at the argument for the driver. Esc at the report's prompt
/// ends the run with exit code 9.
int scan_option(int argc, char** argv, const char* option_letters);
