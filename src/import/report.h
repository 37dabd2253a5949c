#pragma once
// The texts that plottex-import writes on standard error about a file: the report after it,
// the bad lines and the command that converts the result. Built here, written by the run.

#include <string>
#include <vector>

#include "import/layout.h"
#include "import/tally.h"

/// A line that is no point: its number, what is wrong, and its text as read.
struct BadLine {
  long long number = 0;
  std::string reason;
  std::string text;
};

/// The bad lines kept for the messages: the first few, and the count of all.
constexpr size_t k_bad_lines_shown = 10;

/// One output file and the points it holds.
struct OutputSummary {
  std::string name;  // "-" for standard output
  std::string code;  // the code of a file of --split-by, in UTF-8
  long long points = 0;
};

/// "NAME:LINE: REASON: 'TEXT'" for a bad line of the file shown as name.
std::string bad_line_message(const std::string& name, const BadLine& line, bool latin1);

/// The report after a file: columns and why, delimiter, decimal mark and encoding, the counts
/// of lines, the extents, the outputs and the plottex command that converts them.
std::string file_report(const std::string& name, const Layout& layout, const Tally& tally,
                        const std::vector<OutputSummary>& outputs, bool dry_run,
                        const std::string& transform);

/// What the next plottex command draws at the points.
enum class Drawing { polyline, nodes, blocks };

/// The drawing that fits a file's points: a block a code for split files, nodes where the
/// points have numbers or codes (survey points), else a polyline (a track).
Drawing drawing_for(const Layout& layout, const std::vector<OutputSummary>& outputs);

/// The plottex command line that converts the files (with -3 for points with heights): -n for
/// nodes, and for blocks "-b NAME FILE" a file, NAME the code where it is a block name (at
/// most eight letters, digits and '_'), else the file's name without its extension.
std::string plottex_command(const std::vector<OutputSummary>& outputs, bool has_z,
                            Drawing drawing = Drawing::polyline);

/// The columns that hold values but are not read, for the report: "column 3 'ele'", ...
std::string columns_not_read(const Layout& layout);
