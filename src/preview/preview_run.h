#pragma once
// The plottex-preview command: options, the two passes over the script and the SVG file.

#include <string>
#include <vector>

/// Runs the command line (the program's path first). Returns the exit code: 0 when the picture was
/// written, 1 when the script is faulty or a file cannot be read or written, 2 for a faulty command
/// line.
int run_preview(const std::vector<std::string>& words);
