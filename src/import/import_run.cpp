/*
 * Turns the command line into an exit status. The words are parsed, the settings checked against
 * each other, then PROJ and the named systems tried, and only then is an input opened; the first
 * fault on that path ends the run. Each input then goes through import_file by itself, and its
 * messages and status are gathered here. Apart from the help and version texts, what is written
 * here goes to standard error.
 */
#include "import/import_run.h"

#include <algorithm>
#include <string>
#include <vector>

#include "import/columns.h"
#include "import/import_file.h"
#include "import/messages.h"
#include "import/options.h"
#include "import/point_transform.h"
#include "import/projection.h"
#include "platform/console.h"
#include "platform/long_options.h"
#include "platform/program_folder.h"
#include "platform/signals.h"
#include "platform/sys.h"

#ifndef PLOTTEX_VERSION
// Must stay a string literal: run_import joins it to its neighbours by literal concatenation.
#define PLOTTEX_VERSION "unknown"
#endif

namespace {

constexpr int k_standard_output = 1;
constexpr int k_standard_error = 2;
constexpr long long k_progress_from = 4 * 1024 * 1024;  // bytes: smaller inputs are quick

void write_text(int fd, const std::string& text) {
  write_all(fd, text.data(), text.size());
}

int usage_error(const std::string& message) {
  write_text(k_standard_error, usage_error_text("plottex-import", message));
  return static_cast<int>(ImportStatus::usage);
}

// The progress line on a terminal: the input's name and the share read, redrawn in place.
class TerminalProgress : public ProgressSink {
 public:
  explicit TerminalProgress(std::string name) : name_(std::move(name)) {}
  // A total under the threshold, zero or negative included, draws nothing, so the division never
  // meets a zero. 5 MiB read of 8 MiB gives 62; the cap at 100 holds when more bytes are read than
  // the total foretold.
  void update(long long bytes, long long total) override {
    if (total < k_progress_from) return;
    int percent = static_cast<int>(std::min<long long>(100, bytes * 100 / total));
    std::string line = "\rplottex-import: " + name_ + ": " + std::to_string(percent) + "%";
    // The longest line drawn so far, so that done() blanks enough even after a shorter one.
    width_ = std::max(width_, line.size());
    write_text(k_standard_error, line);
  }
  void done() override {
    // Zero width means nothing was drawn or it is already wiped, so a small input leaves no stray
    // blanks.
    if (width_ > 0) write_text(k_standard_error, "\r" + std::string(width_, ' ') + "\r");
    width_ = 0;
  }

 private:
  std::string name_;
  size_t width_ = 0;
};

// The statuses in the order of their weight: the run ends with the heaviest of its files'.
int weight(ImportStatus status) {
  // The exit numbers cannot be compared instead: they put file_error (3) above usage (2), while
  // here usage is the heaviest.
  switch (status) {
    case ImportStatus::written:
      return 0;
    case ImportStatus::refused:
      return 1;
    case ImportStatus::file_error:
      return 2;
    case ImportStatus::usage:
      break;
  }
  return 3;
}

// The systems of --to and --from, made once before any file is read, so that a mistyped one is
// a usage error rather than a refusal of every file.
std::string check_systems(const ImportSettings& settings) {
  const std::string folder = bundled_data_folder();
  CrsDescription crs;
  // "utm" names no single system to look up, as its zone is found from the input.
  if (!settings.to.empty() && !is_utm_request(settings.to)) {
    std::string problem = describe_crs(settings.to, folder, crs);
    if (!problem.empty()) return "--to: " + problem;
    if (crs.angular) {
      return "--to " + settings.to + " is " + crs.name + ", in degrees; " +
             message(MessageId::degrees_target);
    }
  }
  // Degrees are accepted here, unlike for --to: only the target has to be a grid.
  if (!settings.from.empty()) {
    std::string problem = describe_crs(settings.from, folder, crs);
    if (!problem.empty()) return "--from: " + problem;
  }
  return {};
}

// Returns the first fault found, or an empty string. Only the settings are looked at, so this can
// run before PROJ is known to work.
std::string check_settings(const ImportSettings& settings) {
  if (settings.inputs.empty()) return "no input file named";
  if (!settings.output.empty() && settings.inputs.size() > 1) {
    return "-o names the output of one input, not of " + std::to_string(settings.inputs.size());
  }
  if (!settings.output.empty() && !settings.split_by.empty()) {
    return "--split-by names its files itself; leave out -o";
  }
  for (const std::string& input : settings.inputs) {
    if (input.empty()) return "empty file name";
  }
  if (!settings.columns.empty()) {
    // Roles that cannot make a point (one named twice, no east) fit no file.
    ColumnMap map;
    std::string error;
    if (!parse_columns(settings.columns, map.roles, error)) return error;
    error = locate_roles(map);
    if (!error.empty()) return "bad columns '" + settings.columns + "': " + error;
  }
  // Refuses "0" or "000" but lets "10" or a name through. An empty string also has no character
  // other than '0', hence the second test.
  if (settings.split_by.find_first_not_of('0') == std::string::npos && !settings.split_by.empty()) {
    return "--split-by " + settings.split_by + ": columns are numbered from 1";
  }
  if (!settings.from.empty() && settings.to.empty()) {
    return "--from names the points' system for --to; give --to too";
  }
  return {};
}

}  // namespace

int run_import(const std::vector<std::string>& words) {
  signals_init();
  // Drops the program's path; with no words at all, begin() must not be stepped past the end.
  std::vector<std::string> args(words.begin() + (words.empty() ? 0 : 1), words.end());
  OptionsResult options = parse_options(args);
  switch (options.action) {
    case OptionsAction::help:
      write_text(k_standard_output, usage_text());
      return static_cast<int>(ImportStatus::written);
    case OptionsAction::version:
      write_text(k_standard_output, "plottex-import " PLOTTEX_VERSION "\n" PLOTTEX_COPYRIGHT
                                    "\n" PLOTTEX_LICENCE ".\n");
      return static_cast<int>(ImportStatus::written);
    case OptionsAction::usage_error:
      return usage_error(options.error);
    case OptionsAction::run:
      break;
  }
  const ImportSettings& settings = options.settings;
  std::string fault = check_settings(settings);
  if (!fault.empty()) return usage_error(fault);
  // Without --to there is no --from either, as check_settings refused that, so PROJ is not needed
  // and a broken one does not stop the run.
  if (!settings.to.empty()) {
    // Whatever --to names, a PROJ that cannot work is the system's fault, told before any file.
    std::string problem = proj_unavailable(bundled_data_folder());
    if (!problem.empty()) {
      write_text(k_standard_error, "plottex-import: " + problem + "\n");
      return static_cast<int>(ImportStatus::file_error);
    }
  }
  fault = check_systems(settings);
  if (!fault.empty()) return usage_error(fault);
  bool terminal = stderr_is_terminal();
  ImportStatus status = ImportStatus::written;
  for (const std::string& input : settings.inputs) {
    // One for each input, so the name and the width start afresh.
    TerminalProgress progress(shown_name(input));
    FileResult result =
        import_file(input, settings, terminal && !settings.quiet ? &progress : nullptr);
    std::string text;
    for (const std::string& note : settings.quiet ? std::vector<std::string>() : result.notes) {
      text += note + "\n";
    }
    for (const std::string& error : result.errors) text += error + "\n";
    if (!settings.quiet) text += result.report;
    write_text(k_standard_error, text);
    // A failed input does not stop the others. Written, file_error, refused ends as file_error,
    // whatever the order.
    if (weight(result.status) > weight(status)) status = result.status;
  }
  return static_cast<int>(status);
}
