#include "preview/preview_run.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/file_ops.h"
#include "platform/files.h"
#include "platform/long_options.h"
#include "platform/signals.h"
#include "platform/sys.h"
#include "platform/temporary_files.h"
#include "preview/picture_layout.h"
#include "preview/safe_text.h"
#include "preview/script_reader.h"
#include "preview/svg_writer.h"

#ifndef PLOTTEX_VERSION
#define PLOTTEX_VERSION "unknown"
#endif

namespace {

// The preview's own exit codes, unlike those of plottex.
enum PreviewExitCode { k_exit_done = 0, k_exit_failed = 1, k_exit_usage = 2 };

constexpr int k_standard_output = 1;
constexpr int k_standard_error = 2;

constexpr const char* k_usage =
    "Usage: plottex-preview [OPTION]... SCRIPT [SVG]\n"
    "Draws what a plottex script draws (polylines, nodes and block insertions) as an SVG\n"
    "picture, written to the new file SVG or to standard output.\n"
    "\n"
    "  -w, --width N   width of the picture in pixels, 100 to 20000 (default 800)\n"
    "      --no-merge  draw every vertex, node and block, however many fall on one pixel\n"
    "  -h, --help      show this help and exit\n"
    "      --version   show the version and exit\n"
    "\n"
    "Exit status: 0 picture written, 1 faulty script or a file that cannot be read or\n"
    "written (an existing SVG is never replaced), 2 faulty command line.\n";

void report(const std::string& message) {
  std::string line = "plottex-preview: " + message + "\n";
  write_all(k_standard_error, line.data(), line.size());
}

int usage_error(const std::string& message) {
  std::string text = usage_error_text("plottex-preview", message);
  write_all(k_standard_error, text.data(), text.size());
  return k_exit_usage;
}

enum OptionId { k_width, k_no_merge, k_help, k_version };

constexpr LongOption k_options[] = {
    {'w', "width", true, k_width},
    {'\0', "no-merge", false, k_no_merge},
    {'h', "help", false, k_help},
    {'\0', "version", false, k_version},
};

bool read_width(const std::string& text, int& width) {
  const char* end = text.data() + text.size();
  auto [stop, error] = std::from_chars(text.data(), end, width);
  return error == std::errc() && stop == end && width >= k_min_width && width <= k_max_width;
}

// The extents are compared bit for bit: a value that went from 0 to -0 is a change too.
bool same_summary(const ScriptSummary& a, const ScriptSummary& b) {
  // NOLINTBEGIN(bugprone-suspicious-memory-comparison)
  return a.vertices == b.vertices && a.nodes == b.nodes && a.blocks == b.blocks &&
         a.has_z == b.has_z && std::memcmp(a.min, b.min, sizeof a.min) == 0 &&
         std::memcmp(a.max, b.max, sizeof a.max) == 0;
  // NOLINTEND(bugprone-suspicious-memory-comparison)
}

std::string final_component(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

struct Request {
  std::string script;
  std::string found_script;  // the script's name on disk, found without regard to case
  std::string svg;           // empty: standard output
  int width = k_default_width;
  bool merge = true;
};

// The second pass: writes the picture of the script, whose first pass gave summary, to out.
// Returns the exit code, having reported.
int draw(int in, const ScriptSummary& summary, const Request& request, int out,
         const std::string& shown_script, const std::string& shown_svg) {
  if (sys.lseek(in, 0, SEEK_SET) != 0) {
    report(shown_script + ": cannot read it again: " + error_text(errno));
    return k_exit_failed;
  }
  SvgWriter writer(out, summary, fit_picture(summary, request.width),
                   final_component(request.found_script), request.merge);
  ReadResult second = read_script(in, writer);
  int error = writer.finish();
  // The extents of the first pass fix the picture; a file changed since then would not fit.
  if (!second.ok || !same_summary(summary, writer.seen())) {
    report(shown_script + ": changed while it was read");
    return k_exit_failed;
  }
  if (error != 0) {
    report(shown_svg + ": cannot write: " + error_text(error));
    return k_exit_failed;
  }
  return k_exit_done;
}

// Writes the picture into a temporary file beside the SVG and gives it the SVG's name only when
// it is complete, so that a failure leaves no file behind.
int write_svg_file(int in, const ScriptSummary& summary, const Request& request,
                   const std::string& shown_script) {
  std::string shown_svg = printable_text(request.svg);
  std::string temporary;
  GuardedFile* guard = nullptr;
  int out = create_temporary(request.svg, temporary, guard);
  if (out < 0) {
    report(shown_svg + ": cannot create: " + error_text(errno));
    return k_exit_failed;
  }
  int code = draw(in, summary, request, out, shown_script, shown_svg);
  // The data must be on the disk before the name is, or a crash could leave an empty picture.
  int synced = code == k_exit_done ? sync_to_disk(out) : 0;
  int error = errno;
  if (sys.close(out) != 0 && synced == 0) {
    synced = -1;
    error = errno;
  }
  if (code == k_exit_done && synced != 0) {
    report(shown_svg + ": cannot write: " + error_text(error));
    code = k_exit_failed;
  }
  if (code == k_exit_done && rename_guarded(guard, request.svg) != 0) {
    error = errno;
    report(shown_svg + (error == EEXIST ? ": file exists; will not overwrite it"
                                        : ": cannot create: " + std::string(error_text(error))));
    code = k_exit_failed;
  }
  if (code == k_exit_done) {
    keep_guarded(guard);
  } else {
    remove_guarded(guard);
  }
  return code;
}

int preview(Request& request) {
  if (!request.svg.empty() && name_taken(request.svg)) {
    report(printable_text(request.svg) + ": file exists; will not overwrite it");
    return k_exit_failed;
  }
  std::string shown_script = printable_text(request.script);
  // A name as typed is tried first: a backslash or a letter's case may be part of it.
  request.found_script = request.script;
  int in = open_for_reading(request.found_script);
  if (in < 0 && errno == ENOENT) {
    request.found_script = resolve_path(request.script);
    in = open_for_reading(request.found_script);
  }
  if (in < 0) {
    report(shown_script + ": cannot open: " + error_text(errno));
    return k_exit_failed;
  }
  // The first pass checks the whole script before anything is written, and gives the extents.
  ScriptSummary summary;
  ReadResult first = read_script(in, summary);
  int code = k_exit_failed;
  if (!first.ok) {
    report(shown_script + ":" + std::to_string(first.line) + ": " + first.problem);
  } else if (request.svg.empty()) {
    code = draw(in, summary, request, k_standard_output, shown_script, "standard output");
  } else {
    code = write_svg_file(in, summary, request, shown_script);
  }
  sys.close(in);
  return code;
}

}  // namespace

int run_preview(const std::vector<std::string>& words) {
  std::vector<std::string> args(words.begin() + (words.empty() ? 0 : 1), words.end());
  ReadOptions read = read_options(k_options, args);
  if (!read.error.empty()) return usage_error(read.error);
  signals_init();
  Request request;
  for (const GivenOption& option : read.options) {
    switch (option.id) {
      case k_help:
        write_all(k_standard_output, k_usage, std::strlen(k_usage));
        return k_exit_done;
      case k_version: {
        std::string version =
            "plottex-preview " PLOTTEX_VERSION "\n" PLOTTEX_COPYRIGHT "\n" PLOTTEX_LICENCE ".\n";
        write_all(k_standard_output, version.data(), version.size());
        return k_exit_done;
      }
      case k_no_merge:
        request.merge = false;
        break;
      case k_width:
        if (!read_width(option.value, request.width)) {
          return usage_error("bad width '" + printable_text(option.value) +
                             "': a whole number of pixels from 100 to 20000");
        }
        break;
    }
  }
  const std::vector<std::string>& names = read.names;
  if (names.empty() || names.size() > 2) {
    return usage_error(names.empty() ? "no script file named" : "too many file names");
  }
  request.script = names[0];
  if (names.size() == 2) request.svg = names[1];
  if (request.script.empty() || (names.size() == 2 && request.svg.empty())) {
    return usage_error("empty file name");
  }
  return preview(request);
}
