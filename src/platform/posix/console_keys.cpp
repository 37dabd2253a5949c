#include <poll.h>
#include <pthread.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>
#include <ctime>

#include "platform/keys.h"
#include "platform/sys.h"
#include "platform/terminal.h"

namespace {

// While it lives, the resize signal is held (it stays pending) except inside the wait itself.
class ResizeHeld {
 public:
  ResizeHeld() {
    sigset_t resize;
    sigemptyset(&resize);
    sigaddset(&resize, SIGWINCH);
    pthread_sigmask(SIG_BLOCK, &resize, &outside_);
    during_wait_ = outside_;
    sigdelset(&during_wait_, SIGWINCH);
  }
  ~ResizeHeld() { pthread_sigmask(SIG_SETMASK, &outside_, nullptr); }
  ResizeHeld(const ResizeHeld&) = delete;
  ResizeHeld& operator=(const ResizeHeld&) = delete;

  const sigset_t& during_wait() const { return during_wait_; }

 private:
  sigset_t outside_;
  sigset_t during_wait_;
};

int read_byte(int fd, int timeout_ms, unsigned char& byte) {
  // Returns 1 with a byte, 0 on timeout, -1 when the input is gone.
  // A resize that comes while the screen is drawn again, or between that and the wait, would
  // wake no wait and leave a frame drawn for an old size: the signal is let through only by
  // the wait, which unblocks it atomically and returns at once when it is pending.
  ResizeHeld held;
  struct timespec timeout = {timeout_ms / 1000, (timeout_ms % 1000) * 1000000L};
  for (;;) {
    // A stopped run was continued or the terminal resized: the screen comes back.
    terminal_check_redraw();
    struct pollfd poll_entry = {fd, POLLIN, 0};
    int ready = ppoll(&poll_entry, 1, timeout_ms < 0 ? nullptr : &timeout, &held.during_wait());
    if (ready < 0) {
      if (errno != EINTR) return -1;
      continue;
    }
    if (ready == 0) return 0;
    ssize_t count = sys.read(fd, &byte, 1);
    if (count == 1) return 1;
    if (count < 0 && errno == EINTR) continue;
    return -1;
  }
}

class ConsoleKeys : public KeySource {
 public:
  int read_key() override {
    if (decoder_.has_key()) return decoder_.pop_key();
    if (terminal_enter_raw()) return read_terminal_key(terminal_fd());
    unsigned char byte = 0;
    return read_byte(STDIN_FILENO, -1, byte) == 1 ? byte : k_key_escape;
  }

 private:
  int read_terminal_key(int fd) {
    while (!decoder_.has_key()) {
      unsigned char byte = 0;
      int got = read_byte(fd, decoder_.waiting() ? k_escape_timeout_ms : -1, byte);
      if (got < 0) return k_key_escape;
      if (got == 0) {
        decoder_.timeout();
      } else {
        decoder_.feed(byte);
      }
    }
    return decoder_.pop_key();
  }

  KeyDecoder decoder_;
};

}  // namespace

KeySource& system_key_source() {
  static ConsoleKeys keys;
  return keys;
}
