/*
 * Sorts an argument list into options and names in one pass, guided by a program's table.
 * read_options tells the kind of each argument by its first characters and hands options to
 * read_long or read_letters. These append to the shared ReadOptions and advance the caller's index
 * when they take the next argument as a value. The first fault fills error and ends the pass,
 * leaving what was read before it in the result.
 */
#include "platform/long_options.h"

#include <cstring>

#include "platform/command_line.h"
#include "platform/console.h"

namespace {

const LongOption* find_letter(std::span<const LongOption> table, char letter) {
  for (const LongOption& option : table) {
    if (option.letter != '\0' && option.letter == letter) return &option;
  }
  return nullptr;
}

// An exact name, or else a prefix of exactly one name, as GNU programs accept. Sets ambiguous
// when the prefix fits several.
const LongOption* find_name(std::span<const LongOption> table, std::string_view name,
                            bool& ambiguous) {
  const LongOption* found = nullptr;
  int fits = 0;
  for (const LongOption& option : table) {
    std::string_view full = option.name;
    // An exact name wins at once, even when it is also the start of a longer name in the table.
    if (full == name) return &option;
    // An empty name, as in "--=x", begins every name, so it is kept from matching here.
    if (!name.empty() && full.starts_with(name)) {
      found = &option;
      ++fits;
    }
  }
  ambiguous = fits > 1;
  return fits == 1 ? found : nullptr;
}

bool fail(ReadOptions& read, const std::string& message) {
  read.error = message;
  return false;
}

std::string quoted(std::string_view given) {
  return "'" + shown_name(given) + "'";
}

// Reads "--name", "--name=value" or "--name value" at args[i]. Returns false on a fault.
bool read_long(std::span<const LongOption> table, const std::vector<std::string>& args, size_t& i,
               ReadOptions& read) {
  std::string_view body = std::string_view(args[i]).substr(2);
  size_t equals = body.find('=');
  // Without '=', equals is npos and substr takes the whole body.
  std::string given = "--" + std::string(body.substr(0, equals));
  bool ambiguous = false;
  const LongOption* option = find_name(table, body.substr(0, equals), ambiguous);
  if (!option)
    return fail(read, (ambiguous ? "ambiguous option " : "unknown option ") + quoted(given));
  std::string value;
  if (equals != std::string_view::npos) {
    if (!option->takes_value) return fail(read, "option " + quoted(given) + " takes no value");
    value = body.substr(equals + 1);
  } else if (option->takes_value) {
    if (i + 1 >= args.size()) return fail(read, "option " + quoted(given) + " needs a value");
    // Taken even when it begins with '-'; advancing i keeps read_options from reading it again as
    // an argument.
    value = args[++i];
  }
  // An empty value (-o "$unset") would silently mean the default.
  if (option->takes_value && value.empty())
    return fail(read, "option " + quoted(given) + " is empty");
  read.options.push_back({option->id, value, given});
  return true;
}

// Reads a group of short letters at args[i]; a letter that takes a value ends it.
bool read_letters(std::span<const LongOption> table, const std::vector<std::string>& args,
                  size_t& i, ReadOptions& read) {
  const std::string& arg = args[i];
  for (size_t at = 1; at < arg.size(); ++at) {
    const LongOption* option = find_letter(table, arg[at]);
    std::string given = std::string("-") + arg[at];
    if (!option) return fail(read, "unknown option " + quoted(given));
    std::string value;
    if (option->takes_value) {
      if (at + 1 < arg.size()) {
        // The rest of the group is the value as it stands: where o takes one, "-ofile" gives
        // "file" and "-o=file" gives "=file".
        value = arg.substr(at + 1);
      } else if (i + 1 < args.size()) {
        value = args[++i];
      } else {
        return fail(read, "option " + quoted(given) + " needs a value");
      }
      if (value.empty()) return fail(read, "option " + quoted(given) + " is empty");
      // Ends the loop once this option is stored, since no letters are left to read.
      at = arg.size();
    }
    read.options.push_back({option->id, value, given});
  }
  return true;
}

const LongOption* help_option(std::span<const LongOption> table) {
  for (const LongOption& option : table) {
    if (std::strcmp(option.name, "help") == 0) return &option;
  }
  return nullptr;
}

}  // namespace

ReadOptions read_options(std::span<const LongOption> table, const std::vector<std::string>& args) {
  ReadOptions read;
  const char* help_word = system_help_word();
  const LongOption* help = help_option(table);
  bool options_ended = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Tested before the '-' check, because a help word without a dash would otherwise be taken for
    // a name.
    if (!options_ended && help && help_word && arg == help_word) {
      read.options.push_back({help->id, "", arg});
    } else if (options_ended || arg.size() < 2 || arg[0] != '-') {
      read.names.push_back(arg);
    } else if (arg == "--") {
      // Only the first "--" is dropped; a later one meets the branch above and becomes a name.
      options_ended = true;
    } else if (!(arg[1] == '-' ? read_long(table, args, i, read)
                               : read_letters(table, args, i, read))) {
      return read;
    }
  }
  return read;
}

// Program "p" and message "m" give "p: m", then the "Try 'p --help'" line, each ended by a
// newline.
std::string usage_error_text(std::string_view program, std::string_view message) {
  std::string name(program);
  return name + ": " + std::string(message) + "\nTry '" + name + " --help' for more information.\n";
}
