/*
 * Turns either an argv already split by the shell or one command-line text into a single argument
 * vector, with wildcard arguments replaced by the files they match. Both entry points append the
 * program's path first and never expand it, append the rest in order, then call finish once.
 * Strings gather in one growing character area, and pointers into it are taken only at the end
 * because growth can move the buffer. Running out of memory on the way ends the run.
 */
#include "cli/arguments.h"

#include <climits>
#include <memory>
#include <new>

#include "platform/console.h"
#include "platform/exit.h"
#include "platform/file_search.h"

namespace {

bool is_blank(char c) {
  return c == ' ' || c == '\t' || c == '\r';
}

// Reads the argument that starts at position (a quote there opens a quoted one) and leaves
// position after the quote or blank that ended it.
CommandLineArgument read_argument(std::string_view text, size_t& position) {
  CommandLineArgument argument;
  argument.quoted = text[position] == '"';
  if (argument.quoted) ++position;
  while (position < text.size()) {
    char c = text[position++];
    // Only a backslash right before a quote is special; any other stays in the text, so
    // C:\in\a.dat comes through unchanged.
    if (c == '\\' && position < text.size() && text[position] == '"') {
      ++position;
      argument.text += '"';
      argument.escaped_quote = true;
      continue;
    }
    // A quote closes a quoted argument and ends an unquoted one; it is dropped either way.
    if (c == '"' || (!argument.quoted && is_blank(c))) break;
    // Order matters: *\" sets expand but \"* does not.
    if ((c == '*' || c == '?') && !argument.escaped_quote) argument.expand = true;
    argument.text += c;
  }
  return argument;
}

}  // namespace

std::vector<CommandLineArgument> split_command_line(std::string_view text) {
  std::vector<CommandLineArgument> arguments;
  size_t position = 0;
  for (;;) {
    while (position < text.size() && is_blank(text[position])) ++position;
    // Trailing blanks add no argument, while "" adds an empty one. Each read consumes at least one
    // character, so the loop ends.
    if (position == text.size()) return arguments;
    arguments.push_back(read_argument(text, position));
  }
}

std::vector<std::string> find_matching_files(std::string_view pattern) {
  size_t cut = pattern.find_last_of("/\\:");
  std::string_view prefix = cut == std::string_view::npos ? "" : pattern.substr(0, cut + 1);
  std::vector<std::string> matches = search_plain_files(prefix, pattern.substr(prefix.size()));
  for (std::string& match : matches) match.insert(0, prefix);
  return matches;
}

ArgumentVector::ArgumentVector(std::pmr::memory_resource* memory)
    : area_(memory), pointers_(memory) {}

void ArgumentVector::append(std::string_view argument) {
  area_.insert(area_.end(), argument.begin(), argument.end());
  area_.push_back('\0');
}

void ArgumentVector::finish() {
  size_t count = 0;
  for (char c : area_) count += c == '\0';
  if (count >= INT_MAX) throw std::bad_alloc();  // the count must fit the driver's int
  pointers_.reserve(count + 1);
  char* start = area_.data();
  for (char& c : area_) {
    if (c != '\0') continue;
    pointers_.push_back(start);
    // After the last string this points one past the area, but it is never stored.
    start = &c + 1;
  }
  pointers_.push_back(nullptr);
}

namespace {

void append_expanded(ArgumentVector& arguments, std::string_view argument) {
  std::vector<std::string> matches = find_matching_files(argument);
  if (matches.empty()) arguments.append(argument);
  for (const std::string& match : matches) arguments.append(match);
}

// Ends the run as the MS-DOS start-up code did when the argument area could not grow.
[[noreturn]] void out_of_memory() {
  console_err("Abnormal program termination\r\n");
  end_run(ExitCode::usage);
}

}  // namespace

ArgumentVector expand_arguments(int argc, char** argv, std::pmr::memory_resource* memory) {
  // The try also covers the wildcard search, so a bad_alloc from its strings ends the run the same
  // way.
  try {
    ArgumentVector arguments(memory);
    // An empty string stands in for a missing program name, so the first real argument stays at
    // entry 1.
    arguments.append(argc > 0 && argv[0] ? argv[0] : "");
    for (int i = 1; i < argc; ++i) {
      std::string_view argument(argv[i]);
      if (argument.find_first_of("*?") != std::string_view::npos) {
        append_expanded(arguments, argument);
      } else {
        arguments.append(argument);
      }
    }
    arguments.finish();
    return arguments;
  } catch (const std::bad_alloc&) {
    out_of_memory();
  }
}

ArgumentVector expand_command_line(const SystemCommandLine& line,
                                   std::pmr::memory_resource* memory) {
  try {
    ArgumentVector arguments(memory);
    arguments.append(line.program);
    for (const CommandLineArgument& argument : split_command_line(line.arguments)) {
      if (argument.wants_expansion()) {
        append_expanded(arguments, argument.text);
      } else {
        arguments.append(argument.text);
      }
    }
    arguments.finish();
    return arguments;
  } catch (const std::bad_alloc&) {
    out_of_memory();
  }
}
