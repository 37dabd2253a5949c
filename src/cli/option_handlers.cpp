#include "cli/option_handlers.h"

#include <array>
#include <cmath>
#include <iterator>
#include <string>

#include "cli/prompt.h"
#include "cli/usage.h"
#include "convert/fatal_open.h"
#include "convert/number_text.h"
#include "convert/path_split.h"
#include "convert/scaling.h"
#include "platform/characters.h"
#include "platform/console.h"
#include "platform/exit.h"
#include "platform/keys.h"
#include "screens/help.h"

namespace {

constexpr int k_help_prompt_length = 44;

bool quitting(const ConversionSettings& settings) {
  return settings.ignore_errors == 0;
}

// A faulty option value: one beep under the quit policy, then the report.
void refuse_option(const ConversionSettings& settings, const char* problem,
                   std::string_view value) {
  if (quitting(settings)) console_beep(1);
  report_option_problem(settings, problem, value);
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

// The extension must name a file in the current directory: 1 to 3 plain characters (a
// character beyond ASCII counts as one, as a name's characters do).
bool valid_extension(std::string_view value) {
  if (value.empty() || character_count(value) > 3) return false;
  for (char c : value) {
    auto code = static_cast<unsigned char>(c);
    if (code < 32 || code == 127 || c == '/' || c == '\\' || c == ':' || c == '.') return false;
  }
  return true;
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

// extension has at most 3 characters, which the field holds whatever their UTF-8 length.
void store_extension(ConversionSettings& settings, std::string_view extension) {
  extension.copy(settings.script_ext, extension.size());
  settings.script_ext[extension.size()] = '\0';
}

void set_extension(ConversionSettings& settings, std::string_view value) {
  if (!valid_extension(value)) {
    refuse_option(settings, "Invalid extension for -x option", value);
    return;
  }
  store_extension(settings, value);
}

struct OptionRow {
  char letter;
  bool takes_value;
  void (*apply)(ConversionSettings& settings, std::string_view value);
};

// Every option: its letter, whether a value follows it, and what it does. The scanner's option
// letters are made from this table.
constexpr OptionRow k_option_rows[] = {
    {'P', false, [](ConversionSettings& s, std::string_view) { s.output_mode = 'P'; }},
    {'N', false, [](ConversionSettings& s, std::string_view) { s.output_mode = 'N'; }},
    {'3', false, [](ConversionSettings& s, std::string_view) { s.three_d = 1; }},
    {'2', false, [](ConversionSettings& s, std::string_view) { s.three_d = 0; }},
    {'I', false, [](ConversionSettings& s, std::string_view) { s.ignore_errors = 1; }},
    {'Q', false, [](ConversionSettings& s, std::string_view) { s.ignore_errors = 0; }},
    {'G', false, [](ConversionSettings& s, std::string_view) { store_extension(s, "SCR"); }},
    {'H', false, [](ConversionSettings&, std::string_view) { show_help_and_end(); }},
    {'?', false, [](ConversionSettings&, std::string_view) { show_usage_then_help(); }},
    {'S', true, parse_scale_option},
    {'X', true, set_extension},
    {'B', true,
     [](ConversionSettings& s, std::string_view value) {
       check_block_file(s, value);
       s.output_mode = 'B';
     }},
};

// Each letter of the table, followed by ':' when it takes a value, then a NUL.
constexpr auto k_letters = [] {
  std::array<char, 2 * std::size(k_option_rows) + 1> letters{};
  size_t length = 0;
  for (const OptionRow& row : k_option_rows) {
    letters[length++] = row.letter;
    if (row.takes_value) letters[length++] = ':';
  }
  return letters;
}();

// The table changes only with the usage summary, the help pages and the manual page.
static_assert(std::string_view(k_letters.data()) == "PN32IQGH?S:X:B:");

}  // namespace

const char* const k_option_letters = k_letters.data();

void handle_option(ConversionSettings& settings, int letter, const char* value) {
  for (const OptionRow& row : k_option_rows) {
    if (row.letter == letter) {
      row.apply(settings, value ? std::string_view(value) : std::string_view());
      return;
    }
  }
}

void report_option_problem(const ConversionSettings& settings, const char* problem,
                           std::string_view value) {
  std::string line(problem);
  line += " '";
  line += shown_name(value);
  line += "': ";
  line += quitting(settings) ? "Exiting...\n" : "Option Ignored.  Continuing...\n";
  console_out(line);
  if (quitting(settings)) end_run(ExitCode::problem);
}

void check_block_file(ConversionSettings& settings, std::string_view value) {
  PathParts parts = split_path(value);
  std::string name = parts.drive + parts.directory + parts.base_name;
  settings.block_name = name;
  std::string drawing = name + ".DWG";
  if (file_exists(drawing)) return;
  if (quitting(settings)) console_beep(1);
  console_printf("Block File '%s' does not exist.", shown_name(drawing).c_str());
  if (!quitting(settings)) {
    console_out("  Continuing...\n");
    return;
  }
  console_out("  Exiting...\n");
  end_run(ExitCode::file_error);
}

void parse_scale_option(ConversionSettings& settings, std::string_view value) {
  char kind = value.empty() ? '\0' : value[0];
  if (kind == 'A') {
    char axis = value.size() > 1 ? value[1] : '\0';
    if (is_axis(axis)) {
      settings.scale_mode = axis;
    } else {
      refuse_option(settings, "Invalid axis for scaling option", value);
    }
    if (axis == 'Z' && settings.three_d == 0) refuse_z_fit_in_2d();
    return;
  }
  if (kind != 'U' && !is_axis(kind)) {
    refuse_option(settings, "Invalid scaling option", value);
    return;
  }
  // A factor of zero, or one that is not a finite number (a signed INF or NAN), would turn
  // every coordinate into nonsense.
  double factor = scale_number(value.substr(1));
  if (factor == 0.0 || !std::isfinite(factor)) {
    refuse_option(settings, "Invalid value for scaling option", value);
  } else if (kind == 'U') {
    settings.scale_uniform = factor;
    settings.scale_mode = 'U';
  } else {
    axis_factor(settings, kind) = factor;
    settings.scale_mode = 'M';
  }
  if (kind == 'Z' && settings.three_d == 0) {
    console_out("   Warning : Not using -3; no Z-axis values to scale!  Continuing...\n");
  }
}
