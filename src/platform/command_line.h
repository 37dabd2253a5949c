#pragma once
// Where the program's arguments come from: a POSIX system hands them over split by the shell,
// Windows hands over the command line as one text for the program to split.

#include <string>
#include <string_view>
#include <vector>

struct SystemCommandLine {
  std::string program;    // the program's path
  std::string arguments;  // the text after it, as typed (UTF-8)
};

/// Fills line and returns true where the system hands the command line over as one text;
/// returns false where the arguments arrive split (argv is then the arguments).
bool system_command_line(SystemCommandLine& line);

/// The program's arguments split by the system's usual rules, in UTF-8, the program's path
/// first: argv itself on a POSIX system; on Windows the command line as Windows programs split
/// it (CommandLineToArgvW), since argv there is in the ANSI code page. For programs other than
/// plottex, which splits its command line itself.
std::vector<std::string> system_arguments(int argc, char** argv);

/// The word that asks a program for help by the system's own convention ("/?" on Windows), or
/// null where the system has none. For programs other than plottex, which keeps its own rules.
const char* system_help_word();

/// The word written for the system's shell (sh; cmd on Windows) so that a command line typed
/// as printed hands it to the program as one argument, unchanged: as it is where nothing in it
/// is special, else quoted (and on Windows quoted as plottex splits its command line).
std::string shell_word(std::string_view word);
