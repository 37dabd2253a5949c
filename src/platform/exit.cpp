#include "platform/exit.h"

#include <cstdlib>

#include "platform/console.h"
#include "platform/signals.h"
#include "platform/terminal.h"

namespace {

// The end steps kept now, oldest first. A run keeps few: the script, the workers writing it.
struct KeptStep {
  void (*step)(void*);
  void* context;
};
constexpr int k_most_steps = 8;
KeptStep kept_steps[k_most_steps];
int kept_count = 0;

// What every end of the run does before the process goes: the end steps newest first, the
// console, the terminal, and at a terminal the line the cursor was left in.
void finish_run() {
  while (kept_count > 0) {
    // Dropped before it runs: a failure inside the step, ending the run, must not run it again.
    KeptStep kept = kept_steps[--kept_count];
    kept.step(kept.context);
  }
  console_flush();
  terminal_restore();
  console_end_line();
}

}  // namespace

EndOfRunStep::EndOfRunStep(void (*step)(void*), void* context) : depth_(kept_count) {
  // More would be a fault of the program: the steps are the few objects of one conversion.
  if (kept_count == k_most_steps) std::abort();
  kept_steps[kept_count++] = {step, context};
}

EndOfRunStep::~EndOfRunStep() {
  if (kept_count > depth_) kept_count = depth_;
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
