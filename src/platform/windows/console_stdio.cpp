#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include "platform/console.h"
#include "platform/windows/console_text.h"
#include "platform/windows/wide.h"

void append_text_mode(std::string& out, std::string_view text, bool& after_cr) {
  for (char c : text) {
    if (c == '\n' && !after_cr) out += '\r';
    out += c;
    after_cr = c == '\r';
  }
}

namespace {

// One standard stream: at a console the text goes out as UTF-16, so that it shows right in any
// code page; redirected, as UTF-8 bytes, kept back until capacity bytes are waiting.
class StandardStream {
 public:
  StandardStream(int fd, size_t capacity) : fd_(fd), capacity_(capacity) {}

  void write(std::string_view text) {
    append_text_mode(pending_, text, after_cr_);
    if (pending_.size() >= capacity_ || at_console()) flush();
  }

  void flush() {
    if (pending_.empty()) return;
    HANDLE handle = this->handle();
    if (at_console()) {
      std::wstring wide = to_wide(pending_);
      DWORD written = 0;
      WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
    } else if (handle != INVALID_HANDLE_VALUE) {
      // A failed write loses the text but never ends the run, as a full disk did not under DOS.
      const char* data = pending_.data();
      size_t left = pending_.size();
      DWORD written = 0;
      while (left > 0 && WriteFile(handle, data, static_cast<DWORD>(left), &written, nullptr) &&
             written > 0) {
        data += written;
        left -= written;
      }
    }
    pending_.clear();
  }

  bool at_console() const {
    DWORD mode = 0;
    return GetConsoleMode(handle(), &mode) != 0;
  }

  // The C library's descriptor's handle: a redirection made on the descriptor counts too.
  HANDLE handle() const { return reinterpret_cast<HANDLE>(_get_osfhandle(fd_)); }

 private:
  int fd_;
  size_t capacity_;
  std::string pending_;
  bool after_cr_ = false;
};

StandardStream standard_output(1, 512);
StandardStream standard_error(2, 0);

class WindowsSink : public ConsoleSink {
 public:
  void out(std::string_view text) override { standard_output.write(text); }
  void err(std::string_view text) override {
    standard_output.flush();  // keep the order of the two streams when they share a console
    standard_error.write(text);
  }
  void flush() override {
    standard_output.flush();
    standard_error.flush();
  }
  bool is_terminal() const override { return stdout_is_terminal(); }
};

}  // namespace

ConsoleSink& system_console_sink() {
  static WindowsSink sink;
  return sink;
}

void console_init() {
  // A missing standard descriptor is put on NUL, so that no file of the run takes its number.
  for (int fd = 0; fd <= 2; ++fd) {
    if (_get_osfhandle(fd) != -1) continue;
    int null_fd = _open("NUL", fd == 0 ? O_RDONLY : O_WRONLY);
    if (null_fd >= 0 && null_fd != fd) _close(null_fd);
  }
}

bool stdout_is_terminal() {
  return standard_output.at_console();
}

bool stderr_is_terminal() {
  return standard_error.at_console();
}
