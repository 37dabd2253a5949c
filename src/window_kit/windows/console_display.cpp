#include "window_kit/windows/console_display.h"

#include <chrono>
#include <thread>

#include "platform/terminal.h"
#include "platform/windows/console_handles.h"
#include "window_kit/cp437.h"
#include "window_kit/terminal_display.h"

void fill_console_cells(const TextScreen& screen, CHAR_INFO* cells) {
  for (int row = 0; row < k_screen_rows; ++row) {
    for (int column = 0; column < k_screen_columns; ++column) {
      const Cell& cell = screen.at(row, column);
      CHAR_INFO& out = cells[row * k_screen_columns + column];
      out.Char.UnicodeChar = static_cast<WCHAR>(cp437_code_point(cell.code));
      out.Attributes = cell.attribute;
    }
  }
}

namespace {

// Frames closer together than this would be lost to the eye (a window sliding in ten moves).
constexpr auto k_frame_interval = std::chrono::milliseconds(12);

// The kit's screen on a console buffer of its own, made active while the kit has the display,
// so that leaving shows the user's buffer, text and cursor as they were.
class ConsoleDisplay : public ScreenDisplay {
 public:
  void begin() override {
    if (buffer_ != INVALID_HANDLE_VALUE || console_output() == INVALID_HANDLE_VALUE) return;
    terminal_enter_raw();
    buffer_ =
        CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  nullptr, CONSOLE_TEXTMODE_BUFFER, nullptr);
    if (buffer_ == INVALID_HANDLE_VALUE) return;
    CONSOLE_CURSOR_INFO cursor = {1, FALSE};
    SetConsoleCursorInfo(buffer_, &cursor);
    console_activate(buffer_);
  }

  void show(const TextScreen& screen) override {
    if (buffer_ == INVALID_HANDLE_VALUE) return;
    static CHAR_INFO cells[k_screen_rows * k_screen_columns];
    fill_console_cells(screen, cells);
    SMALL_RECT region = {0, 0, k_screen_columns - 1, k_screen_rows - 1};
    std::this_thread::sleep_until(last_frame_ + k_frame_interval);
    WriteConsoleOutputW(buffer_, cells, COORD{k_screen_columns, k_screen_rows}, COORD{0, 0},
                        &region);
    last_frame_ = std::chrono::steady_clock::now();
  }

  void end() override {
    if (buffer_ == INVALID_HANDLE_VALUE) return;
    console_activate(nullptr);
    CloseHandle(buffer_);
    buffer_ = INVALID_HANDLE_VALUE;
  }

 private:
  HANDLE buffer_ = INVALID_HANDLE_VALUE;
  std::chrono::steady_clock::time_point last_frame_;
};

ConsoleDisplay display;

}  // namespace

ScreenDisplay& terminal_display() {
  return display;
}
