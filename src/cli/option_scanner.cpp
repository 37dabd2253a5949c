#include "cli/option_scanner.h"

#include <cerrno>
#include <cstring>
#include <string>

#include "cli/prompt.h"
#include "platform/console.h"
#include "platform/exit.h"
#include "platform/keys.h"

namespace {

// This platform has no configurable switch character.
constexpr char k_switch_char = '/';

// The prompt after the report of a faulty option, on a line of its own.
constexpr char k_key_prompt[] = "\n[Esc] to quit; or, Press any key for syntax and help...";
constexpr int k_prompt_length = sizeof(k_key_prompt) - 2;  // less the newline and the NUL

// The prompt is erased one cell wider than it is, as the program always did. Nothing shows of
// it: the cell after the prompt is blank, and the extra backspace stops at the line's start.
constexpr int k_erased_prompt_length = k_prompt_length + 1;

int stop_scanning(OptionScanner& s) {
  s.cluster_pos = nullptr;
  s.option_value = nullptr;
  return -1;
}

int report_option(OptionScanner& s, char letter) {
  s.option_value = nullptr;
  console_printf("Command line parameter %s", shown_name(std::string_view(&letter, 1)).c_str());
  console_error_report(" ", EINVAL);
  console_out(k_key_prompt);
  int key = read_prompt_key();
  console_out(std::string(k_erased_prompt_length + 1, '\b'));
  if (key == k_key_escape) {
    erase_prompt(k_erased_prompt_length);
    end_run(ExitCode::refused);
  }
  return '?';
}

}  // namespace

int scan_option(OptionScanner& s, int argc, char** argv, const char* option_letters) {
  if (s.switch_char == 0) s.switch_char = k_switch_char;
  if (s.arg_index >= argc) return stop_scanning(s);
  if (!s.cluster_pos) {
    const char* argument = argv[s.arg_index];
    if (argument[0] != s.switch_char) return stop_scanning(s);
    if (argument[1] == s.switch_char) {
      ++s.arg_index;
      return stop_scanning(s);
    }
    s.cluster_pos = argument + 1;
  }
  char letter = *s.cluster_pos++;
  if (letter == '\0') {
    ++s.arg_index;
    return stop_scanning(s);
  }
  const char* found = letter == ':' ? nullptr : std::strchr(option_letters, letter);
  if (!found) {
    if (*s.cluster_pos == '\0') {
      ++s.arg_index;
      s.cluster_pos = nullptr;
    }
    return report_option(s, letter);
  }
  if (found[1] != ':') {
    if (*s.cluster_pos == '\0') {
      ++s.arg_index;
      s.cluster_pos = nullptr;
    }
    s.option_value = nullptr;
    return static_cast<unsigned char>(letter);
  }
  ++s.arg_index;
  if (*s.cluster_pos != '\0') {
    s.option_value = s.cluster_pos;
  } else if (s.arg_index < argc) {
    s.option_value = argv[s.arg_index++];
  } else {
    s.cluster_pos = nullptr;
    return report_option(s, letter);
  }
  s.cluster_pos = nullptr;
  return static_cast<unsigned char>(letter);
}

const char* take_input_file(OptionScanner& scanner, int argc, char** argv) {
  if (scanner.arg_index >= argc || argv[scanner.arg_index][0] == '\0') return nullptr;
  return argv[scanner.arg_index++];
}
