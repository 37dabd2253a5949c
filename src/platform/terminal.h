#pragma once
// The controlling terminal: finding it, raw mode for key reads, and an undo stack of the changes
// made to it, so that every way out of the run (normal end, fatal error, signal) hands the
// terminal back in its normal modes.

#include <string_view>

/// The controlling terminal's descriptor, opened on first use; -1 when the process has none.
int terminal_fd();

/// Writes bytes to the controlling terminal (nothing without one).
void terminal_write(std::string_view bytes);

/// Turns off echo and line mode (signals stay on, so Ctrl-C still ends the run). Idempotent.
/// Returns false when there is no terminal.
bool terminal_enter_raw();

/// Records bytes that undo a change to the terminal (leaving the alternate screen, showing the
/// cursor), and the bytes that make it again when a stopped run is continued.
/// terminal_restore writes the undo bytes newest first.
void terminal_push_undo(std::string_view bytes, std::string_view redo = {});

/// Writes and drops the newest undo entry, if any.
void terminal_pop_undo();

/// Hands the terminal back: writes the undo entries newest first and restores the saved modes.
/// Async-signal-safe; does nothing when nothing was changed.
void terminal_restore();

/// True when there is a terminal that can draw: TERM is set, not empty and not "dumb". Keys are
/// read from a terminal that cannot draw all the same.
bool terminal_can_draw();

/// The rule of terminal_can_draw for a value of TERM (nullptr when it is not set).
bool terminal_type_can_draw(const char* type);

/// Called after a stopped run (Ctrl-Z) was continued and its changes were made again, or after
/// the terminal was resized, so that the screen can be drawn anew; runs outside the signal
/// handlers, from terminal_check_redraw.
using RedrawHook = void (*)();
void terminal_set_redraw_hook(RedrawHook hook);

/// Runs the redraw hook when the run was continued after a stop, or the terminal was resized,
/// since the last call, and again while that happens during the redraw. Called where the run
/// waits (key reads) and before frames are drawn.
void terminal_check_redraw();
