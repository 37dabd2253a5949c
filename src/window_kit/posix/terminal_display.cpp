#include "window_kit/terminal_display.h"

#include <sys/ioctl.h>
#include <chrono>
#include <thread>

#include "platform/terminal.h"
#include "window_kit/screen_render.h"

namespace {

// A change and the bytes that undo it. Each undo begins with CAN, which cancels an escape
// sequence that a signal may have cut short.
struct TerminalChange {
  const char* enter;
  const char* undo;
};

constexpr TerminalChange k_changes[] = {
    {"\x1b[?1049h", "\x18\x1b[0m\x1b[?1049l"},  // alternate screen; leaving restores the cursor
    {"\x1b[?25l", "\x18\x1b[?25h"},             // cursor hidden
    {"\x1b[?7l", "\x18\x1b[?7h"},               // no wrap at the right margin
};

// Frames closer together than this would be lost to the eye (a window sliding in ten moves).
constexpr auto k_frame_interval = std::chrono::milliseconds(12);

class TerminalDisplay : public ScreenDisplay {
 public:
  void begin() override {
    if (active_ || !terminal_can_draw()) return;
    terminal_enter_raw();
    for (const TerminalChange& change : k_changes) {
      // The undo first: a signal between the two then undoes a change not yet made, harmlessly.
      terminal_push_undo(change.undo, change.enter);
      terminal_write(change.enter);
    }
    active_ = true;
    have_frame_ = false;
    terminal_set_redraw_hook(redraw_whole_screen);
  }

  void show(const TextScreen& screen) override {
    terminal_check_redraw();
    if (!active_) return;
    int rows = k_screen_rows;
    int columns = k_screen_columns;
    struct winsize size = {};
    if (ioctl(terminal_fd(), TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
      rows = size.ws_row;
      columns = size.ws_col;
    }
    std::string bytes;
    if (rows != rows_ || columns != columns_) {
      bytes = "\x1b[0m\x1b[2J";  // a resized terminal may have kept or lost anything
      have_frame_ = false;
      rows_ = rows;
      columns_ = columns;
    }
    bytes += render_frame(have_frame_ ? &shown_ : nullptr, screen, rows, columns);
    if (bytes.empty()) return;
    std::this_thread::sleep_until(last_frame_ + k_frame_interval);
    terminal_write(bytes);
    last_frame_ = std::chrono::steady_clock::now();
    shown_ = screen;
    have_frame_ = true;
  }

  void end() override {
    if (!active_) return;
    for (size_t i = 0; i < std::size(k_changes); ++i) terminal_pop_undo();
    active_ = false;
    terminal_set_redraw_hook(nullptr);
  }

 private:
  // The terminal kept nothing of the frames while the run was stopped, or garbled them when it
  // was resized: draw the whole screen.
  static void redraw_whole_screen();

  bool active_ = false;
  bool have_frame_ = false;
  int rows_ = 0;
  int columns_ = 0;
  TextScreen shown_;
  std::chrono::steady_clock::time_point last_frame_;
};

TerminalDisplay display;

void TerminalDisplay::redraw_whole_screen() {
  if (!display.active_ || !display.have_frame_) return;
  display.have_frame_ = false;
  display.rows_ = display.columns_ = 0;  // and clear it first, as after a resize
  TextScreen shown = display.shown_;
  display.show(shown);
}

}  // namespace

ScreenDisplay& terminal_display() {
  return display;
}
