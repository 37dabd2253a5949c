#include "platform/command_line.h"

bool system_command_line(SystemCommandLine&) {
  return false;  // the shell has split the arguments and expanded what it could
}
