#pragma once
// The animated start-up presentation.

/// Runs the presentation at a terminal and returns after Esc with the screen as it was; without
/// a terminal it does nothing. Ends the run with exit code 1 when a window cannot be opened.
void run_startup_presentation();
