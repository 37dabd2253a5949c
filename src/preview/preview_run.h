#pragma once
// The plottex-preview command: options, the two passes over the script and the SVG file.

/// Runs the command line. Returns the exit code: 0 when the picture was written, 1 when the
/// script is faulty or a file cannot be read or written, 2 for a faulty command line.
int run_preview(int argc, char** argv);
