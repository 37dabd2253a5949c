#include "platform/signals.h"

#include <pthread.h>
#include <time.h>
#include <unistd.h>
#include <cstring>

#include "platform/exit.h"
#include "platform/temporary_files.h"
#include "platform/terminal.h"

std::atomic<int> held_signal_number{0};

namespace {

volatile std::sig_atomic_t holding = 0;
thread_local sigset_t g_mask_before_step;
// The uninterrupted steps under way on any thread, and a bit set once the files are being
// removed. The signals wait on a step's own thread; a handler on another (a worker's step, the
// main thread's handler) waits for the steps to end, and no step begins after it: the workers
// go on until the process is gone, and must make no file once the list has been emptied.
std::atomic<int> steps{0};
constexpr int k_removing = 1 << 30;
static_assert(std::atomic<int>::is_always_lock_free, "a signal handler reads it");
constexpr timespec k_pause{0, 100 * 1000};

void close_steps_and_wait() {
  steps.fetch_or(k_removing);
  while (steps.load() != k_removing) nanosleep(&k_pause, nullptr);
}

constexpr int k_terminating_signals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr int k_ignored_signals[] = {SIGPIPE, SIGXFSZ};

void on_terminating_signal(int signal_number) {
  if (holding) {
    if (held_signal_number.load() == 0) held_signal_number.store(signal_number);
    return;
  }
  close_steps_and_wait();
  remove_guarded_files();
  terminal_restore();
  std::signal(signal_number, SIG_DFL);
  raise(signal_number);
}

}  // namespace

void signals_init() {
  for (int signal_number : k_ignored_signals) std::signal(signal_number, SIG_IGN);
  struct sigaction action;
  std::memset(&action, 0, sizeof action);
  action.sa_handler = on_terminating_signal;
  action.sa_flags = SA_RESTART;  // a held signal must not make the conversion's calls fail
  // One handler at a time: a second signal comes when the first has removed the files.
  sigemptyset(&action.sa_mask);
  for (int signal_number : k_terminating_signals) sigaddset(&action.sa_mask, signal_number);
  for (int signal_number : k_terminating_signals) {
    struct sigaction previous;
    sigaction(signal_number, nullptr, &previous);
    if (previous.sa_handler == SIG_IGN) continue;  // keep what the parent asked for (nohup)
    sigaction(signal_number, &action, nullptr);
  }
}

void hold_terminating_signals() {
  holding = 1;
}

void begin_uninterrupted_step() {
  sigset_t signals;
  sigemptyset(&signals);
  for (int signal_number : k_terminating_signals) sigaddset(&signals, signal_number);
  pthread_sigmask(SIG_BLOCK, &signals, &g_mask_before_step);
  // After a handler closed the steps this thread only waits for the end of the process.
  for (int count = steps.load();
       (count & k_removing) != 0 || !steps.compare_exchange_weak(count, count + 1);
       count = steps.load()) {
    if ((count & k_removing) != 0) nanosleep(&k_pause, nullptr);
  }
}

void end_uninterrupted_step() {
  steps.fetch_sub(1);
  pthread_sigmask(SIG_SETMASK, &g_mask_before_step, nullptr);
}

void release_terminating_signals() {
  // Cleared before the number is read: a signal arriving between the two steps then ends the run
  // from the handler instead of being noted and missed.
  holding = 0;
  if (int signal_number = held_signal()) end_run_by_signal(signal_number);
}

void die_of_signal(int signal_number) {
  close_steps_and_wait();
  remove_guarded_files();
  std::signal(signal_number, SIG_DFL);
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, signal_number);
  sigprocmask(SIG_UNBLOCK, &signals, nullptr);
  raise(signal_number);
  _exit(128 + signal_number);  // only if the signal did not end the process
}
