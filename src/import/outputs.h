#pragma once
// The files one input is written to: a single one, or with --split-by one a code, each started
// when its first point comes. A dry run names and counts them without making any.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "import/output_file.h"
#include "import/report.h"
#include "import/split_files.h"
#include "import/split_names.h"

class Outputs {
 public:
  /// One file, target. With split_base (the input's base name) set, one a code instead.
  Outputs(std::string target, const std::string& split_base, bool latin1, bool dry_run);

  /// Room for a point's line of count bytes in the file for code (ignored without split, its
  /// first word with split), started on its first point, and the point counted; nullptr in a
  /// dry run. On a failure returns nullptr and sets error (the errno value, EEXIST for a name
  /// that is taken, in a dry run too) and failed_name.
  char* room_for(std::string_view code, size_t count, int& error, std::string& failed_name) {
    // The one file of an input, once open, without a lookup: this runs for every point.
    if (single_) {
      ++single_->summary.points;
      return single_file_->room(count);
    }
    return find_room(code, count, error, failed_name);
  }

  /// Takes the line written into the room up to end.
  void commit(const char* end) {
    if (single_) {
      single_file_->commit(end);
    } else {
      split_files_.append(split_number_, std::string_view(line_.data(), end - line_.data()));
    }
  }

  /// True when the one file (not split, not a dry run) is open: append_lines takes its lines.
  bool single_open() const { return single_ != nullptr; }

  /// Adds count points' lines to the one open file, as room_for and commit a line each would:
  /// line k ends at ends[k] of text, the first begins at start.
  void append_lines(const char* text, const uint32_t* ends, size_t start, size_t count,
                    size_t room_each) {
    single_->summary.points += static_cast<long long>(count);
    single_file_->write_lines(text, ends, start, count, room_each);
  }

  /// Finishes every file, all or none. Returns 0, or the errno value of the first that failed,
  /// with its name in failed_name; no file is left then.
  int finish(std::string& failed_name);

  /// Drops every file.
  void discard();

  /// The files in the order of their first points, with their counts.
  std::vector<OutputSummary> summaries() const;

  /// True when a refused input's points went out in part: to standard output, which cannot be
  /// taken back.
  bool partly_sent() const { return single_file_ && single_file_->sent_out(); }

 private:
  struct Entry {
    OutputSummary summary;
    int split_number = -1;  // its file among the split files
  };
  Entry& entry_for(std::string_view code);
  char* find_room(std::string_view code, size_t count, int& error, std::string& failed_name);

  std::string target_;
  bool split_;
  bool latin1_;
  bool dry_run_;
  SplitNames names_;
  std::map<std::string, Entry, std::less<>> entries_;  // by the code's bytes
  std::vector<Entry*> order_;
  Entry* single_ = nullptr;  // without split, the entry once its file is open
  std::unique_ptr<OutputFile> single_file_;
  SplitFiles split_files_;
  std::string line_;       // with split, the room for a point's line
  int split_number_ = -1;  // the split file of the line in the room
};
