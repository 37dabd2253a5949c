/*
 * Connects the console to the C library's stdout and stderr. console_init has to run before any
 * output, because setvbuf must come before other operations on a stream.
 */
#include <fcntl.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/console.h"

namespace {

class StdioSink : public ConsoleSink {
 public:
  void out(std::string_view text) override { std::fwrite(text.data(), 1, text.size(), stdout); }
  void err(std::string_view text) override {
    std::fflush(stdout);  // keep the order of the two streams when they share a terminal
    std::fwrite(text.data(), 1, text.size(), stderr);
  }
  void flush() override {
    std::fflush(stdout);
    std::fflush(stderr);
  }
  bool is_terminal() const override { return stdout_is_terminal(); }
};

}  // namespace

ConsoleSink& system_console_sink() {
  static StdioSink sink;
  return sink;
}

void console_init() {
  // Ascending order matters: open returns the lowest free number, and the lower descriptors are
  // already filled.
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (fcntl(fd, F_GETFD) >= 0 || errno != EBADF) continue;
    int null_fd = open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
    if (null_fd >= 0 && null_fd != fd) close(null_fd);  // the lowest free number is fd itself
  }
  // Static because stdout keeps using the buffer after this function returns, up to the final
  // flush at exit.
  static char stdout_buffer[512];
  if (stdout_is_terminal()) {
    std::setvbuf(stdout, nullptr, _IONBF, 0);
  } else {
    std::setvbuf(stdout, stdout_buffer, _IOFBF, sizeof stdout_buffer);
  }
  // Error text appears at once, even when stdout is buffered.
  std::setvbuf(stderr, nullptr, _IONBF, 0);
}

bool stdout_is_terminal() {
  return isatty(STDOUT_FILENO) == 1;
}

bool stderr_is_terminal() {
  return isatty(STDERR_FILENO) == 1;
}

const char* error_text(int error_number) {
  return std::strerror(error_number);
}
