#pragma once
// The import of one input: its lines read and made into points by the layout found from its
// first data lines, each point through the transform step and written to the new file (or
// files, one a code) as it comes. The files get their names only when the whole input was read
// and good, or its bad lines skipped with --skip-bad; else they are removed (standard output
// keeps what went out, and the message says so).

#include <cstddef>
#include <string>
#include <vector>

#include "import/import_run.h"
#include "import/import_settings.h"

/// Shows how far the reading of a large input has come (on a terminal).
class ProgressSink {
 public:
  virtual ~ProgressSink() = default;
  /// bytes of total have been read (called every few megabytes).
  virtual void update(long long bytes, long long total) = 0;
  /// The input is read: the progress line goes away.
  virtual void done() = 0;
};

/// What the import of one input came to, for the run to write out.
struct FileResult {
  ImportStatus status = ImportStatus::written;
  std::vector<std::string> errors;  // shown always
  std::vector<std::string> notes;   // the bad lines skipped: shown unless --quiet
  std::string report;               // shown unless --quiet
};

/// How big inputs are split up: the lines after the first data lines go, in chunks, to workers
/// that make them into points side by side, and are written in input order.
struct ImportTuning {
  int workers = 0;                  // 0: one for every usable cpu (at most 8); 1: the loop
  size_t chunk_bytes = 512 * 1024;  // the lines of a chunk
  long long min_input_bytes = 2 * 1024 * 1024;  // smaller inputs, and pipes, take the loop
};

/// Installs the tuning of the imports that follow (nullptr: the defaults above); tests use it
/// to import small files in tiny chunks. Returns the previous one.
const ImportTuning* set_import_tuning(const ImportTuning* tuning);

/// Imports input ("-": standard input) as the settings say. progress may be nullptr.
FileResult import_file(const std::string& input, const ImportSettings& settings,
                       ProgressSink* progress);
