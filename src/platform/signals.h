#pragma once
// The signals a run cares about. A reader that goes away (a broken pipe) or a file size limit is
// no reason to die: the write fails and is handled where it is made. A terminating signal
// (SIGINT, SIGTERM, SIGHUP, SIGQUIT) removes the files on the list of temporary_files.h, hands
// the terminal back and ends the run by that signal; while a conversion holds such signals, one
// is only noted, so that the conversion can stop at a record boundary and the script keep every
// record written before it.

#include <atomic>
#include <csignal>

/// Ignores SIGPIPE and SIGXFSZ and installs the handler of the terminating signals, except for
/// a signal the parent left ignored. Called once, before the run writes anything.
void signals_init();

/// From now on a terminating signal is only noted (held_signal() gives it).
void hold_terminating_signals();

/// Set by the handler while signals are held; read it through held_signal(). An atomic that
/// needs no lock, so that a handler may set it and workers of a conversion read it.
extern std::atomic<int> held_signal_number;
static_assert(std::atomic<int>::is_always_lock_free, "a signal handler may set it");

/// The noted signal's number, or 0. A plain memory read: cheap enough to ask once a line.
inline int held_signal() {
  return held_signal_number.load(std::memory_order_relaxed);
}

/// Ends the process as the signal ends it without a handler (on Windows: as Ctrl-C ends a
/// console program). For end_run_by_signal, after the run is finished.
[[noreturn]] void die_of_signal(int signal_number);

/// Begins a step that a terminating signal must find done or not begun (a file made and put on
/// the list of those the signal removes): a signal meanwhile takes effect when the step ends.
/// Steps do not nest.
void begin_uninterrupted_step();

/// Ends the step; a signal that came during it takes effect now.
void end_uninterrupted_step();

/// Stops holding; a signal noted meanwhile ends the run now (end_run_by_signal).
void release_terminating_signals();
