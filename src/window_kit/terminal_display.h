#pragma once
// The controlling terminal as the window kit's display.

#include "window_kit/screen_display.h"

/// The controlling terminal as a display: begin enters its alternate screen saving the cursor,
/// hides the cursor and turns key echo off; end (and any end of the run, signals included) hands
/// all of it back. Frames go out as changed cells only. Does nothing without a terminal.
ScreenDisplay& terminal_display();
