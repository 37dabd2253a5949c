#include <windows.h>

#include <bit>
#include <cstdint>

#include "platform/threads.h"

int usable_cpu_count() {
  DWORD_PTR process_mask = 0;
  DWORD_PTR system_mask = 0;
  if (!GetProcessAffinityMask(GetCurrentProcess(), &process_mask, &system_mask)) return 1;
  int count = std::popcount(static_cast<std::uintptr_t>(process_mask));
  return count > 0 ? count : 1;
}

void with_signals_blocked(void (*start)(void*), void* context) {
  // Windows delivers Ctrl-C and its kin on a thread of their own, never on a worker.
  start(context);
}
