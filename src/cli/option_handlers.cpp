#include "cli/option_handlers.h"

#include <cmath>
#include <string>

#include "cli/option_scanner.h"
#include "cli/prompt.h"
#include "cli/settings.h"
#include "cli/usage.h"
#include "convert/fatal_open.h"
#include "convert/number_text.h"
#include "convert/path_split.h"
#include "platform/console.h"
#include "platform/exit.h"
#include "platform/keys.h"
#include "screens/help.h"

namespace {

constexpr int k_help_prompt_length = 44;

bool quitting() {
  return conversion_settings.ignore_errors == 0;
}

// A faulty option value: one beep under the quit policy, then the report.
void refuse_option(const char* problem, std::string_view value) {
  if (quitting()) console_beep(1);
  report_option_problem(problem, value);
}

// The number after a sub-option's letter, read as atof reads it: leading white space skipped,
// text that is no number reads as 0.
double scale_number(std::string_view text) {
  size_t first = text.find_first_not_of(" \t\n\v\f\r");
  if (first == std::string_view::npos) return 0.0;
  return read_number(text.data() + first, text.data() + text.size());
}

bool is_axis(char c) {
  return c == 'X' || c == 'Y' || c == 'Z';
}

// The extension must name a file in the current directory: 1 to 3 plain characters.
bool valid_extension(std::string_view value) {
  if (value.empty() || value.size() > 3) return false;
  for (char c : value) {
    auto code = static_cast<unsigned char>(c);
    if (code < 32 || code == 127 || c == '/' || c == '\\' || c == ':' || c == '.') return false;
  }
  return true;
}

std::string_view value_of_option() {
  const char* value = option_scanner.option_value;
  return value ? std::string_view(value) : std::string_view();
}

[[noreturn]] void show_help_and_end() {
  show_help();
  end_run(ExitCode::usage);
}

void show_usage_then_help() {
  show_usage();
  console_out("\n[Esc] to quit; or, Press any key for help...");
  int key = read_prompt_key();
  erase_prompt(k_help_prompt_length);
  if (key == k_key_escape) end_run(ExitCode::ok);
  show_help_and_end();
}

// extension has at most 3 characters.
void store_extension(std::string_view extension) {
  extension.copy(conversion_settings.script_ext, extension.size());
  conversion_settings.script_ext[extension.size()] = '\0';
}

void set_extension() {
  std::string_view value = value_of_option();
  if (!valid_extension(value)) {
    refuse_option("Invalid extension for -x option", value);
    return;
  }
  store_extension(value);
}

struct OptionRow {
  char letter;
  void (*apply)();
};

// What each letter of k_option_letters does.
constexpr OptionRow k_option_rows[] = {
    {'P', [] { conversion_settings.output_mode = 'P'; }},
    {'N', [] { conversion_settings.output_mode = 'N'; }},
    {'B',
     [] {
       check_block_file(value_of_option());
       conversion_settings.output_mode = 'B';
     }},
    {'3', [] { conversion_settings.three_d = 1; }},
    {'2', [] { conversion_settings.three_d = 0; }},
    {'I', [] { conversion_settings.ignore_errors = 1; }},
    {'Q', [] { conversion_settings.ignore_errors = 0; }},
    {'G', [] { store_extension("SCR"); }},
    {'X', set_extension},
    {'S', [] { parse_scale_option(value_of_option()); }},
    {'H', show_help_and_end},
    {'?', show_usage_then_help},
};

}  // namespace

void handle_option(int letter) {
  for (const OptionRow& row : k_option_rows) {
    if (row.letter == letter) {
      row.apply();
      return;
    }
  }
}

void report_option_problem(const char* problem, std::string_view value) {
  std::string line(problem);
  line += " '";
  line += shown_name(value);
  line += "': ";
  line += quitting() ? "Exiting...\n" : "Option Ignored.  Continuing...\n";
  console_out(line);
  if (quitting()) end_run(ExitCode::problem);
}

void check_block_file(std::string_view value) {
  PathParts parts = split_path(value);
  std::string name = parts.drive + parts.directory + parts.base_name;
  size_t length =
      name.copy(conversion_settings.block_name, sizeof conversion_settings.block_name - 1);
  conversion_settings.block_name[length] = '\0';
  std::string drawing = name + ".DWG";
  if (file_exists(drawing)) return;
  if (quitting()) console_beep(1);
  console_printf("Block File '%s' does not exist.", shown_name(drawing).c_str());
  if (!quitting()) {
    console_out("  Continuing...\n");
    return;
  }
  console_out("  Exiting...\n");
  end_run(ExitCode::file_error);
}

void parse_scale_option(std::string_view value) {
  char kind = value.empty() ? '\0' : value[0];
  if (kind == 'A') {
    char axis = value.size() > 1 ? value[1] : '\0';
    if (is_axis(axis)) {
      conversion_settings.scale_mode = axis;
    } else {
      refuse_option("Invalid axis for scaling option", value);
    }
    if (axis == 'Z' && conversion_settings.three_d == 0) {
      console_beep(1);
      console_out("   Error : Must use -3 with scaling option 'AZ'.  Exiting...\n");
      end_run(ExitCode::refused);
    }
    return;
  }
  if (kind != 'U' && !is_axis(kind)) {
    refuse_option("Invalid scaling option", value);
    return;
  }
  // A factor of zero, or one that is not a finite number (a signed INF or NAN), would turn
  // every coordinate into nonsense.
  double factor = scale_number(value.substr(1));
  if (factor == 0.0 || !std::isfinite(factor)) {
    refuse_option("Invalid value for scaling option", value);
  } else if (kind == 'U') {
    conversion_settings.scale_uniform = factor;
    conversion_settings.scale_mode = 'U';
  } else {
    axis_factor(conversion_settings, kind) = factor;
    conversion_settings.scale_mode = 'M';
  }
  if (kind == 'Z' && conversion_settings.three_d == 0) {
    console_out("   Warning : Not using -3; no Z-axis values to scale!  Continuing...\n");
  }
}
