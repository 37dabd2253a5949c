/*
 * Tests and opens a conversion's files; an open that fails goes on to the shared error report,
 * which ends the run, so callers get only usable descriptors.
 */
#include "convert/fatal_open.h"

#include <cerrno>
#include <cstring>

#include "platform/console.h"
#include "platform/exit.h"
#include "platform/files.h"

bool file_exists(std::string_view path) {
  return regular_file_readable(resolve_path(path));
}

void end_run_on_file_error(const char* action, std::string_view path, const char* mode,
                           int error_number) {
  console_beep(2);
  std::string line = "   Error in " + std::string(action) + " file '" + shown_name(path) + "'";
  if (mode) line += " for mode '" + std::string(mode) + "'";
  line += ":  Exiting...\n";
  console_out(line);
  console_error_report("   Error", error_number);
  end_run(ExitCode::file_error);
}

int open_or_exit(std::string_view path, const char* mode) {
  std::string name(path);
  // Any mode other than "wt" opens for reading.
  bool writing = std::strcmp(mode, "wt") == 0;
  int fd = writing ? create_new_file(name) : open_for_reading(resolve_path(name));
  // errno is copied into the argument here, before the beeps and console output can change it.
  if (fd < 0) end_run_on_file_error("opening", name, mode, errno);
  return fd;
}
