#pragma once
// Reading option letters out of the argument list, one per call, with '/' as the switch
// character (the driver has turned every '-' into '/').

/// Where the scanner stands in the argument list. The driver owns one for the whole run; only
/// the scanner's functions move it.
struct OptionScanner {
  // Next argument to look at. An int, since a wildcard or a long command line may give more
  // than 32767 arguments.
  int arg_index = 1;
  const char* cluster_pos = nullptr;   // next letter in the open option argument, or none
  const char* option_value = nullptr;  // value of the letter just returned, or none
  char switch_char = 0;                // the character that introduces options; 0 until known
};

/// Returns the next option letter of option_letters (a letter followed by ':' takes a value, then
/// set in option_value), '?' after an unknown letter or a missing value was reported and the user
/// went on, or -1 where scanning stops, with arg_index at the argument for the driver. Esc at the
/// report's prompt ends the run with exit code 9.
int scan_option(OptionScanner& scanner, int argc, char** argv, const char* option_letters);

/// After scan_option returned -1: the input file at arg_index, which the scanner then moves past.
/// Returns null, and moves nothing, when no argument is left or the one there is empty.
const char* take_input_file(OptionScanner& scanner, int argc, char** argv);
