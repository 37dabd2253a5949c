#include "platform/terminal.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include "platform/sys.h"

namespace {

constexpr int k_not_opened = -2;
int tty = k_not_opened;

volatile sig_atomic_t raw_active = 0;  // read by the signal handler
struct termios saved_modes;
struct termios raw_modes;

volatile sig_atomic_t resumed = 0;  // set by the stop handler once the run goes on
volatile sig_atomic_t resized = 0;  // set by SIGWINCH
RedrawHook redraw_hook = nullptr;

// A fixed stack, so that the signal handler can walk it without allocating.
constexpr int k_max_undo = 8;
constexpr int k_max_undo_bytes = 64;
struct UndoEntry {
  char bytes[k_max_undo_bytes];
  int length;
  char redo[k_max_undo_bytes];
  int redo_length;
};
UndoEntry undo_stack[k_max_undo];
volatile sig_atomic_t undo_count = 0;

void write_tty(const char* data, size_t count) {
  if (tty >= 0) write_all(tty, data, count);
}

void on_resize_signal(int) {
  resized = 1;
}

void install_stop_handler();

// Ctrl-Z: the shell gets the terminal in its normal modes while the run is stopped, and the
// run makes its changes again when it is continued.
void on_stop_signal(int) {
  int saved_errno = errno;
  for (int i = undo_count - 1; i >= 0; --i) {
    write_tty(undo_stack[i].bytes, static_cast<size_t>(undo_stack[i].length));
  }
  if (raw_active) tcsetattr(tty, TCSADRAIN, &saved_modes);
  std::signal(SIGTSTP, SIG_DFL);
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &stop, nullptr);
  raise(SIGTSTP);  // stops here until continued
  install_stop_handler();
  if (raw_active) tcsetattr(tty, TCSADRAIN, &raw_modes);
  for (int i = 0; i < undo_count; ++i) {
    write_tty(undo_stack[i].redo, static_cast<size_t>(undo_stack[i].redo_length));
  }
  resumed = 1;
  errno = saved_errno;
}

void install_stop_handler() {
  struct sigaction action;
  std::memset(&action, 0, sizeof action);
  action.sa_handler = on_stop_signal;
  sigemptyset(&action.sa_mask);
  sigaction(SIGTSTP, &action, nullptr);
}

// Job control and resizes; the terminating signals are handled for the whole run elsewhere.
void install_signal_handlers() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  struct sigaction previous;
  sigaction(SIGTSTP, nullptr, &previous);
  if (previous.sa_handler != SIG_IGN) install_stop_handler();
  struct sigaction action;
  std::memset(&action, 0, sizeof action);
  action.sa_handler = on_resize_signal;
  action.sa_flags = SA_RESTART;  // the key wait's ppoll still wakes up (it is never restarted)
  sigemptyset(&action.sa_mask);
  sigaction(SIGWINCH, &action, nullptr);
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
  if (tcgetattr(tty, &saved_modes) != 0) return false;
  install_signal_handlers();
  raw_modes = saved_modes;
  raw_modes.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ECHONL | IEXTEN);
  raw_modes.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR | IXON);
  raw_modes.c_cc[VMIN] = 1;
  raw_modes.c_cc[VTIME] = 0;
  raw_active = 1;  // before the change, so that a signal arriving meanwhile restores it
  if (tcsetattr(tty, TCSANOW, &raw_modes) != 0) {
    raw_active = 0;
    return false;
  }
  return true;
}

void terminal_push_undo(std::string_view bytes, std::string_view redo) {
  install_signal_handlers();
  if (undo_count >= k_max_undo) return;
  UndoEntry& entry = undo_stack[undo_count];
  size_t length = bytes.size() < k_max_undo_bytes ? bytes.size() : k_max_undo_bytes;
  std::memcpy(entry.bytes, bytes.data(), length);
  entry.length = static_cast<int>(length);
  size_t redo_length = redo.size() < k_max_undo_bytes ? redo.size() : k_max_undo_bytes;
  std::memcpy(entry.redo, redo.data(), redo_length);
  entry.redo_length = static_cast<int>(redo_length);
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
    tcsetattr(tty, TCSADRAIN, &saved_modes);
    raw_active = 0;
  }
}

bool terminal_can_draw() {
  return terminal_fd() >= 0 && terminal_type_can_draw(std::getenv("TERM"));
}

void terminal_set_redraw_hook(RedrawHook hook) {
  redraw_hook = hook;
}

void terminal_check_redraw() {
  static bool redrawing = false;
  if (redrawing) return;  // the redraw's own frame; the loop below takes what comes meanwhile
  redrawing = true;
  // Again while resizes come during the redraw: each may have changed the size it drew for.
  while (resumed || resized) {
    resumed = 0;
    resized = 0;
    if (redraw_hook) redraw_hook();
  }
  redrawing = false;
}
