#include "platform/command_line.h"

#include <cctype>

bool system_command_line(SystemCommandLine&) {
  return false;  // the shell has split the arguments and expanded what it could
}

std::vector<std::string> system_arguments(int argc, char** argv) {
  return std::vector<std::string>(argv, argv + argc);
}

const char* system_help_word() {
  return nullptr;  // "-h" and "--help" only
}

std::string shell_word(std::string_view word) {
  bool plain = !word.empty();
  for (char c : word) {
    plain = plain && (std::isalnum(static_cast<unsigned char>(c)) != 0 ||
                      std::string_view("_-./,+:@%=").find(c) != std::string_view::npos);
  }
  if (plain) return std::string(word);
  // Within single quotes sh takes every byte as it is but the quote itself, which is closed,
  // given escaped and opened again.
  std::string quoted = "'";
  for (char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}
