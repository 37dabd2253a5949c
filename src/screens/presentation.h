#pragma once
// The animated start-up presentation.

class Clock;
class KeySource;
class ScreenDisplay;

/// Runs the presentation at a terminal and returns after Esc with the screen as it was; without
/// a terminal it does nothing. Ends the run with exit code 1 when a window cannot be opened.
void run_startup_presentation();

/// Runs the presentation whatever the console, waiting on clock, reading keys from keys and
/// drawing on display; the previous key source and display are put back afterwards.
void run_startup_presentation(Clock& clock, KeySource& keys, ScreenDisplay& display);

/// Steps of the presentation, each drawing and writing one of its windows.
void show_copyright_window();
void show_author_window(Clock& clock);
void show_program_info_window();
