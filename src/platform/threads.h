#pragma once
// What the program asks of the system to run work on several cpus: how many it may use, and
// starting threads that leave every signal to the main thread.

/// How many cpus this process may run on: the cpus of its affinity mask, not the machine's
/// count. At least 1.
int usable_cpu_count();

/// Calls start(context) with every signal blocked in the calling thread, then restores the
/// thread's signal mask: threads started by start inherit the blocked mask, so that signals are
/// taken by the main thread, where the program handles them.
void with_signals_blocked(void (*start)(void*), void* context);
