#include <fcntl.h>
#include <io.h>
#include <cstdint>

#include "platform/sys.h"
#include "platform/terminal.h"
#include "platform/windows/console_handles.h"

namespace {

bool opened = false;
HANDLE input = INVALID_HANDLE_VALUE;
HANDLE output = INVALID_HANDLE_VALUE;
int output_fd = -1;

// Read by the console event handler, which Windows runs on a thread of its own.
volatile LONG raw_active = 0;
DWORD saved_input_mode = 0;
HANDLE volatile active_buffer = nullptr;

void open_console() {
  if (opened) return;
  opened = true;
  DWORD mode = 0;
  HANDLE in = CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE,
                          FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
  HANDLE out = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                           FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
  // A console is there only when both answer as one: NUL, too, is a character device.
  if (in != INVALID_HANDLE_VALUE && out != INVALID_HANDLE_VALUE && GetConsoleMode(in, &mode) &&
      GetConsoleMode(out, &mode)) {
    input = in;
    output = out;
    output_fd = _open_osfhandle(reinterpret_cast<intptr_t>(out), O_WRONLY | O_BINARY);
    return;
  }
  if (in != INVALID_HANDLE_VALUE) CloseHandle(in);
  if (out != INVALID_HANDLE_VALUE) CloseHandle(out);
}

// Ctrl-C, Ctrl-Break, closing the window: the console is handed back first, then Windows ends
// the program as it ends any on these events.
BOOL WINAPI on_console_event(DWORD) {
  terminal_restore();
  return FALSE;
}

void install_event_handler() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  SetConsoleCtrlHandler(on_console_event, TRUE);
}

}  // namespace

HANDLE console_input() {
  open_console();
  return input;
}

HANDLE console_output() {
  open_console();
  return output;
}

void console_activate(HANDLE buffer) {
  if (console_output() == INVALID_HANDLE_VALUE) return;
  install_event_handler();
  // Recorded before the switch, so that an event in between shows the user's buffer anyway.
  active_buffer = buffer;
  SetConsoleActiveScreenBuffer(buffer ? buffer : output);
}

int terminal_fd() {
  open_console();
  return output_fd;
}

void terminal_write(std::string_view bytes) {
  if (terminal_fd() >= 0) write_all(output_fd, bytes.data(), bytes.size());
}

bool terminal_enter_raw() {
  if (console_input() == INVALID_HANDLE_VALUE) return false;
  if (raw_active) return true;
  if (!GetConsoleMode(input, &saved_input_mode)) return false;
  install_event_handler();
  // Key events only, no echo, no line editing; Ctrl-C still comes as an event.
  raw_active = 1;
  if (!SetConsoleMode(input, ENABLE_PROCESSED_INPUT)) {
    raw_active = 0;
    return false;
  }
  return true;
}

// The console's changes are screen buffers and modes, which terminal_restore undoes itself;
// there are no bytes to record.
void terminal_push_undo(std::string_view, std::string_view) {}

void terminal_pop_undo() {}

void terminal_restore() {
  if (active_buffer != nullptr) {
    SetConsoleActiveScreenBuffer(output);
    active_buffer = nullptr;
  }
  if (raw_active) {
    SetConsoleMode(input, saved_input_mode);
    raw_active = 0;
  }
}

bool terminal_can_draw() {
  return console_output() !=
         INVALID_HANDLE_VALUE;  // a console is a grid of cells; TERM is not asked
}

// A Windows program is never stopped and continued as a POSIX job is, and the kit's screen
// buffer keeps its 80 x 25 cells whatever the window's size.
void terminal_set_redraw_hook(RedrawHook) {}

void terminal_check_redraw() {}
