#include "platform/command_line.h"

bool system_command_line(SystemCommandLine&) {
  return false;  // the shell has split the arguments and expanded what it could
}

std::vector<std::string> system_arguments(int argc, char** argv) {
  return std::vector<std::string>(argv, argv + argc);
}

const char* system_help_word() {
  return nullptr;  // "-h" and "--help" only
}
