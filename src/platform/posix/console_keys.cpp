#include <poll.h>
#include <unistd.h>
#include <cerrno>

#include "platform/keys.h"
#include "platform/sys.h"
#include "platform/terminal.h"

namespace {

int read_byte(int fd, int timeout_ms, unsigned char& byte) {
  // Returns 1 with a byte, 0 on timeout, -1 when the input is gone.
  for (;;) {
    // A stopped run was continued or the terminal resized (the signal wakes the poll up): the
    // screen comes back.
    terminal_check_redraw();
    struct pollfd poll_entry = {fd, POLLIN, 0};
    int ready = poll(&poll_entry, 1, timeout_ms);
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
