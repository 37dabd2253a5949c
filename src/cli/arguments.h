#pragma once
// The argument vector the driver reads: a command line split into words, and every word that
// names files with '*' or '?' replaced by the names of the files it matches.

#include <memory_resource>
#include <string>
#include <string_view>
#include <vector>

#include "platform/command_line.h"

/// One argument of a command-line text, with the marks its reading left.
struct CommandLineArgument {
  std::string text;
  bool quoted = false;         // read between double quotes
  bool expand = false;         // a '*' or '?' was read before any backslash-quote pair
  bool escaped_quote = false;  // a backslash-quote pair gave a literal '"'

  /// True when the argument is to be replaced by the files it matches: unquoted, holding a
  /// wildcard and no escaped quote.
  bool wants_expansion() const { return expand && !escaped_quote && !quoted; }

  bool operator==(const CommandLineArgument&) const = default;
};

/// Splits a command-line text into its arguments in order. Blanks (space, tab, CR) separate
/// them; double quotes enclose one (dropped); backslash-quote is a literal quote.
std::vector<CommandLineArgument> split_command_line(std::string_view text);

/// The plain files that pattern names by the system's own rules (see search_plain_files), in
/// the order of its search: each is the pattern's directory prefix (up to its last '/', '\' or
/// ':') as typed followed by the name the search gave. Empty when none.
std::vector<std::string> find_matching_files(std::string_view pattern);

/// The program's argument vector: entry 0 the program's path, then the arguments, then a null.
/// The strings lie one after the other in one area, are writable and live as long as the object.
class ArgumentVector {
 public:
  explicit ArgumentVector(std::pmr::memory_resource* memory);
  ArgumentVector(ArgumentVector&&) = default;  // the area's buffer moves, so pointers stay valid
  ArgumentVector& operator=(ArgumentVector&&) = delete;

  /// Adds one string at the end. Throws std::bad_alloc when the memory runs out.
  void append(std::string_view argument);
  /// Builds the vector of pointers, once, after the last append. Throws std::bad_alloc.
  void finish();

  /// The number of strings and the vector of them with its closing null; valid after finish.
  int argc() const { return static_cast<int>(pointers_.size()) - 1; }
  char** argv() { return pointers_.data(); }

 private:
  std::pmr::vector<char> area_;
  std::pmr::vector<char*> pointers_;
};

/// The argument vector built from argv as the shell split it, every argument holding '*' or '?'
/// replaced by its matches (kept as typed when there are none), taken from memory. When memory
/// runs out, writes "Abnormal program termination" and CR LF to standard error, exit code 3.
ArgumentVector expand_arguments(
    int argc, char** argv, std::pmr::memory_resource* memory = std::pmr::get_default_resource());

/// The argument vector of a command line handed over as one text (Windows): entry 0 the
/// program's path, then the arguments as split_command_line reads them, every one that
/// wants_expansion replaced by its matches (kept as read when there are none). Fails as
/// expand_arguments does.
ArgumentVector expand_command_line(
    const SystemCommandLine& line,
    std::pmr::memory_resource* memory = std::pmr::get_default_resource());
