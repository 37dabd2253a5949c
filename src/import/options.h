#pragma once
// The command line of plottex-import, read the GNU way: long options with short forms, values
// after '=' or as the next argument, short letters grouped, options and file names in any
// order, "--" ends the options and a lone "-" is standard input.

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
