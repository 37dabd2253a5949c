/*
 * Keeps the controlling terminal's descriptor, its saved modes and a stack of undo bytes in
 * file-level state, so that ordinary code and the signal handler restore the terminal through the
 * same function. The descriptor is opened on first use; entering raw mode or pushing an undo entry
 * installs the handlers.
 */
#include "platform/terminal.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>
#include <csignal>
#include <cstring>

#include "platform/sys.h"

namespace {

// Differs from the -1 of a failed open, so a failure is remembered and not tried again.
constexpr int k_not_opened = -2;
int tty = k_not_opened;

volatile sig_atomic_t raw_active = 0;  // read by the signal handler
struct termios saved_modes;

// A fixed stack, so that the signal handler can walk it without allocating.
constexpr int k_max_undo = 8;
constexpr int k_max_undo_bytes = 64;
struct UndoEntry {
  char bytes[k_max_undo_bytes];
  int length;
};
UndoEntry undo_stack[k_max_undo];
volatile sig_atomic_t undo_count = 0;

constexpr int k_handled_signals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

void write_tty(const char* data, size_t count) {
  if (tty >= 0) write_all(tty, data, count);
}

void on_terminating_signal(int signal_number) {
  terminal_restore();
  std::signal(signal_number, SIG_DFL);
  raise(signal_number);
}

void install_signal_handlers() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  struct sigaction action;
  std::memset(&action, 0, sizeof action);
  action.sa_handler = on_terminating_signal;
  sigemptyset(&action.sa_mask);
  for (int signal_number : k_handled_signals) {
    struct sigaction previous;
    sigaction(signal_number, nullptr, &previous);
    if (previous.sa_handler == SIG_IGN) continue;  // keep what the parent asked for
    sigaction(signal_number, &action, nullptr);
  }
}

}  // namespace

int terminal_fd() {
  if (tty == k_not_opened) tty = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  return tty;
}

void terminal_write(std::string_view bytes) {
  if (terminal_fd() >= 0) write_tty(bytes.data(), bytes.size());
}

bool terminal_enter_raw() {
  if (terminal_fd() < 0) return false;
  if (raw_active) return true;
  // The saved modes must be filled before raw_active is set, since the handler restores from them.
  if (tcgetattr(tty, &saved_modes) != 0) return false;
  install_signal_handlers();
  struct termios raw = saved_modes;
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ECHONL | IEXTEN);
  // Without ICRNL the Enter key arrives as a carriage return; without IXON Ctrl-S and Ctrl-Q
  // arrive as keys.
  raw.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR | IXON);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  raw_active = 1;  // before the change, so that a signal arriving meanwhile restores it
  if (tcsetattr(tty, TCSANOW, &raw) != 0) {
    raw_active = 0;
    return false;
  }
  return true;
}

void terminal_push_undo(std::string_view bytes) {
  install_signal_handlers();
  if (undo_count >= k_max_undo) return;
  UndoEntry& entry = undo_stack[undo_count];
  // Longer sequences are cut: of 70 bytes the first 64 are kept.
  size_t length = bytes.size() < k_max_undo_bytes ? bytes.size() : k_max_undo_bytes;
  std::memcpy(entry.bytes, bytes.data(), length);
  entry.length = static_cast<int>(length);
  // Raised last, after the bytes and length are stored, because the handler takes entries below
  // this count as complete.
  undo_count = undo_count + 1;
}

void terminal_pop_undo() {
  if (undo_count == 0) return;
  // Written before it is dropped: a signal in between writes it once more rather than never.
  const UndoEntry& entry = undo_stack[undo_count - 1];
  write_tty(entry.bytes, static_cast<size_t>(entry.length));
  undo_count = undo_count - 1;
}

void terminal_restore() {
  while (undo_count > 0) terminal_pop_undo();
  if (raw_active) {
    // TCSADRAIN lets the undo bytes just written go out before the modes change.
    tcsetattr(tty, TCSADRAIN, &saved_modes);
    // Cleared only after the modes are back: a signal in between restores them once more.
    raw_active = 0;
  }
}
