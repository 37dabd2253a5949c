#pragma once
// Case-insensitive lookups of names in directories. Listing a directory for every lookup made a
// folder of thousands of inputs cost the square of their number, so a directory is listed once,
// into an index of its names by their lower-case form, and kept up to date by the kernel's
// notices of names made and removed in it (the program's own scripts included). Without notices
// every lookup lists the directory, as it always did.
//
// Every directory a run uses is kept while the names of all of them stay within a bound; past
// it the least recently used directories are forgotten (the one in use never is). So inputs from
// many folders in rotation cost no more a file than from one, and memory grows with names, not
// with folders.

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class DirectoryIndex {
 public:
  /// The first `lookups_before_indexing` lookups list their directory plainly (a run of a few
  /// files then opens no notice descriptor, whose closing can cost milliseconds); later ones use
  /// indexes: at most `directories_kept` of them, holding at most `names_kept` names together
  /// besides those of the directory in use.
  DirectoryIndex(unsigned long lookups_before_indexing, size_t directories_kept, size_t names_kept);
  ~DirectoryIndex();
  DirectoryIndex(const DirectoryIndex&) = delete;
  DirectoryIndex& operator=(const DirectoryIndex&) = delete;

  /// The name in directory ("" for the current one) that equals component but for ASCII letter
  /// case; the smallest such name when there are several, so the choice does not depend on the
  /// directory's order. Empty when there is none or the directory cannot be read.
  std::string find(const std::string& directory, std::string_view component);

  /// Applies one of the kernel's notices (a name made or removed in the directory watched as
  /// `watch`, the directory gone, or IN_Q_OVERFLOW: notices were lost).
  void apply_notice(int watch, uint32_t mask, std::string_view name);

  /// How many times a directory was listed so far (each lookup without an index, and each
  /// index made or made again).
  unsigned long listings() const { return listings_; }

  /// The directories indexed now, and the names they hold together.
  size_t directories() const;
  size_t names() const;

 private:
  struct Directory {
    dev_t device = 0;
    ino_t inode = 0;
    int watch = -1;
    bool stale = true;  // to be listed again before it is used
    unsigned long last_use = 0;
    // Each lower-case form with the smallest name of that form.
    std::unordered_map<std::string, std::string> names;
  };

  Directory* current(const std::string& opened);
  Directory* kept_directory(dev_t device, ino_t inode);
  Directory& new_directory();
  bool list(Directory& directory, const std::string& opened);
  void forget(Directory& directory);
  void keep_within_bounds(const Directory& in_use);
  void read_notices();
  void start_afresh_after_fork();

  unsigned long lookups_before_indexing_;
  size_t directories_kept_;
  size_t names_kept_;
  int notices_ = -2;  // the notice descriptor; -2 not yet opened, -1 not available
  pid_t owner_ = 0;   // the process that opened it: a forked child must not take its notices
  unsigned long lookups_ = 0;
  unsigned long uses_ = 0;
  unsigned long listings_ = 0;
  std::vector<std::unique_ptr<Directory>> kept_;
};

/// The index of the run's own lookups (those of resolve_path).
DirectoryIndex& run_directory_index();
