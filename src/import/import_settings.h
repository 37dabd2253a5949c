#pragma once
// The settings of one plottex-import run: what the command line asked for, read once and then
// only looked at.

#include <string>
#include <vector>

/// How fields are separated: found from the file, or forced by --delimiter.
enum class Delimiter { detect, comma, semicolon, tab, blanks };

struct ImportSettings {
  std::vector<std::string> inputs;  // file names as given; "-" is standard input
  std::string output;               // -o: empty for the default name, "-" for standard output
  std::string columns;              // --columns as given; empty: from the header or the shape
  std::string split_by;             // --split-by: the code column; empty: one output file
  std::string to;                   // --to: the system to project into ("utm": its zone found)
  std::string from;                 // --from: the input's system; empty: found from the columns
  double accuracy = 0;              // --accuracy: the worst datum change taken, in metres; 0: any
  Delimiter delimiter = Delimiter::detect;
  bool decimal_comma = false;  // forced; otherwise found from the file
  bool skip_bad = false;
  bool quiet = false;
  bool dry_run = false;
  bool keep_heights = false;  // heights carried between systems keep the source's unit
};
