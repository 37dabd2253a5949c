#pragma once
// The files one input is written to: a single one, or with --split-by one a code, each opened
// when its first point comes. A dry run names and counts them without opening any.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "import/output_file.h"
#include "import/report.h"
#include "import/split_names.h"

class Outputs {
 public:
  /// One file, target. With split_base (the input's base name) set, one a code instead.
  Outputs(std::string target, const std::string& split_base, bool latin1, bool dry_run);

  /// The file for a point of code (ignored without split, its first word with split), opened
  /// on its first point, and the point counted; nullptr in a dry run. On a failure returns
  /// nullptr and sets error (the errno value, EEXIST for a name that is taken, in a dry run
  /// too) and failed_name.
  OutputFile* file_for(std::string_view code, int& error, std::string& failed_name) {
    // The one file of an input, once open, without a lookup: this runs for every point.
    if (single_) {
      ++single_->summary.points;
      return single_->file.get();
    }
    return find_file(code, error, failed_name);
  }

  /// Finishes every file. Returns 0, or the errno value of the first that failed, with its name
  /// in failed_name; the others are finished all the same.
  int finish(std::string& failed_name);

  /// Drops every file.
  void discard();

  /// The files in the order of their first points, with their counts.
  std::vector<OutputSummary> summaries() const;

  /// True when a refused input's points went out in part: to standard output, which cannot be
  /// taken back.
  bool partly_sent() const;

  /// The number of codes seen.
  size_t codes() const { return order_.size(); }

 private:
  struct Entry {
    OutputSummary summary;
    std::unique_ptr<OutputFile> file;
  };
  Entry& entry_for(std::string_view code);
  OutputFile* find_file(std::string_view code, int& error, std::string& failed_name);

  std::string target_;
  bool split_;
  bool latin1_;
  bool dry_run_;
  SplitNames names_;
  std::map<std::string, Entry, std::less<>> entries_;  // by the code's bytes
  std::vector<Entry*> order_;
  Entry* single_ = nullptr;  // without split, the entry once its file is open
};
