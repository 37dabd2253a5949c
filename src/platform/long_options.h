#pragma once
// The command line of the companion programs, read the GNU way: long options with short forms,
// a long name cut to any prefix that fits one option only, values after '=' or as the next
// argument, short letters grouped, options and names in any order, "--" ends the options and a
// lone "-" is a name. Each program gives its options as a table and applies what was read.
// Where the system has a help word of its own (Windows' "/?"), it stands for the program's
// option named "help".

#include <span>
#include <string>
#include <string_view>
#include <vector>

/// One option of a program's table.
struct LongOption {
  char letter;       // '\0': long form only
  const char* name;  // the long form, without "--"
  bool takes_value;
  int id;  // the program's own number for it
};

/// An option as the command line gave it.
struct GivenOption {
  int id;
  std::string value;  // empty for an option that takes none (a value given is never empty)
  std::string given;  // as written, for messages: "-o", "--col"
};

struct ReadOptions {
  std::vector<GivenOption> options;  // in command-line order
  std::vector<std::string> names;    // the other arguments, in order
  std::string error;                 // the first fault, without the program's name; else empty
};

/// Reads args (without the program's name) by table. Stops at the first fault, with error set.
ReadOptions read_options(std::span<const LongOption> table, const std::vector<std::string>& args);

/// A usage error as the companions write it: "PROGRAM: MESSAGE" and the line that points to
/// --help.
std::string usage_error_text(std::string_view program, std::string_view message);
