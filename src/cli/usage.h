#pragma once
// The options summary.

/// Prints the summary, with its pause for a key, and returns.
void show_usage();
