#pragma once
// The plottex-import command: the command line, each input in turn, the exit status.

#include <string>
#include <vector>

/// The exit statuses of plottex-import, its own and not those of plottex.
enum class ImportStatus : int {
  written = 0,     // every file written
  refused = 1,     // a file refused for its content
  usage = 2,       // a faulty command line
  file_error = 3,  // a file that could not be read or written
};

/// Runs the command line (the program's path first) and returns the exit status, for main.
int run_import(const std::vector<std::string>& words);
