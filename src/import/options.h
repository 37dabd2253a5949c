#pragma once
// The command line of plottex-import: its options as a table for the companions' reader
// (platform/long_options.h, the GNU way: options and file names in any order), each applied to
// the settings. A lone "-" is standard input.

#include <string>
#include <vector>

#include "import/import_settings.h"

/// What the command line asks for.
enum class OptionsAction { run, help, version, usage_error };

struct OptionsResult {
  OptionsAction action = OptionsAction::run;
  ImportSettings settings;
  std::string error;  // for usage_error: what is wrong, without the program's name
};

/// Reads the arguments (without the program's name). Never prints.
OptionsResult parse_options(const std::vector<std::string>& args);

/// The text of --help.
const char* usage_text();
