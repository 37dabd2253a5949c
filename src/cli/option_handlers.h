#pragma once
// Applying option letters to the run's settings.

/// Applies one letter returned by scan_option ('?' included); returns only when the run goes on.
void handle_option(int letter);
