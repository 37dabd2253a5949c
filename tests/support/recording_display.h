#pragma once
// A window-kit display for unit tests: keeps every frame it is shown and counts begin and end.

#include <vector>

#include "window_kit/screen_display.h"
#include "window_kit/window_kit.h"

class RecordingDisplay : public ScreenDisplay {
 public:
  RecordingDisplay() { previous_ = wn_set_display(this); }
  ~RecordingDisplay() override { wn_set_display(previous_); }
  void begin() override { ++begins_; }
  void show(const TextScreen& screen) override { frames_.push_back(screen); }
  void end() override { ++ends_; }

  std::vector<TextScreen> frames_;
  int begins_ = 0;
  int ends_ = 0;

 private:
  ScreenDisplay* previous_;
};
