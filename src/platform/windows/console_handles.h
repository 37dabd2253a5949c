#pragma once
// The process's console on Windows: its input and the user's screen buffer, opened by name
// (CONIN$, CONOUT$) so that they are found whatever the standard handles were redirected to.

#include <windows.h>

/// The console's input, or INVALID_HANDLE_VALUE when the process has no console.
HANDLE console_input();

/// The user's screen buffer, or INVALID_HANDLE_VALUE when the process has no console.
HANDLE console_output();

/// Makes buffer the console's active screen buffer; null shows the user's buffer again.
/// terminal_restore (and so every end of the run, Ctrl-C included) shows the user's buffer.
void console_activate(HANDLE buffer);
