#pragma once
// Where the program's arguments come from: a POSIX system hands them over split by the shell,
// Windows hands over the command line as one text for the program to split.

#include <string>

struct SystemCommandLine {
  std::string program;    // the program's path
  std::string arguments;  // the text after it, as typed (UTF-8)
};

/// Fills line and returns true where the system hands the command line over as one text;
/// returns false where the arguments arrive split (argv is then the arguments).
bool system_command_line(SystemCommandLine& line);
