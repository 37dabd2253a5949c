#include "convert/fatal_open.h"

#include <cerrno>
#include <cstring>

#include "platform/console.h"
#include "platform/exit.h"
#include "platform/files.h"

bool file_exists(std::string_view path) {
  return regular_file_readable(resolve_path(path));
}

int open_or_exit(std::string_view path, const char* mode) {
  std::string name(path);
  bool writing = std::strcmp(mode, "wt") == 0;
  int fd = writing ? create_new_file(name) : open_for_reading(resolve_path(name));
  if (fd >= 0) return fd;
  int error_number = errno;
  console_beep(2);
  console_printf("   Error in opening file '%s' for mode '%s':  Exiting...\n",
                 shown_name(name).c_str(), mode);
  console_error_report("   Error", error_number);
  end_run(ExitCode::file_error);
}
