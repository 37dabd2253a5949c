#pragma once
// Keys for screen tests: the scripted keys, keeping the window kit's screen as it stood at every
// key read.

#include <deque>
#include <vector>

#include "support/capture.h"
#include "window_kit/text_screen.h"
#include "window_kit/window_kit.h"

class WatchingKeys : public ScriptedKeys {
 public:
  explicit WatchingKeys(std::deque<int> keys) : ScriptedKeys(std::move(keys)) {}
  std::vector<TextScreen> screens_;

 protected:
  void before_read() override { screens_.push_back(wn_screen()); }
};
