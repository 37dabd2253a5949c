#pragma once
// The help pager: four pages of help in windows, paged with Enter, PgDn, PgUp, the arrows and Esc.

class KeySource;
class ScreenDisplay;

/// Shows the help pages until the user leaves them and returns with the screen as it was, or
/// ends the run when the display or a help window cannot be prepared.
void show_help();

/// As show_help, on a display and keyboard of the caller's (the console test is skipped); the
/// previous key source and display are put back afterwards.
void show_help(KeySource& keys, ScreenDisplay& display);

/// Makes sure there is a display the window kit can draw on and blanks it; without a console
/// it prints the graphics error and ends the run with exit code 9.
void probe_display();

/// Shows the banner and page 1, then pages as the keys say; returns when the user leaves help.
/// Ends the run with exit code 1 when the banner, 9 when a page or key-hint window cannot open.
void run_help_pager();

/// Opens the banner above the pages and writes its texts.
void show_help_banner();
