#pragma once
// The file operations of a conversion that end the run on failure, and the existence test.

#include <string>
#include <string_view>

/// True when path names a file that can be opened for reading (looked up case-insensitively);
/// a directory is not such a file.
bool file_exists(std::string_view path);

/// Ends the run on a failed file operation: two beeps, "   Error in <action> file '<path>'" with
/// " for mode '<mode>'" when a mode is given, ":  Exiting...", a new line, then the report of
/// error_number on standard error with the prefix "   Error"; exit code 2.
[[noreturn]] void end_run_on_file_error(const char* action, std::string_view path, const char* mode,
                                        int error_number);

/// Opens path with the mode "rt" (an existing file, looked up case-insensitively) or "wt" (a
/// new file of exactly that name, never an existing one). Returns the descriptor; on failure it
/// gives two beeps, reports and ends the run with exit code 2.
int open_or_exit(std::string_view path, const char* mode);
