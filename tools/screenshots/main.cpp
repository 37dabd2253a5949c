// Draws the program's screens on the window kit's in-memory screen, with no terminal, no waits
// and scripted keys, and writes each as an SVG picture: the start-up presentation at its prompt
// and every help page.
//
// Usage: plottex_screenshots OUTPUT_DIR

#include <cstdio>
#include <deque>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/clock.h"
#include "platform/console.h"
#include "platform/keys.h"
#include "screens/help.h"
#include "screens/help_pages.h"
#include "screens/presentation.h"
#include "svg_screen.h"
#include "window_kit/screen_display.h"
#include "window_kit/window_kit.h"

namespace {

class NoWaits : public Clock {
 public:
  void wait_ms(int) override {}
};

class NoDisplay : public ScreenDisplay {
 public:
  void begin() override {}
  void show(const TextScreen&) override {}
  void end() override {}
};

// The beeps and messages of the screens are not part of the pictures.
class NoConsole : public ConsoleSink {
 public:
  void out(std::string_view) override {}
  void err(std::string_view) override {}
};

// Serves the scripted key codes, then Esc, and keeps the screen as it stands at every key read:
// what the user sees while the program waits.
class PictureKeys : public KeySource {
 public:
  explicit PictureKeys(std::deque<int> keys) : keys_(std::move(keys)) {}
  int read_key() override {
    pictures_.push_back(wn_screen());
    if (keys_.empty()) return k_key_escape;
    int code = keys_.front();
    keys_.pop_front();
    return code;
  }
  std::vector<TextScreen> pictures_;

 private:
  std::deque<int> keys_;
};

bool write_picture(const std::string& path, const TextScreen& screen) {
  const std::string svg = screen_svg(screen);
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  bool written = std::fwrite(svg.data(), 1, svg.size(), file) == svg.size();
  return std::fclose(file) == 0 && written;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT_DIR\n", argv[0]);
    return 2;
  }
  const std::string dir = argv[1];
  NoConsole console;
  set_console_sink(&console);
  NoWaits clock;
  NoDisplay display;

  PictureKeys presentation_keys({});
  run_startup_presentation(clock, presentation_keys, display);

  std::vector<std::pair<std::string, TextScreen>> pictures = {
      {"presentation.svg", presentation_keys.pictures_.at(0)},
  };

  // Enter moves on from each page but the last, which Esc leaves.
  PictureKeys help_keys(std::deque<int>(k_help_page_count - 1, k_key_enter));
  show_help(help_keys, display);
  for (int page = 0; page < k_help_page_count; ++page) {
    pictures.emplace_back("help" + std::to_string(page + 1) + ".svg", help_keys.pictures_.at(page));
  }
  for (const auto& [name, screen] : pictures) {
    std::string path = dir;
    path.append("/").append(name);
    if (!write_picture(path, screen)) {
      std::perror(path.c_str());
      return 1;
    }
  }
  return 0;
}
