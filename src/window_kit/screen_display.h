#pragma once
// Where the window kit's screen is shown: the controlling terminal, or a test's recorder.

#include "window_kit/text_screen.h"

class ScreenDisplay {
 public:
  virtual ~ScreenDisplay() = default;
  /// The kit takes the display over (wn_setup).
  virtual void begin() = 0;
  /// Shows screen as it now is; called after every kit operation and every animation step.
  virtual void show(const TextScreen& screen) = 0;
  /// The kit hands the display back as it was before begin (wn_shutdown).
  virtual void end() = 0;
};
