#include "platform/exit.h"

#include <cstdlib>

#include "platform/console.h"
#include "platform/terminal.h"

namespace {
EndOfRunHook end_of_run_hook = nullptr;
}  // namespace

EndOfRunHook set_end_of_run_hook(EndOfRunHook hook) {
  EndOfRunHook previous = end_of_run_hook;
  end_of_run_hook = hook;
  return previous;
}

void end_run(ExitCode code) {
  if (EndOfRunHook hook = end_of_run_hook) {
    end_of_run_hook = nullptr;  // a failure inside the hook must not run it again
    hook();
  }
  console_flush();
  terminal_restore();
  std::exit(static_cast<int>(code));
}
