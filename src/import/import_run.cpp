#include "import/import_run.h"

#include <string>
#include <vector>

#include "import/options.h"
#include "platform/sys.h"

#ifndef PLOTTEX_VERSION
#define PLOTTEX_VERSION "unknown"
#endif

namespace {

constexpr int k_standard_output = 1;
constexpr int k_standard_error = 2;

void write_text(int fd, const std::string& text) {
  write_all(fd, text.data(), text.size());
}

int usage_error(const std::string& message) {
  write_text(k_standard_error, "plottex-import: " + message +
                                   "\nTry 'plottex-import --help' for more information.\n");
  return static_cast<int>(ImportStatus::usage);
}

}  // namespace

int run_import(const std::vector<std::string>& words) {
  std::vector<std::string> args(words.begin() + (words.empty() ? 0 : 1), words.end());
  OptionsResult options = parse_options(args);
  switch (options.action) {
    case OptionsAction::help:
      write_text(k_standard_output, usage_text());
      return static_cast<int>(ImportStatus::written);
    case OptionsAction::version:
      write_text(k_standard_output, "plottex-import " PLOTTEX_VERSION "\n");
      return static_cast<int>(ImportStatus::written);
    case OptionsAction::usage_error:
      return usage_error(options.error);
    case OptionsAction::run:
      break;
  }
  const ImportSettings& settings = options.settings;
  if (settings.inputs.empty()) return usage_error("no input file named");
  return static_cast<int>(ImportStatus::written);
}
