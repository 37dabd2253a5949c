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

/// Called by end_run before the process ends, e.g. to flush the script being written.
using EndOfRunHook = void (*)();

/// Installs the hook that end_run calls first (nullptr removes it). Returns the previous one.
EndOfRunHook set_end_of_run_hook(EndOfRunHook hook);

/// Ends the run: runs the hook, flushes the console, restores the terminal, ends the cursor's
/// line at a terminal, exits with code. A terminating signal held meanwhile ends it instead.
[[noreturn]] void end_run(ExitCode code);

/// Ends the run as end_run does, but by the signal: the process dies of it as with no handler.
[[noreturn]] void end_run_by_signal(int signal_number);
