#pragma once
// The one way a run ends: every code the program can leave with, and the step that flushes what
// is open and hands the terminal back before the process goes.

enum class ExitCode : int {
  ok = 0,
  window_failed = 1,  // a presentation window or the help banner could not be opened
  file_error = 2,     // missing input, failed open, read or write, missing block drawing
  usage = 3,          // usage summary or help shown, or the argument list could not be built
  problem = 8,        // faulty option or input line under the quit policy; nothing to do
  refused = 9,        // Esc at the option prompt, script exists, 3-D missing, no display
};

/// A step that every end of the run takes before the process goes, e.g. stopping workers or
/// writing out the script's buffer. Steps are kept on a stack and taken newest first, so a step
/// kept later (stopping the workers that write a script) runs before one kept earlier (writing
/// out that script).
class EndOfRunStep {
 public:
  /// Keeps step(context) on the stack until this object goes, or until an end of the run takes
  /// it (it then runs once).
  EndOfRunStep(void (*step)(void*), void* context);
  EndOfRunStep(const EndOfRunStep&) = delete;
  EndOfRunStep& operator=(const EndOfRunStep&) = delete;
  /// Drops the step from the stack, where it still stands.
  ~EndOfRunStep();

 private:
  int depth_;  // its place on the stack
};

/// Ends the run: takes the end steps, flushes the console, restores the terminal, ends the cursor's
/// line at a terminal, exits with code. A terminating signal held meanwhile ends it instead.
[[noreturn]] void end_run(ExitCode code);

/// Ends the run as end_run does, but by the signal: the process dies of it as with no handler.
[[noreturn]] void end_run_by_signal(int signal_number);
