// Any sequence of window operations with any positions, sizes, attributes and texts, as the
// screens could call them with a valid handle: the kit never crashes or writes outside its
// screen, an open that does not fit gives null, and shut-down brings back the screen it began
// with. Every frame also goes through the renderer at a terminal size taken from the input.

#include <string>
#include <vector>

#include "fuzz_support.h"
#include "window_kit/screen_render.h"
#include "window_kit/window_kit.h"

namespace {

class RenderingDisplay : public ScreenDisplay {
 public:
  RenderingDisplay(int rows, int columns) : rows_(rows), columns_(columns) {
    previous_ = wn_set_display(this);
  }
  ~RenderingDisplay() override { wn_set_display(previous_); }
  void begin() override { have_frame_ = false; }
  void show(const TextScreen& screen) override {
    std::string bytes = render_frame(have_frame_ ? &shown_ : nullptr, screen, rows_, columns_);
    fuzz_check(have_frame_ || !bytes.empty() || rows_ == 0 || columns_ == 0,
               "a first frame draws something");
    shown_ = screen;
    have_frame_ = true;
  }
  void end() override {}

 private:
  int rows_;
  int columns_;
  bool have_frame_ = false;
  TextScreen shown_;
  ScreenDisplay* previous_;
};

class Bytes {
 public:
  Bytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool empty() const { return position_ >= size_; }
  int next() { return position_ < size_ ? data_[position_++] : 0; }
  // Mostly small values around the screen's size, now and then far outside it.
  int coordinate() {
    int b = next();
    return b < 200 ? b - 40 : (b - 200) * 100000 - 2000000;
  }
  std::string text() {
    size_t length = static_cast<size_t>(next() % 100);
    std::string t;
    while (t.size() < length && !empty()) t += static_cast<char>(next());
    return t;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t position_ = 0;
};

bool fits(int style, int row, int column, int width, int height) {
  int b = style == WN_BORDERLESS ? 0 : 2;
  return row >= 0 && column >= 0 && width > 0 && height > 0 && row + height + b <= 25 &&
         column + width + b <= 80;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Bytes in(data, size);
  RenderingDisplay display(in.next() % 40, in.next() % 120);
  constexpr int k_styles[] = {0, WN_SHADOWED, WN_EXPANDING, WN_BORDERLESS, 7};
  wn_setup();
  TextScreen at_setup = wn_screen();
  std::vector<TextWindow> open;
  while (!in.empty()) {
    int operation = in.next() % 8;
    if (operation == 0 || open.empty()) {
      int style = k_styles[in.next() % 5];
      int row = in.coordinate(), column = in.coordinate();
      int width = in.coordinate(), height = in.coordinate();
      TextWindow window = wn_create(style, row, column, width, height, in.next(), in.next());
      if (!fits(style, row, column, width, height)) {
        fuzz_check(window == nullptr, "a window that does not fit is not opened");
      }
      if (window) open.push_back(window);
      continue;
    }
    size_t pick = static_cast<size_t>(in.next()) % open.size();
    TextWindow window = open[pick];
    switch (operation) {
      case 1:
        // Newest first, as the screens close them; an older one now and then.
        if (in.next() % 4 != 0) pick = open.size() - 1;
        wn_close(open[pick]);
        open.erase(open.begin() + static_cast<long>(pick));
        break;
      case 2: {
        int row = in.coordinate(), column = in.coordinate();
        TextWindow moved = wn_move(window, row, column);
        fuzz_check(moved == nullptr || moved == window, "a move keeps the handle");
        break;
      }
      case 3:
        wn_puts(window, in.coordinate(), in.coordinate(), in.text().c_str());
        break;
      case 4:
        wn_putsa(window, in.coordinate(), in.coordinate(), in.text().c_str(), in.next());
        break;
      case 5:
        wn_printf(window, "%s", in.text().c_str());
        break;
      case 6:
        wn_titlea(window, in.text().c_str(), in.next(), in.next() % 6);
        break;
      default:
        wn_printf(window, "%s%d\n", in.text().c_str(), in.coordinate());
        break;
    }
  }
  wn_shutdown();
  fuzz_check(wn_screen() == at_setup, "shut-down brings back the screen");
  return 0;
}
