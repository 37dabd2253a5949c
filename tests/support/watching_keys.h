#pragma once
// Keys for screen tests: serves the given codes, then Esc, and keeps the window kit's screen as
// it stood at every key read.

#include <deque>
#include <vector>

#include "platform/keys.h"
#include "window_kit/text_screen.h"
#include "window_kit/window_kit.h"

class WatchingKeys : public KeySource {
 public:
  explicit WatchingKeys(std::deque<int> keys) : keys_(std::move(keys)) {}
  int read_key() override {
    screens_.push_back(wn_screen());
    if (keys_.empty()) return k_key_escape;
    int key = keys_.front();
    keys_.pop_front();
    return key;
  }
  std::deque<int> keys_;
  std::vector<TextScreen> screens_;
};
