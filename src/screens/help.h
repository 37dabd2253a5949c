#pragma once
// The help pager.

/// Shows the help pages until the user leaves them and returns with the screen as it was, or
/// ends the run when the display or a help window cannot be prepared.
void show_help();
