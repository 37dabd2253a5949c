#include "platform/exit.h"

#include <cstdlib>

#include "platform/console.h"
#include "platform/signals.h"
#include "platform/terminal.h"

namespace {
EndOfRunHook end_of_run_hook = nullptr;

// What every end of the run does before the process goes: the script's buffer, the console,
// the terminal, and at a terminal the line the cursor was left in.
void finish_run() {
  if (EndOfRunHook hook = end_of_run_hook) {
    end_of_run_hook = nullptr;  // a failure inside the hook must not run it again
    hook();
  }
  console_flush();
  terminal_restore();
  console_end_line();
}

}  // namespace

EndOfRunHook set_end_of_run_hook(EndOfRunHook hook) {
  EndOfRunHook previous = end_of_run_hook;
  end_of_run_hook = hook;
  return previous;
}

void end_run(ExitCode code) {
  // A signal noted during a conversion that then ended otherwise still ends the run.
  if (int signal_number = held_signal()) end_run_by_signal(signal_number);
  finish_run();
  std::exit(static_cast<int>(code));
}

void end_run_by_signal(int signal_number) {
  finish_run();
  die_of_signal(signal_number);
}
