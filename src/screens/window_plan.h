#pragma once
// A window of a screen as data, and opening it or ending the run with its message.

#include "platform/exit.h"
#include "window_kit/window_kit.h"

struct WindowPlan {
  int style;
  int row;
  int column;
  int width;
  int height;
  int attribute;
  int border_attribute;
  const char* failure;  // null: the screen goes on without the window
};

/// Opens the planned window. When it cannot be opened and the plan has a failure message, the
/// terminal is handed back, the message printed and the run ended with failure_code.
TextWindow open_window(const WindowPlan& plan, ExitCode failure_code = ExitCode::window_failed);
