#include <windows.h>

#include <cstdlib>

#include "platform/exit.h"
#include "platform/signals.h"
#include "platform/temporary_files.h"
#include "platform/terminal.h"

std::atomic<int> held_signal_number{0};

namespace {

volatile std::sig_atomic_t holding = 0;

// The handler runs on a thread of its own (the console's): it waits for a step of the main
// thread to end, and then holds the lock until the process is gone.
CRITICAL_SECTION g_step_lock;
INIT_ONCE g_step_lock_made = INIT_ONCE_STATIC_INIT;

BOOL CALLBACK make_step_lock(PINIT_ONCE, PVOID, PVOID*) {
  InitializeCriticalSection(&g_step_lock);
  return TRUE;
}

CRITICAL_SECTION* step_lock() {
  InitOnceExecuteOnce(&g_step_lock_made, make_step_lock, nullptr, nullptr);
  return &g_step_lock;
}

// Ctrl-C, Ctrl-Break and a termination request. Windows knows no broken-pipe or file-size
// signal: a failed write fails where it is made.
constexpr int k_terminating_signals[] = {SIGINT, SIGBREAK, SIGTERM};

void on_terminating_signal(int signal_number) {
  // The C library resets the handler before it calls it.
  std::signal(signal_number, on_terminating_signal);
  if (holding) {
    if (held_signal_number.load() == 0) held_signal_number.store(signal_number);
    return;
  }
  terminal_restore();
  die_of_signal(signal_number);
}

}  // namespace

void signals_init() {
  for (int signal_number : k_terminating_signals) {
    if (std::signal(signal_number, on_terminating_signal) == SIG_IGN) {
      std::signal(signal_number, SIG_IGN);  // keep what the parent asked for
    }
  }
}

void hold_terminating_signals() {
  holding = 1;
}

void begin_uninterrupted_step() {
  EnterCriticalSection(step_lock());
}

void end_uninterrupted_step() {
  LeaveCriticalSection(step_lock());
}

void release_terminating_signals() {
  holding = 0;
  if (int signal_number = held_signal()) end_run_by_signal(signal_number);
}

void die_of_signal(int) {
  // DeleteFileW takes a file that is still open (every file is opened to be shared with a
  // deletion); it goes when the process closes its handles.
  EnterCriticalSection(step_lock());
  remove_guarded_files();
  std::_Exit(static_cast<int>(STATUS_CONTROL_C_EXIT));
}
