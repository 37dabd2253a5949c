/*
 * Spreads the points of one input over its output files. The first point of a key makes an entry
 * and opens its file; later ones find it and raise its count. A map finds entries by key, while a
 * list of pointers into it keeps the order of first points for finishing and reporting. In the end
 * finish completes the files or discard drops them.
 */
#include "import/outputs.h"

#include <cerrno>

#include "import/text.h"
#include "platform/file_ops.h"

namespace {

constexpr size_t k_single_buffer = 256 * 1024;
constexpr size_t k_split_buffer = 16 * 1024;  // many files at once: memory stays small

}  // namespace

Outputs::Outputs(std::string target, const std::string& split_base, bool latin1, bool dry_run)
    : target_(std::move(target)),
      split_(!split_base.empty()),
      latin1_(latin1),
      dry_run_(dry_run),
      names_(split_base) {}

Outputs::Entry& Outputs::entry_for(std::string_view code) {
  // Without a split there is one entry, under the empty key, whatever the code.
  if (!split_ && !order_.empty()) return *order_[0];
  std::string_view key = split_ ? code : std::string_view();
  auto found = entries_.find(key);
  if (found != entries_.end()) return found->second;
  Entry& entry = entries_[std::string(key)];
  entry.summary.name = split_ ? names_.name_for(key) : target_;
  entry.summary.code = split_ ? to_utf8(key, latin1_) : std::string();
  // The pointer stays valid because a std::map does not move its elements when it grows.
  order_.push_back(&entry);
  return entry;
}

OutputFile* Outputs::find_file(std::string_view code, int& error, std::string& failed_name) {
  Entry& entry = entry_for(split_ ? split_code(code) : code);
  // In a dry run a count above 0 means that the name was already checked.
  if (entry.file || (dry_run_ && entry.summary.points > 0)) {
    ++entry.summary.points;
    return entry.file.get();
  }
  failed_name = entry.summary.name;
  // A dry run finds a name taken as the run would.
  if (entry.summary.name != "-" && name_taken(entry.summary.name)) {
    error = EEXIST;
    return nullptr;
  }
  if (dry_run_) {
    ++entry.summary.points;
    // error is left untouched, which tells this nullptr from a failure, so the caller must start
    // it at 0.
    return nullptr;
  }
  auto file = std::make_unique<OutputFile>();
  error = file->open(entry.summary.name, split_ ? k_split_buffer : k_single_buffer);
  if (error != 0) return nullptr;
  entry.file = std::move(file);
  // From now on file_for takes its short way and no longer comes here.
  if (!split_) single_ = &entry;
  ++entry.summary.points;
  return entry.file.get();
}

int Outputs::finish(std::string& failed_name) {
  int first_error = 0;
  for (const Entry* entry : order_) {
    if (!entry->file) continue;
    int error = entry->file->finish();
    if (error != 0 && first_error == 0) {
      first_error = error;
      failed_name = entry->summary.name;
    }
  }
  return first_error;
}

void Outputs::discard() {
  for (auto& [code, entry] : entries_) {
    // A file already finished is left alone, as OutputFile::discard does nothing once its
    // descriptor is given up.
    if (entry.file) entry.file->discard();
  }
}

bool Outputs::partly_sent() const {
  for (const Entry* entry : order_) {
    if (entry->file && entry->file->sent_out()) return true;
  }
  return false;
}

std::vector<OutputSummary> Outputs::summaries() const {
  std::vector<OutputSummary> list;
  for (const Entry* entry : order_) list.push_back(entry->summary);
  return list;
}
