/*
 * Counts the CPUs the calling thread may run on, at least 1, and runs a callback with signals
 * blocked.
 */
#include <pthread.h>
#include <sched.h>
#include <signal.h>

#include "platform/threads.h"

int usable_cpu_count() {
  cpu_set_t cpus;
  CPU_ZERO(&cpus);
  if (sched_getaffinity(0, sizeof cpus, &cpus) != 0) return 1;
  int count = CPU_COUNT(&cpus);
  return count > 0 ? count : 1;
}

void with_signals_blocked(void (*start)(void*), void* context) {
  sigset_t all;
  sigset_t saved;
  sigfillset(&all);
  // A thread created by start inherits this mask and keeps it after the caller's is restored.
  pthread_sigmask(SIG_SETMASK, &all, &saved);
  start(context);
  pthread_sigmask(SIG_SETMASK, &saved, nullptr);
}
