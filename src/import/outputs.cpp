/*
 * Finds the place for a line of output, in one target file or in one file per code, and counts the
 * points of each. find_room looks up or makes the entry of the line's code, opens a file where
 * none is started and returns where to write. At the end finish completes the files, or discard
 * drops them.
 */
#include "import/outputs.h"

#include <cerrno>

#include "import/text.h"
#include "platform/file_ops.h"

namespace {

// OutputFile::room gives at most the buffer's size, so no line may ask for more than this.
constexpr size_t k_single_buffer = 256 * 1024;
// All the split files' waiting lines together, however many codes: memory stays small.
constexpr size_t k_split_pool = 2 * 1024 * 1024;

}  // namespace

Outputs::Outputs(std::string target, const std::string& split_base, bool latin1, bool dry_run)
    : target_(std::move(target)),
      split_(!split_base.empty()),
      latin1_(latin1),
      dry_run_(dry_run),
      names_(split_base),
      split_files_(k_split_pool) {}

Outputs::Entry& Outputs::entry_for(std::string_view code) {
  if (!split_ && !order_.empty()) return *order_[0];
  std::string_view key = split_ ? code : std::string_view();
  auto found = entries_.find(key);
  if (found != entries_.end()) return found->second;
  Entry& entry = entries_[std::string(key)];
  entry.summary.name = split_ ? names_.name_for(key) : target_;
  entry.summary.code = split_ ? to_utf8(key, latin1_) : std::string();
  // Keeps the order in which codes first came: B, A, B give two summaries, B then A. These are
  // pointers, so entries_ must not move its entries as it grows.
  order_.push_back(&entry);
  return entry;
}

// Null means a failure, with error set, or a dry run, which counts the point and leaves error
// alone.
char* Outputs::find_room(std::string_view code, size_t count, int& error,
                         std::string& failed_name) {
  Entry& entry = entry_for(split_ ? split_code(code) : code);
  bool started = entry.split_number >= 0 || (dry_run_ && entry.summary.points > 0);
  if (!started) {
    failed_name = entry.summary.name;
    // A dry run finds a name taken as the run would.
    if (entry.summary.name != "-" && name_taken(entry.summary.name)) {
      error = EEXIST;
      return nullptr;
    }
  }
  ++entry.summary.points;
  if (dry_run_) return nullptr;
  // Opens a new file whenever it is reached, so a single target comes here for its first line
  // only.
  if (!split_) {
    single_file_ = std::make_unique<OutputFile>();
    error = single_file_->open(entry.summary.name, k_single_buffer);
    if (error != 0) {
      --entry.summary.points;
      single_file_.reset();
      return nullptr;
    }
    single_ = &entry;
    return single_file_->room(count);
  }
  if (!started) {
    entry.split_number = split_files_.add(entry.summary.name, error);
    if (entry.split_number < 0) {
      --entry.summary.points;
      return nullptr;
    }
  }
  split_number_ = entry.split_number;
  // line_ only grows, and growing may move it: the pointer returned holds until the next call.
  if (line_.size() < count) line_.resize(count);
  return line_.data();
}

int Outputs::finish(std::string& failed_name) {
  if (single_file_) {
    int error = single_file_->finish();
    if (error != 0) failed_name = single_->summary.name;
    return error;
  }
  int failed = -1;
  int error = split_files_.finish(failed);
  if (error != 0) {
    for (const Entry* entry : order_) {
      if (entry->split_number == failed) failed_name = entry->summary.name;
    }
  }
  return error;
}

void Outputs::discard() {
  if (single_file_) single_file_->discard();
  split_files_.discard();
}

std::vector<OutputSummary> Outputs::summaries() const {
  std::vector<OutputSummary> list;
  for (const Entry* entry : order_) list.push_back(entry->summary);
  return list;
}
